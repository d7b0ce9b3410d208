// The evaluation weighs shapes, not places: turning or mirroring the board leaves the
// value alone. A wrong mask or a table read from the wrong end of an edge shows here.
#include <gtest/gtest.h>

#include "Evaluation.h"
#include "SlowReference.h"

namespace {

using master::Bit;
using master::TBits;

// One of the eight symmetries of the board applied to every square.
TBits Transform(TBits b, int t) {
    TBits out = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (!(b >> sq & 1)) continue;
        int r = sq / 8, c = sq % 8;
        if (t & 1) c = 7 - c;
        if (t & 2) r = 7 - r;
        if (t & 4) std::swap(r, c);
        out |= Bit(r * 8 + c);
    }
    return out;
}

TEST(Evaluation, SameUnderTheEightSymmetries) {
    const master::TEvaluation eval;
    for (const auto& b : randomgames::Positions(701, 4000)) {
        TBits P, O;
        slow::ToBits(b, P, O);
        const int v = eval(P, O);
        for (int t = 1; t < 8; ++t)
            ASSERT_EQ(eval(Transform(P, t), Transform(O, t)), v)
                << "symmetry " << t << " P " << std::hex << P << " O " << O;
    }
}

// The value is the weighted sum of the features that the weights were fitted to: the
// evaluation computes it its own faster way, both sides at once.
TEST(Evaluation, IsTheWeightedSumOfItsFeatures) {
    const master::TEvaluation eval;
    for (const auto& b : randomgames::Positions(702, 6000)) {
        TBits P, O;
        slow::ToBits(b, P, O);
        const auto f = master::TEvaluation::Features(P, O);
        const auto& w = eval.Stage(f.Stage);
        int v = 0;
        for (int i = 0; i < master::TEvaluation::kScalars; ++i) v += w.Scalars[i] * f.Scalars[i];
        for (int e : f.Edges) v += w.Edge[e];
        for (int c : f.Corners) v += w.Corner[c];
        ASSERT_EQ(eval(P, O), v >> master::TEvaluation::kWeightShift)
            << "P " << std::hex << P << " O " << O;
    }
}

TEST(Evaluation, AnswersForAnyBoard) {
    const master::TEvaluation eval;
    // Empty, full and one-sided boards are outside every game but must not break it.
    for (const auto& [P, O] : {std::pair<TBits, TBits>{0, 0},
                               {~TBits(0), 0},
                               {0, ~TBits(0)},
                               {0x00000000FFFFFFFFULL, 0xFFFFFFFF00000000ULL}}) {
        const int v = eval(P, O);
        EXPECT_LT(std::abs(v), 64 * master::kDisc * 4);
    }
}

}  // namespace
