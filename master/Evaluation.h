#pragma once
// The static evaluation of a position seen from the side to move, in units of 1/8 disc
// (kDisc units are one disc of final margin). It weighs, by the stage of the game:
// mobility (corner moves counted twice), potential mobility (empty squares next to the
// other side's discs), corners, squares next to empty corners, stable discs, the four
// edges by a table over their 3^8 contents, and in the late game the discs themselves.
#include <array>
#include <cstdint>

#include "Bitboard.h"

namespace master::inline MASTER_ISA {

constexpr int kDisc = 8;  // evaluation units per disc

class TEvaluation {
public:
    TEvaluation();

    int operator()(TBits P, TBits O) const;

    // Base-3 number of an edge read from eight bits of each side (0 empty, 1 P, 2 O).
    static int EdgeIndex(unsigned p, unsigned o) { return kTernary[p] + 2 * kTernary[o]; }

private:
    static constexpr int kStages = 16;  // empties 0..63 in steps of four
    static constexpr int kEdgeConfigs = 6561;

    struct TWeights {
        int Mobility, Potential, Corner, XSquare, CSquare, Stable, Discs, Parity;
    };

    static const std::array<int, 256> kTernary;

    std::array<TWeights, kStages> weights_;
    std::array<std::array<int16_t, kEdgeConfigs>, kStages> edges_;
};

}  // namespace master::inline MASTER_ISA
