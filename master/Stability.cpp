#include "Stability.h"

#include <array>

namespace master::inline MASTER_ISA {

namespace {

// Discs of `other` that `mover` turns over along an eight-square line by playing at i.
uint8_t LineFlips(int i, uint8_t mover, uint8_t other) {
    uint8_t flips = 0;
    for (int step = -1; step <= 1; step += 2) {
        uint8_t run = 0;
        int j = i + step;
        while (j >= 0 && j < 8 && (other >> j & 1)) {
            run |= uint8_t(1 << j);
            j += step;
        }
        if (run && j >= 0 && j < 8 && (mover >> j & 1)) flips |= run;
    }
    return flips;
}

class TEdgeTable {
public:
    TEdgeTable() {
        for (int p = 0; p < 256; ++p)
            for (int o = 0; o < 256; ++o)
                if ((p & o) == 0) Fill(uint8_t(p), uint8_t(o));
    }
    uint8_t Stable(uint8_t p, uint8_t o) const { return table_[p][o]; }

private:
    // Discs of p that survive every continuation: any empty square may be taken by
    // either side (a move on an edge can be legal through the other lines), turning
    // what it brackets along the edge.
    uint8_t Fill(uint8_t p, uint8_t o) {
        if (done_[p][o]) return table_[p][o];
        uint8_t stable = p;
        const uint8_t empty = uint8_t(~(p | o));
        for (int i = 0; i < 8 && stable; ++i) {
            if (!(empty >> i & 1)) continue;
            const uint8_t sq = uint8_t(1 << i);
            const uint8_t byP = LineFlips(i, p, o);
            stable &= Fill(uint8_t(p | sq | byP), uint8_t(o & ~byP));
            const uint8_t byO = LineFlips(i, o, p);
            stable &= Fill(uint8_t(p & ~byO), uint8_t(o | sq | byO));
        }
        done_[p][o] = true;
        return table_[p][o] = stable;
    }

    std::array<std::array<uint8_t, 256>, 256> table_{};
    std::array<std::array<bool, 256>, 256> done_{};
};

const TEdgeTable kEdgeTable;

// Eight bits back into column 0, bit r into row r.
constexpr std::array<TBits, 256> MakeUnpack() {
    std::array<TBits, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int r = 0; r < 8; ++r)
            if (v >> r & 1) t[v] |= Bit(r * 8);
    return t;
}
constexpr std::array<TBits, 256> kUnpackColumnA = MakeUnpack();

// The 15 lines of each diagonal direction with at least three squares.
constexpr std::array<TBits, 22> MakeDiagonals() {
    std::array<TBits, 22> t{};
    int n = 0;
    for (int k = 2; k <= 12; ++k) {  // column + row = k
        TBits m = 0;
        for (int r = 0; r < 8; ++r)
            if (k - r >= 0 && k - r < 8) m |= Bit(r * 8 + k - r);
        t[n++] = m;
    }
    for (int k = -5; k <= 5; ++k) {  // column - row = k
        TBits m = 0;
        for (int r = 0; r < 8; ++r)
            if (r + k >= 0 && r + k < 8) m |= Bit(r * 8 + r + k);
        t[n++] = m;
    }
    return t;
}
constexpr std::array<TBits, 22> kDiagonals = MakeDiagonals();

}  // namespace

uint8_t StableOnEdge(uint8_t P, uint8_t O) { return kEdgeTable.Stable(P, O & ~P); }

TBits StableDiscs(TBits P, TBits O) {
    TBits stable = kEdgeTable.Stable(uint8_t(P), uint8_t(O));
    stable |= TBits(kEdgeTable.Stable(uint8_t(P >> 56), uint8_t(O >> 56))) << 56;
    stable |= kUnpackColumnA[kEdgeTable.Stable(uint8_t(PackColumnA(P)), uint8_t(PackColumnA(O)))];
    stable |= kUnpackColumnA[kEdgeTable.Stable(uint8_t(PackColumnA(P >> 7)),
                                               uint8_t(PackColumnA(O >> 7)))]
              << 7;

    const TBits inner = P & 0x007E7E7E7E7E7E00ULL;
    if (!inner) return stable;
    const TBits filled = P | O;
    TBits rows = filled & (filled >> 4);
    rows &= rows >> 2;
    rows &= rows >> 1;
    const TBits fullH = (rows & 0x0101010101010101ULL) * 0xFF;
    TBits cols = filled & (filled >> 32);
    cols &= cols >> 16;
    cols &= cols >> 8;
    const TBits fullV = (cols & 0xFF) * 0x0101010101010101ULL;
    TBits fullD7 = 0, fullD9 = 0;  // lines of the +7 and the +9 steps
    for (int i = 0; i < 11; ++i)
        if ((filled & kDiagonals[i]) == kDiagonals[i]) fullD7 |= kDiagonals[i];
    for (int i = 11; i < 22; ++i)
        if ((filled & kDiagonals[i]) == kDiagonals[i]) fullD9 |= kDiagonals[i];
    // Diagonals of one or two squares lie at the corners, outside `inner`.

    stable |= inner & fullH & fullV & fullD7 & fullD9;
    for (;;) {
        const TBits h = fullH | (stable << 1) | (stable >> 1);
        const TBits v = fullV | (stable << 8) | (stable >> 8);
        const TBits d7 = fullD7 | (stable << 7) | (stable >> 7);
        const TBits d9 = fullD9 | (stable << 9) | (stable >> 9);
        const TBits more = inner & h & v & d7 & d9 & ~stable;
        if (!more) return stable;
        stable |= more;
    }
}

}  // namespace master::inline MASTER_ISA
