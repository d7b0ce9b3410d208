#pragma once
// Discs that can never be turned over again, found from below: the discs on an edge that
// no sequence of moves along that edge can turn (an exact table over all edge
// contents), then inner discs that are safe along all four lines through them, because
// the line is full or a neighbour on it is a safe disc of the same side. The count is a
// lower bound of the truly stable discs; the exact solver uses it to cut off positions
// that can no longer reach its window, the evaluation to weigh discs that stay.
#include "Bitboard.h"

namespace master::inline MASTER_ISA {

// Stable discs of P.
TBits StableDiscs(TBits P, TBits O);
// Those of P (first half) and of O (second half) at once.
TBitsPair StableDiscsOfBoth(TBits P, TBits O);

// Stable discs of P on the eight squares of one edge, from the edge's contents alone:
// bit i stands for the i-th square along the edge.
uint8_t StableOnEdge(uint8_t P, uint8_t O);

}  // namespace master::inline MASTER_ISA
