/*
 * Scores a position for P: the number of empty squares picks a weight set, and the score adds
 * scalar differences times their weights and one looked-up weight per edge and corner region. Both
 * sides' bits on a region form one base-3 index, and mirroring the board brings each corner to the
 * top left, so the four share a table. The default constructor fills the tables from trained
 * entries. Features() yields the same terms unweighted, so it and operator() must change together.
 */
#include "Evaluation.h"

#include "Stability.h"

namespace master::inline MASTER_ISA {

namespace {

// Entry v sums 3^i over the set bits i of v: 5 (bits 0 and 2) gives 1 + 9 = 10. Nine bits cover a
// corner region; edges use the first 256 entries.
constexpr std::array<int, 512> MakeTernary() {
    std::array<int, 512> t{};
    for (int v = 0; v < 512; ++v) {
        int power = 1;
        for (int i = 0; i < 9; ++i, power *= 3)
            if (v >> i & 1) t[v] += power;
    }
    return t;
}
constexpr std::array<int, 512> kTernary = MakeTernary();

// The board seen in a mirror: columns reversed (left-right) or rows reversed.
inline TBits MirrorColumns(TBits b) {
    b = ((b >> 1) & 0x5555555555555555ULL) | ((b & 0x5555555555555555ULL) << 1);
    b = ((b >> 2) & 0x3333333333333333ULL) | ((b & 0x3333333333333333ULL) << 2);
    return ((b >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((b & 0x0F0F0F0F0F0F0F0FULL) << 4);
}
inline TBits MirrorRows(TBits b) { return __builtin_bswap64(b); }

// The 3x3 squares at the top left corner as nine bits, row by row from the corner.
inline unsigned CornerBits(TBits b) {
    // Bits 8-10 move to 3-5 and bits 16-18 to 6-8, so square 9 becomes bit 4.
    return unsigned((b & 7) | ((b >> 5) & 0x38) | ((b >> 10) & 0x1C0));
}

// p and o must be disjoint, or a digit would reach 3 and carry into the next. With p = 5 and o = 2
// the digits are 1, 2, 1 and the index is 10 + 2 * 3 = 16.
inline int Pattern(unsigned p, unsigned o) { return kTernary[p] + 2 * kTernary[o]; }

// Digits of a base-3 number of `n` squares, rearranged: digit i goes to place order[i].
int Rearrange(int index, int n, const int* order) {
    int digits[9], out = 0;
    for (int i = 0; i < n; ++i, index /= 3) digits[i] = index % 3;
    int power[9];
    for (int i = 0, p = 1; i < n; ++i, p *= 3) power[i] = p;
    for (int i = 0; i < n; ++i) out += digits[i] * power[order[i]];
    return out;
}

#include "EvaluationWeights.inc"

}  // namespace

int TEvaluation::MirrorEdge(int index) {
    static const int kOrder[8] = {7, 6, 5, 4, 3, 2, 1, 0};
    return Rearrange(index, 8, kOrder);
}

int TEvaluation::MirrorCorner(int index) {
    // Digit 1 goes to place 3, so index 3 becomes 27. The order is its own inverse, so two images
    // map to each other.
    static const int kOrder[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    return Rearrange(index, 9, kOrder);
}

TEvaluation::TEvaluation(std::vector<TStage> stages) : stages_(std::move(stages)) {
    // Missing stages become all zeros and surplus ones are dropped, so StageOf indexes a valid
    // stage for 0 to 64 empties.
    stages_.resize(kStages);
}

TEvaluation::TEvaluation() : stages_(kStages) {
    for (int s = 0; s < kStages; ++s)
        for (int i = 0; i < kScalars; ++i) stages_[s].Scalars[i] = kTrainedScalars[s][i];
    // Each listed weight stands for its mirror image too.
    for (const TTrainedEntry& e : kTrainedEdges) {
        // Contents not listed keep weight 0; an edge that is its own image is written twice with
        // the same value.
        stages_[e.Stage].Edge[e.Index] = e.Value;
        stages_[e.Stage].Edge[MirrorEdge(e.Index)] = e.Value;
    }
    for (const TTrainedEntry& e : kTrainedCorners) {
        stages_[e.Stage].Corner[e.Index] = e.Value;
        stages_[e.Stage].Corner[MirrorCorner(e.Index)] = e.Value;
    }
}

TEvaluation::TFeatures TEvaluation::Features(TBits P, TBits O) {
    TFeatures f;
    const TBits empty = ~(P | O);
    const int empties = Count(empty);
    f.Stage = StageOf(empties);
    const TBits movesP = Moves(P, O), movesO = Moves(O, P);
    const TBits nearEmpty = Neighbours(empty);
    f.Scalars[kMobility] = Count(movesP) - Count(movesO);
    f.Scalars[kCornerMoves] = Count(movesP & kCorners) - Count(movesO & kCorners);
    // The sides are crossed because P's future moves lie beside O's discs.
    f.Scalars[kPotential] = Count(Neighbours(O) & empty) - Count(Neighbours(P) & empty);
    f.Scalars[kFrontier] = Count(P & nearEmpty) - Count(O & nearEmpty);
    f.Scalars[kStable] = Count(StableDiscs(P, O)) - Count(StableDiscs(O, P));
    f.Scalars[kDiscs] = Count(P) - Count(O);
    // With an odd number of empties P makes the last move if nobody passes.
    f.Scalars[kParity] = (empties & 1) ? 1 : -1;
    f.Scalars[kBias] = 1;

    f.Edges[0] = Pattern(unsigned(P & 0xFF), unsigned(O & 0xFF));
    f.Edges[1] = Pattern(unsigned(P >> 56), unsigned(O >> 56));
    f.Edges[2] = Pattern(PackColumnA(P), PackColumnA(O));
    // The shift by 7 brings the last column onto the first, where PackColumnA reads.
    f.Edges[3] = Pattern(PackColumnA(P >> 7), PackColumnA(O >> 7));

    const TBits pH = MirrorColumns(P), oH = MirrorColumns(O);
    f.Corners[0] = Pattern(CornerBits(P), CornerBits(O));
    f.Corners[1] = Pattern(CornerBits(pH), CornerBits(oH));
    f.Corners[2] = Pattern(CornerBits(MirrorRows(P)), CornerBits(MirrorRows(O)));
    f.Corners[3] = Pattern(CornerBits(MirrorRows(pH)), CornerBits(MirrorRows(oH)));
    return f;
}

// The same sum as over Features(), computed for both sides at once.
int TEvaluation::operator()(TBits P, TBits O) const {
    const TBits empty = ~(P | O);
    const int empties = Count(empty);
    const TStage& w = stages_[StageOf(empties)];
    const TBitsPair discs{P, O};
    const TBitsPair moves = MovesOfBoth(P, O);
    // O comes first here, so that element 0 still belongs to P as in the other pairs.
    const TBitsPair potential = Neighbours(TBitsPair{O, P}) & empty;
    const TBitsPair frontier = discs & Neighbours(empty);
    const TBitsPair stable = StableDiscsOfBoth(P, O);
    int v = w.Scalars[kMobility] * CountDifference(moves);
    v += w.Scalars[kCornerMoves] * (CountCorners(moves[0]) - CountCorners(moves[1]));
    v += w.Scalars[kPotential] * CountDifference(potential);
    v += w.Scalars[kFrontier] * CountDifference(frontier);
    v += w.Scalars[kStable] * CountDifference(stable);
    v += w.Scalars[kDiscs] * CountDifference(discs);
    v += w.Scalars[kParity] * ((empties & 1) ? 1 : -1);
    v += w.Scalars[kBias];

    v += w.Edge[Pattern(unsigned(P & 0xFF), unsigned(O & 0xFF))];
    v += w.Edge[Pattern(unsigned(P >> 56), unsigned(O >> 56))];
    v += w.Edge[Pattern(PackColumnA(P), PackColumnA(O))];
    v += w.Edge[Pattern(PackColumnA(P >> 7), PackColumnA(O >> 7))];

    const TBits pH = MirrorColumns(P), oH = MirrorColumns(O);
    v += w.Corner[Pattern(CornerBits(P), CornerBits(O))];
    v += w.Corner[Pattern(CornerBits(pH), CornerBits(oH))];
    v += w.Corner[Pattern(CornerBits(MirrorRows(P)), CornerBits(MirrorRows(O)))];
    v += w.Corner[Pattern(CornerBits(MirrorRows(pH)), CornerBits(MirrorRows(oH)))];
    // Shifted once, after the sum, to keep the fractions of single terms; it rounds down, so 24
    // gives 1 and -24 gives -2.
    return v >> kWeightShift;
}

}  // namespace master::inline MASTER_ISA
