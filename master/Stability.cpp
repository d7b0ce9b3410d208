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

// Squares whose line of the given step (+9 or +7 squares) is full: the empty squares
// spread along their line both ways, by one, two and four steps; what they do not reach
// lies on a full line.
template <int Step>
inline TBits FullDiagonals(TBits filled) {
    // Masks keep a shift from wrapping round to the other side of the board: a +9 step
    // moves one column right, a +7 step one column left.
    constexpr TBits kRight1 = Step == 9 ? 0xFEFEFEFEFEFEFEFEULL : 0x7F7F7F7F7F7F7F7FULL;
    constexpr TBits kLeft1 = Step == 9 ? 0x7F7F7F7F7F7F7F7FULL : 0xFEFEFEFEFEFEFEFEULL;
    constexpr TBits kRight2 = Step == 9 ? 0xFCFCFCFCFCFCFCFCULL : 0x3F3F3F3F3F3F3F3FULL;
    constexpr TBits kLeft2 = Step == 9 ? 0x3F3F3F3F3F3F3F3FULL : 0xFCFCFCFCFCFCFCFCULL;
    constexpr TBits kRight4 = Step == 9 ? 0xF0F0F0F0F0F0F0F0ULL : 0x0F0F0F0F0F0F0F0FULL;
    constexpr TBits kLeft4 = Step == 9 ? 0x0F0F0F0F0F0F0F0FULL : 0xF0F0F0F0F0F0F0F0ULL;
    TBits e = ~filled;
    e |= ((e << Step) & kRight1) | ((e >> Step) & kLeft1);
    e |= ((e << (2 * Step)) & kRight2) | ((e >> (2 * Step)) & kLeft2);
    e |= ((e << (4 * Step)) & kRight4) | ((e >> (4 * Step)) & kLeft4);
    return ~e;
}

// Squares on a full line in each of the four directions.
struct TFullLines {
    TBits H, V, D7, D9;
};

inline TFullLines FullLines(TBits filled) {
    TFullLines f;
    TBits rows = filled & (filled >> 4);
    rows &= rows >> 2;
    rows &= rows >> 1;
    f.H = (rows & 0x0101010101010101ULL) * 0xFF;
    TBits cols = filled & (filled >> 32);
    cols &= cols >> 16;
    cols &= cols >> 8;
    f.V = (cols & 0xFF) * 0x0101010101010101ULL;
    f.D7 = FullDiagonals<7>(filled);
    f.D9 = FullDiagonals<9>(filled);
    return f;
}

constexpr TBits kInner = 0x007E7E7E7E7E7E00ULL;

// Inner discs of `inner` that are safe along all four lines, grown from `stable`.
template <class T>
inline T GrowStable(T stable, T inner, const TFullLines& full) {
    stable |= inner & (full.H & full.V & full.D7 & full.D9);
    for (;;) {
        const T h = full.H | (stable << 1) | (stable >> 1);
        const T v = full.V | (stable << 8) | (stable >> 8);
        const T d7 = full.D7 | (stable << 7) | (stable >> 7);
        const T d9 = full.D9 | (stable << 9) | (stable >> 9);
        const T more = inner & h & v & d7 & d9 & ~stable;
        if constexpr (sizeof(T) == sizeof(TBits)) {
            if (!more) return stable;
        } else {
            if (!(more[0] | more[1])) return stable;
        }
        stable |= more;
    }
}

// Stable discs of P on the four edges.
inline TBits StableEdges(TBits P, TBits O) {
    TBits stable = kEdgeTable.Stable(uint8_t(P), uint8_t(O));
    stable |= TBits(kEdgeTable.Stable(uint8_t(P >> 56), uint8_t(O >> 56))) << 56;
    stable |= kUnpackColumnA[kEdgeTable.Stable(uint8_t(PackColumnA(P)), uint8_t(PackColumnA(O)))];
    stable |= kUnpackColumnA[kEdgeTable.Stable(uint8_t(PackColumnA(P >> 7)),
                                               uint8_t(PackColumnA(O >> 7)))]
              << 7;
    return stable;
}

}  // namespace

uint8_t StableOnEdge(uint8_t P, uint8_t O) { return kEdgeTable.Stable(P, O & ~P); }

TBits StableDiscs(TBits P, TBits O) {
    const TBits stable = StableEdges(P, O);
    const TBits inner = P & kInner;
    if (!inner) return stable;
    return GrowStable(stable, inner, FullLines(P | O));
}

TBitsPair StableDiscsOfBoth(TBits P, TBits O) {
    const TBitsPair stable{StableEdges(P, O), StableEdges(O, P)};
    return GrowStable(stable, TBitsPair{P, O} & kInner, FullLines(P | O));
}

}  // namespace master::inline MASTER_ISA
