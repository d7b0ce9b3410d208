/*
 * Predicts a position's value as the sum of its scalar features times their weights plus one
 * weight per edge and corner pattern, and adjusts the weights over repeated passes through all
 * samples. FitSet gathers a stage's samples and sets the neighbours' weights; FitStage then works
 * in floating point on one flat vector of scalars, edges and corners, and rounds into the stage
 * only at the end. The samples' weights must sum to more than 0, since loss and gradient are
 * divided by that sum.
 */
#include "StageFit.h"

#include <algorithm>
#include <cmath>

namespace master::inline MASTER_ISA {

TFitResult FitStage(const std::vector<TSample>& samples, const TEvaluation::TStage& prior,
                    TEvaluation::TStage& stage) {
    constexpr int S = TEvaluation::kScalars;
    constexpr int E = TEvaluation::kEdgeConfigs, C = TEvaluation::kCornerConfigs;
    // Maps a pattern to the lower index of its mirror pair: if 9 mirrors 5, both use slot 5 and
    // slot 9 stays idle.
    static std::vector<int> edgeCanon, cornerCanon;
    if (edgeCanon.empty()) {
        for (int i = 0; i < E; ++i) edgeCanon.push_back(std::min(i, TEvaluation::MirrorEdge(i)));
        for (int i = 0; i < C; ++i)
            cornerCanon.push_back(std::min(i, TEvaluation::MirrorCorner(i)));
    }
    const int n = S + E + C;
    const double unit = double(1 << TEvaluation::kWeightShift);
    std::vector<double> w0(n, 0.0);
    for (int i = 0; i < S; ++i) w0[i] = prior.Scalars[i] / unit;
    for (int i = 0; i < E; ++i) w0[S + i] = prior.Edge[i] / unit;
    for (int i = 0; i < C; ++i) w0[S + E + i] = prior.Corner[i] / unit;
    std::vector<double> w = w0, m(n, 0.0), v(n, 0.0), g(n, 0.0);
    std::vector<int> uses(n, 0);
    double total = 0;
    for (const TSample& s : samples) {
        for (int e : s.F.Edges) ++uses[S + edgeCanon[e]];
        for (int c : s.F.Corners) ++uses[S + E + cornerCanon[c]];
        total += s.Weight;
    }
    const double lambda = 5e-4, rate = 1.0, b1 = 0.9, b2 = 0.999;
    const int epochs = 400;
    TFitResult result;
    result.Positions = samples.size();
    for (int epoch = 1; epoch <= epochs; ++epoch) {
        std::fill(g.begin(), g.end(), 0.0);
        double loss = 0;
        for (const TSample& s : samples) {
            double pred = 0;
            for (int i = 0; i < S; ++i) pred += w[i] * s.F.Scalars[i];
            for (int e : s.F.Edges) pred += w[S + edgeCanon[e]];
            for (int c : s.F.Corners) pred += w[S + E + cornerCanon[c]];
            // The sample's weight enters once here, so loss sums weight times squared error; the
            // gradient's factor 2 waits in `scale`.
            const double err = (pred - s.Label) * s.Weight;
            loss += err * (pred - s.Label);
            for (int i = 0; i < S; ++i) g[i] += err * s.F.Scalars[i];
            for (int e : s.F.Edges) g[S + edgeCanon[e]] += err;
            for (int c : s.F.Corners) g[S + E + cornerCanon[c]] += err;
        }
        const double scale = 2.0 / total;
        for (int i = 0; i < n; ++i) {
            if (i >= S && uses[i] == 0) continue;
            double gi = g[i] * scale;
            // Scalars go unpenalised. The data term is averaged but this one is not, so rarely
            // seen patterns are held closer to the prior.
            if (i >= S) gi += 2 * lambda * (w[i] - w0[i]);
            m[i] = b1 * m[i] + (1 - b1) * gi;
            v[i] = b2 * v[i] + (1 - b2) * gi * gi;
            // Epochs count from 1 because epoch 0 would divide by zero here.
            const double mh = m[i] / (1 - std::pow(b1, epoch)),
                         vh = v[i] / (1 - std::pow(b2, epoch));
            w[i] -= rate * mh / (std::sqrt(vh) + 1e-8);
        }
        // Measured before this epoch's update, so one step behind the stored weights.
        if (epoch == epochs) result.RmsError = std::sqrt(loss / total);
    }
    for (int i = 0; i < S; ++i) stage.Scalars[i] = int32_t(std::lround(w[i] * unit));
    // Both mirrors receive the shared slot's weight, clamped to fit 16 bits.
    for (int i = 0; i < E; ++i)
        stage.Edge[i] =
            int16_t(std::clamp(std::lround(w[S + edgeCanon[i]] * unit), -32000L, 32000L));
    for (int i = 0; i < C; ++i)
        stage.Corner[i] =
            int16_t(std::clamp(std::lround(w[S + E + cornerCanon[i]] * unit), -32000L, 32000L));
    return result;
}

std::vector<TSample> FitSet(const std::vector<std::vector<TSample>>& valued, int s, double blend) {
    std::vector<TSample> out = valued[s];
    if (blend <= 0) return out;
    for (int t : {s - 1, s + 1}) {
        // A neighbour not yet valued is empty and adds nothing.
        if (t < 0 || t >= int(valued.size())) continue;
        for (TSample sample : valued[t]) {
            sample.Weight = blend;
            out.push_back(sample);
        }
    }
    return out;
}

}  // namespace master::inline MASTER_ISA
