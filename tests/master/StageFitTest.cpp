// The trainer's fit of one stage of the evaluation: it finds weights that explain the
// values it is given, keeps mirror images tied (the evaluation's symmetry rests on it),
// counts a position by its weight, and leaves what no position shows at its prior.
#include <gtest/gtest.h>

#include <cmath>

#include "Evaluation.h"
#include "SlowReference.h"
#include "StageFit.h"

namespace {

using master::TBits;
using master::TEvaluation;
using master::TSample;

// Positions of random games in one stage, valued by `eval` (without its final shift,
// so the labels are exactly the weighted sums).
std::vector<TSample> Samples(const TEvaluation& eval, int stage, uint32_t seed, size_t count) {
    std::vector<TSample> out;
    for (const auto& b : randomgames::Positions(seed, 40 * count)) {
        TBits P, O;
        slow::ToBits(b, P, O);
        const auto f = TEvaluation::Features(P, O);
        if (f.Stage != stage) continue;
        const auto& w = eval.Stage(stage);
        double label = 0;
        for (int i = 0; i < TEvaluation::kScalars; ++i) label += w.Scalars[i] * f.Scalars[i];
        for (int e : f.Edges) label += w.Edge[e];
        for (int c : f.Corners) label += w.Corner[c];
        out.push_back({f, label / (1 << TEvaluation::kWeightShift)});
        if (out.size() == count) break;
    }
    return out;
}

double RmsOf(const std::vector<TSample>& samples) {
    double sum = 0;
    for (const TSample& s : samples) sum += s.Label * s.Label;
    return std::sqrt(sum / double(samples.size()));
}

void ExpectMirrorsTied(const TEvaluation::TStage& stage) {
    for (int i = 0; i < TEvaluation::kEdgeConfigs; ++i)
        ASSERT_EQ(stage.Edge[i], stage.Edge[TEvaluation::MirrorEdge(i)]) << "edge " << i;
    for (int i = 0; i < TEvaluation::kCornerConfigs; ++i)
        ASSERT_EQ(stage.Corner[i], stage.Corner[TEvaluation::MirrorCorner(i)]) << "corner " << i;
}

// Values made by the module's own weights are explained by the fit, from nothing, far
// better than by zero; a fit that adds a feature to the wrong weight or steps uphill
// cannot get there.
TEST(StageFit, ExplainsValuesOfKnownWeights) {
    const TEvaluation truth;
    const int stage = 8;
    const auto samples = Samples(truth, stage, 811, 600);
    ASSERT_EQ(samples.size(), 600u);
    const TEvaluation::TStage zero{};
    TEvaluation::TStage fitted;
    const auto result = master::FitStage(samples, zero, fitted);
    EXPECT_EQ(result.Positions, samples.size());
    EXPECT_LT(result.RmsError, 0.1 * RmsOf(samples));
    ExpectMirrorsTied(fitted);

    // The written weights give back the values they were fitted to.
    const TEvaluation fit(std::vector<TEvaluation::TStage>(TEvaluation::kStages, fitted));
    double err = 0;
    const auto again = Samples(fit, stage, 811, 600);
    for (size_t i = 0; i < samples.size(); ++i)
        err += (again[i].Label - samples[i].Label) * (again[i].Label - samples[i].Label);
    EXPECT_LT(std::sqrt(err / double(samples.size())), 0.1 * RmsOf(samples));
}

// A position of weight 2 counts exactly as the same position twice.
TEST(StageFit, WeightCountsAsRepetition) {
    const TEvaluation truth;
    auto samples = Samples(truth, 6, 812, 120);
    std::vector<TSample> doubled, weighted;
    for (size_t i = 0; i < samples.size(); ++i) {
        TSample s = samples[i];
        s.Label += (i % 3 == 0) ? 40 : 0;  // values no weights explain fully
        doubled.push_back(s);
        if (i % 2 == 0) doubled.push_back(s);
        s.Weight = (i % 2 == 0) ? 2 : 1;
        weighted.push_back(s);
    }
    const TEvaluation::TStage zero{};
    TEvaluation::TStage a, b;
    master::FitStage(doubled, zero, a);
    master::FitStage(weighted, zero, b);
    EXPECT_EQ(a.Scalars, b.Scalars);
    EXPECT_EQ(a.Edge, b.Edge);
    EXPECT_EQ(a.Corner, b.Corner);
}

// Patterns no position shows keep their prior weight (0 from a stage of zeros); those
// shown move, and mirror images stay tied either way.
TEST(StageFit, UnseenPatternsKeepTheirPrior) {
    const TEvaluation module;
    const int stage = 10;
    auto samples = Samples(module, stage, 813, 60);
    for (TSample& s : samples) s.Label = -s.Label;  // far from the prior, so the fit moves
    std::vector<bool> edgeSeen(TEvaluation::kEdgeConfigs), cornerSeen(TEvaluation::kCornerConfigs);
    for (const TSample& s : samples) {
        for (int e : s.F.Edges) edgeSeen[e] = edgeSeen[TEvaluation::MirrorEdge(e)] = true;
        for (int c : s.F.Corners) cornerSeen[c] = cornerSeen[TEvaluation::MirrorCorner(c)] = true;
    }
    for (const bool fromModule : {false, true}) {
        SCOPED_TRACE(fromModule ? "prior: the module's weights" : "prior: zeros");
        const TEvaluation::TStage prior = fromModule ? module.Stage(stage) : TEvaluation::TStage{};
        TEvaluation::TStage fitted;
        master::FitStage(samples, prior, fitted);
        ExpectMirrorsTied(fitted);
        int moved = 0;
        for (int i = 0; i < TEvaluation::kEdgeConfigs; ++i) {
            if (!edgeSeen[i]) ASSERT_EQ(fitted.Edge[i], prior.Edge[i]) << "edge " << i;
            else moved += fitted.Edge[i] != prior.Edge[i];
        }
        for (int i = 0; i < TEvaluation::kCornerConfigs; ++i) {
            if (!cornerSeen[i]) ASSERT_EQ(fitted.Corner[i], prior.Corner[i]) << "corner " << i;
            else moved += fitted.Corner[i] != prior.Corner[i];
        }
        EXPECT_GT(moved, 0);
    }
}

// A stage's fit set: its own positions at their weight, the neighbours' (one at either
// end of the game) at the blend weight, none of them with no blend.
TEST(StageFit, FitSetTakesNeighboursAtTheBlendWeight) {
    std::vector<std::vector<TSample>> valued(4);
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i <= s; ++i) valued[s].push_back({TEvaluation::TFeatures{}, double(s)});
    struct TCase {
        int Stage;
        double Blend;
        std::vector<std::pair<double, double>> Expected;  // label, weight
    };
    const TCase cases[] = {
        {0, 0, {{0, 1}}},
        {2, 0, {{2, 1}, {2, 1}, {2, 1}}},
        {0, 0.5, {{0, 1}, {1, 0.5}, {1, 0.5}}},
        {2,
         0.25,
         {{2, 1},
          {2, 1},
          {2, 1},
          {1, 0.25},
          {1, 0.25},
          {3, 0.25},
          {3, 0.25},
          {3, 0.25},
          {3, 0.25}}},
        {3, 0.5, {{3, 1}, {3, 1}, {3, 1}, {3, 1}, {2, 0.5}, {2, 0.5}, {2, 0.5}}},
    };
    for (const TCase& c : cases) {
        const auto set = master::FitSet(valued, c.Stage, c.Blend);
        std::vector<std::pair<double, double>> got;
        for (const TSample& s : set) got.push_back({s.Label, s.Weight});
        EXPECT_EQ(got, c.Expected) << "stage " << c.Stage << " blend " << c.Blend;
    }
}

}  // namespace
