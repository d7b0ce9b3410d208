#pragma once
// Slow and plain versions of what the master engine does fast, for holding it against:
// the rules on a 64-byte board (those of the standard module's tests, square by square
// and direction by direction) and a full minimax over them; and a plain alpha-beta over
// the bitboards, without table, ordering or cut-offs of its own, for more empty squares.
#include <cstdint>

#include "Bitboard.h"
#include "RandomGames.h"

namespace slow {

using randomgames::TBoard;

// Bitboards of the side to move (byte 1) and of the other side (byte 2).
inline void ToBits(const TBoard& b, master::TBits& P, master::TBits& O) {
    P = O = 0;
    for (int i = 0; i < 64; ++i) {
        if (b[i] == 1) P |= master::Bit(i);
        if (b[i] == 2) O |= master::Bit(i);
    }
}

inline TBoard FromBits(master::TBits P, master::TBits O) {
    TBoard b{};
    for (int i = 0; i < 64; ++i) b[i] = (P >> i & 1) ? 1 : (O >> i & 1) ? 2 : 0;
    return b;
}

// Final margin of side 1 with empty squares to the winner.
inline int FinalScore(const TBoard& b) {
    int own = 0, other = 0, empty = 0;
    for (uint8_t v : b) (v == 1 ? own : v == 2 ? other : empty)++;
    const int diff = own - other;
    return diff > 0 ? diff + empty : diff < 0 ? diff - empty : 0;
}

// The board after side 1 plays `sq`, seen from the other side.
inline TBoard AfterMove(TBoard b, int sq) {
    randomgames::Play(b, sq, 1);
    return randomgames::ViewOf(b, 2);
}

// Exact score for side 1 (to move) by plain minimax: every move, every reply.
inline int Minimax(const TBoard& b, bool passed = false) {
    const std::vector<int> moves = randomgames::LegalSquares(b, 1);
    if (moves.empty()) {
        if (passed) return FinalScore(b);
        return -Minimax(randomgames::ViewOf(b, 2), true);
    }
    int best = -100;
    for (int sq : moves) best = std::max(best, -Minimax(AfterMove(b, sq)));
    return best;
}

// Exact score for P to move by plain fail-hard alpha-beta over the bitboards: no table,
// no ordering.
inline int AlphaBeta(master::TBits P, master::TBits O, int alpha, int beta, bool passed = false) {
    master::TBits moves = master::Moves(P, O);
    if (!moves) {
        if (passed) return FinalScore(FromBits(P, O));
        return -AlphaBeta(O, P, -beta, -alpha, true);
    }
    for (; moves; moves &= moves - 1) {
        const int sq = master::FirstSquare(moves);
        const master::TBits f = master::Flips(sq, P, O);
        const int v = -AlphaBeta(O & ~f, P | f | master::Bit(sq), -beta, -alpha);
        if (v >= beta) return beta;
        if (v > alpha) alpha = v;
    }
    return alpha;
}

}  // namespace slow
