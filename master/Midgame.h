#pragma once
// The midgame search: negamax with principal-variation search, iterative deepening and
// the transposition table. Moves are tried in the order: the table's move, then (far
// from the leaves) by the evaluation of the position after the move, otherwise by the
// opponent's fewest replies, with killer moves and a history of cut-offs breaking ties.
// Values are in evaluation units (kDisc per disc), from the side to move; a finished
// game counts its exact margin.
#include <cstdint>

#include "Bitboard.h"
#include "SearchControl.h"
#include "TranspositionTable.h"

namespace master::inline MASTER_ISA {

class TEvaluation;
class TSearchThreads;
struct TSplitPoint;

class TMidgameSearch {
public:
    struct TResult {
        int Score = 0;
        int Move = -1;  // -1 when P has no move
        int Depth = 0;  // the deepest search finished
    };

    TMidgameSearch(TTranspositionTable& table, TSearchControl& control, const TEvaluation& eval);

    // Deepens from 1 to maxDepth plies while the control's budget lasts. The result is
    // that of the deepest finished iteration, or of an unfinished one where a move was
    // searched to the end and proved better.
    TResult Search(TBits P, TBits O, int maxDepth);

    // The value of one move searched `depth` plies in full (no window), for choices that
    // need every move's value.
    int MoveValue(TBits P, TBits O, int move, int depth);

    // The value of P to move searched `depth` plies within alpha..beta (fail-soft: at or
    // below alpha an upper bound, at or above beta a lower bound).
    int Bound(TBits P, TBits O, int depth, int alpha, int beta);

    const TEvaluation& Evaluation() const { return eval_; }

    // Forgets the killer moves and the history of cut-offs, so that what the next
    // search visits depends on its own position alone.
    void Forget();

    // Searches on the threads of `threads` as its worker `self` (nullptr: alone).
    void UseThreads(TSearchThreads* threads, int self) {
        threads_ = threads;
        self_ = self;
    }
    // The value of move i of a split point of this search's kind, in a window from lo.
    int SearchSplitMove(const TSplitPoint& split, int i, int lo);

private:
    struct TChild;
    static constexpr int kMaxPly = 64;

    int Pvs(TBits P, TBits O, int depth, int alpha, int beta, int ply);
    int Order(TBits P, TBits O, TBits moves, int depth, int ttMove, int ply, TChild* list);
    void NoteCutoff(int square, int depth, int ply);

    TTranspositionTable& table_;
    TSearchControl& control_;
    const TEvaluation& eval_;
    int killers_[kMaxPly][2];
    int history_[64];
    TSearchThreads* threads_ = nullptr;
    int self_ = 0;
};

}  // namespace master::inline MASTER_ISA
