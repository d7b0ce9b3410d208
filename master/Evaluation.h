#pragma once
// The static evaluation of a position seen from the side to move, in units of 1/8 disc
// (kDisc units are one disc of final margin). A linear function, with weights of its
// own for each stage of the game (four empty squares to a stage), of:
//   - mobility, corner moves, potential mobility (empty squares next to the other
//     side's discs), frontier discs, stable discs, discs, and who moves last;
//   - the four edges, each by a weight for every one of its 3^8 contents;
//   - the four 3x3 corner regions, by a weight for every one of their 3^9 contents.
// Mirror images share one weight, so turning or mirroring the board leaves the value
// alone. The weights are the module's own, fitted by tools/mastertrain to positions of
// games the engine played against itself (EvaluationWeights.inc).
#include <array>
#include <cstdint>
#include <vector>

#include "Bitboard.h"

namespace master::inline MASTER_ISA {

constexpr int kDisc = 8;  // evaluation units per disc

class TEvaluation {
public:
    static constexpr int kStages = 16;
    static constexpr int kScalars = 8;
    static constexpr int kEdgeConfigs = 6561;     // 3^8
    static constexpr int kCornerConfigs = 19683;  // 3^9
    static constexpr int kWeightShift = 4;        // weights are kept 16 times finer than units

    enum TScalar {
        kMobility,
        kCornerMoves,
        kPotential,
        kFrontier,
        kStable,
        kDiscs,
        kParity,
        kBias
    };

    struct TStage {
        std::array<int32_t, kScalars> Scalars{};
        std::array<int16_t, kEdgeConfigs> Edge{};
        std::array<int16_t, kCornerConfigs> Corner{};
    };

    // What the weights of a position's stage multiply.
    struct TFeatures {
        int Stage = 0;
        std::array<int, kScalars> Scalars{};
        std::array<int, 4> Edges{};  // base-3 numbers: 0 empty, 1 P, 2 O per square
        std::array<int, 4> Corners{};
    };

    // The module's own weights.
    TEvaluation();
    // Other weights (for fitting them).
    explicit TEvaluation(std::vector<TStage> stages);

    int operator()(TBits P, TBits O) const;

    static int StageOf(int empties) { return empties < 64 ? empties >> 2 : kStages - 1; }
    static TFeatures Features(TBits P, TBits O);
    // The same contents seen in the mirror: an edge read from its other end, a corner
    // region with rows and columns swapped.
    static int MirrorEdge(int index);
    static int MirrorCorner(int index);

    const TStage& Stage(int s) const { return stages_[s]; }
    TStage& Stage(int s) { return stages_[s]; }

private:
    std::vector<TStage> stages_;
};

}  // namespace master::inline MASTER_ISA
