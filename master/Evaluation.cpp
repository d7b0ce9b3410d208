#include "Evaluation.h"

#include "Stability.h"

namespace master::inline MASTER_ISA {

namespace {

constexpr std::array<int, 256> MakeTernary() {
    std::array<int, 256> t{};
    for (int v = 0; v < 256; ++v) {
        int power = 1;
        for (int i = 0; i < 8; ++i, power *= 3)
            if (v >> i & 1) t[v] += power;
    }
    return t;
}

// The squares next to the empty corners among `emptyCorners`.
inline TBits XOfEmpty(TBits c) {
    return ((c & 0x1) << 9) | ((c & 0x80) << 7) | ((c & 0x0100000000000000ULL) >> 7) |
           ((c & 0x8000000000000000ULL) >> 9);
}
inline TBits COfEmpty(TBits c) {
    const TBits a = c & 0x1, b = c & 0x80, d = c & 0x0100000000000000ULL,
                e = c & 0x8000000000000000ULL;
    return (a << 1) | (a << 8) | (b >> 1) | (b << 8) | (d << 1) | (d >> 8) | (e >> 1) | (e >> 8);
}

int Interpolate(int late, int mid, int early, int empties) {
    if (empties <= 30) return late + (mid - late) * empties / 30;
    return mid + (early - mid) * (empties - 30) / 30;
}

}  // namespace

const std::array<int, 256> TEvaluation::kTernary = MakeTernary();

TEvaluation::TEvaluation() {
    for (int stage = 0; stage < kStages; ++stage) {
        const int e = stage * 4 + 2;
        TWeights& w = weights_[stage];
        w.Mobility = Interpolate(6, 9, 10, e);
        w.Potential = Interpolate(2, 3, 4, e);
        w.Corner = Interpolate(40, 50, 60, e);
        w.XSquare = Interpolate(-15, -30, -40, e);
        w.CSquare = Interpolate(-5, -8, -10, e);
        w.Stable = Interpolate(16, 14, 10, e);
        w.Discs = Interpolate(4, 0, -1, e);
        w.Parity = Interpolate(8, 4, 0, e);
        // Edges: stable discs and the squares between the C-squares.
        for (int p = 0; p < 256; ++p) {
            for (int o = 0; o < 256; ++o) {
                if (p & o) continue;
                static const int kSquare[8] = {0, 0, 3, 1, 1, 3, 0, 0};
                int v = 0;
                for (int i = 0; i < 8; ++i) v += kSquare[i] * ((p >> i & 1) - (o >> i & 1));
                v += w.Stable * (std::popcount(StableOnEdge(uint8_t(p), uint8_t(o))) -
                                 std::popcount(StableOnEdge(uint8_t(o), uint8_t(p))));
                edges_[stage][EdgeIndex(p, o)] = int16_t(v);
            }
        }
    }
}

int TEvaluation::operator()(TBits P, TBits O) const {
    const TBits empty = ~(P | O);
    const int empties = Count(empty);
    const int stage = empties < 64 ? empties >> 2 : kStages - 1;
    const TWeights& w = weights_[stage];
    const auto& edge = edges_[stage];

    const TBits movesP = Moves(P, O), movesO = Moves(O, P);
    const int mobility =
        Count(movesP) + Count(movesP & kCorners) - Count(movesO) - Count(movesO & kCorners);
    const int potential = Count(Neighbours(O) & empty) - Count(Neighbours(P) & empty);
    const int corners = Count(P & kCorners) - Count(O & kCorners);
    const TBits emptyCorners = empty & kCorners;
    const TBits x = XOfEmpty(emptyCorners), c = COfEmpty(emptyCorners);
    const int xs = Count(P & x) - Count(O & x);
    const int cs = Count(P & c) - Count(O & c);
    const int discs = Count(P) - Count(O);
    const int parity = (empties & 1) ? 1 : -1;

    int v = w.Mobility * mobility + w.Potential * potential + w.Corner * corners + w.XSquare * xs +
            w.CSquare * cs + w.Discs * discs + w.Parity * parity;
    v += edge[EdgeIndex(unsigned(P & 0xFF), unsigned(O & 0xFF))];
    v += edge[EdgeIndex(unsigned(P >> 56), unsigned(O >> 56))];
    v += edge[EdgeIndex(PackColumnA(P), PackColumnA(O))];
    v += edge[EdgeIndex(PackColumnA(P >> 7), PackColumnA(O >> 7))];
    return v;
}

}  // namespace master::inline MASTER_ISA
