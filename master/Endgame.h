#pragma once
// The exact endgame solver: the final disc difference of a position under perfect play
// by both sides (empty squares go to the winner), and a move that reaches it.
//
// The root first runs selective searches, ever less selective, whose scores and moves
// stay in the table and guide the exact search after them (which alone decides, in a
// narrow window around their score).
// Layers, from the root down:
//   - many empties: principal-variation search with the transposition table, a cut-off
//     by stable discs, children looked up in the table before any is searched, and
//     moves tried in order of the table's move, then of a short midgame search (far
//     from the end), the evaluation or a quick judgement one reply ahead (nearer), and
//     of the opponent's mobility after the move (the others ranked only when the
//     table's move fails to cut off); in a selective search also a probable cut-off, where a short
//     midgame search lies far enough outside the window;
//   - below the table's reach: no move generation, the empty squares tried in quadrants with an
//     odd number of empties first (parity), then by square class, and the stable-disc
//     cut-off;
//   - the last four, three, two and one empties by routines of their own.
// All scores are from the side to move (P) and even; the search is fail-soft.
#include <cstdint>

#include "Bitboard.h"
#include "SearchControl.h"
#include "TranspositionTable.h"

namespace master::inline MASTER_ISA {

class TEvaluation;
class TMidgameSearch;
class TSearchThreads;
struct TSplitPoint;

class TEndgameSolver {
public:
    struct TResult {
        int Score = 0;  // exact when alpha < Score < beta, else a bound
        int Move = -1;  // best square, -1 when P has no move
        bool Complete = false;
        bool SignKnown = false;  // Solve: the win/loss/draw search finished (Score's sign)
        // Complete for the move alone (Solve for TGoal::BestMove): its value is Score or
        // more, and no other move's is more than Score.
        bool AtLeast = false;
    };

    // What Solve proves: the exact score and a move that reaches it, or that a move is
    // best: it reaches a value that no other move exceeds. The second needs no proof that
    // the move reaches no more, and no search of the other moves at its exact score where
    // it reaches more than the selective searches guessed; it runs fewer of those.
    enum class TGoal { Score, BestMove };

    // `table` holds exact bounds only; `midgame` (with the evaluation it uses) orders the
    // moves far from the end, and counts its positions on the same control.
    TEndgameSolver(TTranspositionTable& table, TSearchControl& control, TMidgameSearch& midgame);

    // Searches the moves of P within alpha..beta. `firstMove` (a legal square or -1) is
    // tried first; the `skipped` moves are not searched (nor is the root then kept in
    // the table, as its bounds are those of the other moves alone).
    TResult SolveRoot(TBits P, TBits O, int alpha, int beta, int firstMove = -1, TBits skipped = 0);

    // Win, loss or draw first (window -1..1), then the exact score; the result is
    // Complete when both finished within the control's budget. For TGoal::BestMove it
    // may be Complete with AtLeast instead: the move is best, the score a lower bound.
    TResult Solve(TBits P, TBits O, int firstMove = -1, TGoal goal = TGoal::Score);

    // What Solve does after its selective searches, from their guess of the score and
    // their move (any value and any legal square or -1 will do, if at some cost; tests
    // give wrong ones).
    TResult SolveNear(TBits P, TBits O, int guess, int firstMove, TGoal goal);

    // Exact score of P to move with no limit and no move choice; for tests.
    int Score(TBits P, TBits O);

    // Selectivity of the searches: kExact searches every node to the end; a level below
    // it cuts a node off where a short midgame search lies far enough outside the window
    // (the lower the level, the less far).
    static constexpr int kExact = 3;

    // Searches on the threads of `threads` as its worker `self` (nullptr: alone).
    void UseThreads(TSearchThreads* threads, int self) {
        threads_ = threads;
        self_ = self;
    }
    // The value of move i of a split point of this solver's kind, in a window from lo.
    int SearchSplitMove(const TSplitPoint& split, int i, int lo);

private:
    struct TChild;

    // The children of `list` (n of them, taken best key first) by principal-variation
    // search; the one loop of the root and of the deep search.
    // `orderEmpties` chooses how the moves are ranked (see RankChildren).
    int SearchChildren(TBits P, TBits O, TChild* list, int n, int orderEmpties, int alpha, int beta,
                       unsigned parity, int empties, int& bestMove, bool ranked);
    // The children after the first, on several threads.
    int Split(TBits P, TBits O, TChild* list, int n, int orderEmpties, bool first, int alpha,
              int beta, unsigned parity, int empties, int best, int& bestMove);
    // The proof that `move` is best, from a guess of its value: the move reaches the
    // guess (or more), and then no other move exceeds what it reaches. Not Complete where
    // the move falls short of the guess.
    TResult ProveBest(TBits P, TBits O, int guess, int move);
    // That no move but `move`, which reaches `value`, exceeds it (or the same for a move
    // that does, and so on).
    TResult ProveOthersBelow(TBits P, TBits O, int move, int value);
    bool ProbableCut(TBits P, TBits O, int alpha, int beta, int empties, int& value);

    int SolveDeep(TBits P, TBits O, int alpha, int beta, unsigned parity, int empties);
    int SolveParity(TBits P, TBits O, int alpha, int beta, unsigned parity, int empties);
    int Solve4(TBits P, TBits O, int alpha, int beta, unsigned parity);
    int Solve3(TBits P, TBits O, int alpha, int beta, int x1, int x2, int x3);
    int Solve2(TBits P, TBits O, int alpha, int beta, int x1, int x2);
    int Solve1(TBits P, int x);
    int SolveAny(TBits P, TBits O, int alpha, int beta, unsigned parity, int empties);

    // The positions after the moves; `ttMove` alone gets its key.
    int MakeChildren(TBits P, TBits O, TBits moves, int ttMove, TChild* list);
    // Keys of the children of P, O that have none, by a judgement that costs more the
    // more empties are left.
    void RankChildren(TBits P, TBits O, TChild* list, int n, int empties);
    int ReplyBound(const TChild& c, int empties);
    void JudgeReply(TChild& c, int empties);
    int Select(TChild* list, int i, int n, int empties);

    TTranspositionTable& table_;
    TSearchControl& control_;
    TMidgameSearch& midgame_;
    const TEvaluation& eval_;
    int selectivity_ = kExact;
    TSearchThreads* threads_ = nullptr;
    int self_ = 0;
};

}  // namespace master::inline MASTER_ISA
