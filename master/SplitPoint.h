#pragma once
// A split point: a node of a search whose remaining moves several threads search at
// once, after its first move was searched alone (young brothers wait for the eldest, so
// that the window is known before the work is shared). The thread that made it (its
// owner) and any helpers take the moves one by one; each shares what it finds in the
// node's best value, and a move that reaches beta cuts the node off, which every thread
// below it notices at its next look at the clock and unwinds from.
#include <atomic>
#include <cstdint>

#include "Bitboard.h"
#include "Isa.h"

namespace master::inline MASTER_ISA {

struct TSplitPoint {
    enum class TKind : uint8_t { Endgame, Midgame };
    struct TMove {
        TBits P, O;  // the position after the move, the opponent to move
        int Square;
    };

    // A node searched in alpha..beta whose first move gave `best` (by `bestMove`); its
    // other moves follow by Add.
    TSplitPoint(TKind kind, int alpha, int beta, int best, int bestMove)
        : Kind(kind), Alpha(alpha), Beta(beta), Best(best), BestMove(bestMove) {}
    void Add(TBits P, TBits O, int square) { Moves[Count++] = {P, O, square}; }

    TKind Kind;
    const TSplitPoint* Parent = nullptr;  // the split point its owner works under, if any
    TMove Moves[32];
    int Count = 0;
    int Alpha = 0, Beta = 0;  // the node's window
    // The endgame's and the midgame's own state of the node.
    unsigned Parity = 0;
    int Empties = 0;
    int Selectivity = 0;
    int Depth = 0;
    int Ply = 0;

    // Under the lock of the threads' pool:
    int Next = 0;                 // the first move no thread has taken
    bool Open = false;            // moves are left to take and it is not cut off
    std::atomic<int> Workers{0};  // threads inside the node's loop now (read without it)
    int Best = 0, BestMove = 0;
    std::atomic<bool> Cut{false};
    std::atomic<bool> OwnerWaiting{false};  // its owner has no move of it left to search

    // Whether this split point or one it lies under was cut off.
    bool CutOff() const {
        for (const TSplitPoint* s = this; s; s = s->Parent)
            if (s->Cut.load(std::memory_order_relaxed)) return true;
        return false;
    }
    bool Under(const TSplitPoint* ancestor) const {
        for (const TSplitPoint* s = this; s; s = s->Parent)
            if (s == ancestor) return true;
        return false;
    }
};

}  // namespace master::inline MASTER_ISA
