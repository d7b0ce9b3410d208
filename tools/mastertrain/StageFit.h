#pragma once
// Fitting the weights of one stage of the master evaluation to positions with known
// values: least squares (Adam) over the scalar and pattern weights, mirror images sharing
// one weight, with a small penalty that pulls each pattern weight towards a prior.
#include <cstddef>
#include <vector>

#include "Evaluation.h"

namespace master::inline MASTER_ISA {

struct TSample {
    TEvaluation::TFeatures F;
    double Label;       // in evaluation units
    double Weight = 1;  // how much the position counts in the fit
};

struct TFitResult {
    double RmsError = 0;  // weighted, in evaluation units
    size_t Positions = 0;
};

// Fits `stage` to `samples`. The fit starts from `prior` and the penalty pulls pattern
// weights towards it (a stage of zeros: plain shrinkage); a pattern no sample shows keeps
// its prior weight.
TFitResult FitStage(const std::vector<TSample>& samples, const TEvaluation::TStage& prior,
                    TEvaluation::TStage& stage);

// The positions of stage `s` and, at weight `blend` (when above 0), those of the stages
// next to it.
std::vector<TSample> FitSet(const std::vector<std::vector<TSample>>& valued, int s, double blend);

}  // namespace master::inline MASTER_ISA
