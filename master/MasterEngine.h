#pragma once
// The master module's move chooser: one call of MakeMove of the module interface.
//
// Levels (the Level byte; any other value repeats the level of the previous call, and
// the first call of a freshly loaded module plays as level 0):
//   0  a one-ply search whose move values are blurred by up to four discs, by an amount
//      that depends on the position alone: quick, and now and then a weaker move; exact
//      over the last six empty squares;
//   1  about 0.2 s a move: a midgame search of 600 000 positions; exact from 16 empty
//      squares, and from 18 where a budget of 5 million positions allows;
//   2  about 1 s a move in the midgame (3.2 million positions); exact from 22 empty
//      squares, within a budget of 32 million positions (the solver's FFO endgame test
//      positions of 22 empties need well under that).
// The empty squares from which a level plays exactly, here and below, are the figures
// of MasterLevels.h, which the help states too.
// Every search runs on a budget of positions, so the choice depends on the board and
// the level only; the module's own clock (std::chrono::steady_clock) ends a search
// after 1.6 s in any case, which a machine of the intended kind reaches only when other
// programs take most of its processor time (there, and only there, the choice may then
// vary with the load).
//
// EvaluateMoves values every legal square: exactly (the final margin under perfect play)
// over the last 14 empty squares at every level, and from more where the level's
// budget of positions allows (18 at level 1, 20 at level 2, 24 at level 3); before that
// an estimate from a midgame search of every move, deeper at a higher level. The same
// budgets keep the answer a function of the board and the level; a safety cap of 10 s
// by the clock ends the exact search in any case (the moves then not solved keep their
// estimates).
//
// On several threads (see ThreadCount.h; level 0 always plays on one) the budgets of a
// level's move are multiplied by the number of threads, which visit about that many times
// the positions of one in the same time (EvaluateMoves keeps its budgets and answers
// sooner), and level 2 solves from 24 empty squares, within a larger budget. A move there
// needs only to be proven best, not its exact margin (TEndgameSolver::TGoal::BestMove),
// which takes less: within 1.6 s on two threads of this machine in some eleven positions
// from games in twelve (bench/master/README.md); the others keep the midgame search's
// move, or one proven to win. The choice then also depends on the threads' race: only
// one thread makes it a function of the board and the level alone.
#include <cstdint>

#include "Endgame.h"
#include "Evaluation.h"
#include "Midgame.h"
#include "ModuleEngine.h"
#include "SearchControl.h"
#include "SearchThreads.h"
#include "TranspositionTable.h"

namespace master::inline MASTER_ISA {

class TMasterEngine : public IEngine {
public:
    // How the last move was found, for tools and benchmarks.
    struct TReport {
        uint64_t Nodes = 0;
        int Depth = 0;         // midgame depth finished
        bool Exact = false;    // the move is proven best by the endgame solver
        bool AtLeast = false;  // when Exact: Score is a lower bound of the move's value
        bool Sign = false;     // the move is proven to win or draw (when not Exact)
        int Score = 0;         // in discs when Exact, else in evaluation units
    };

    // Searches on SearchThreadCount() threads (see ThreadCount.h), or on `threads`.
    TMasterEngine();
    explicit TMasterEngine(int threads);

    int Threads() const { return threads_.Count(); }

    uint8_t MakeMove(const uint8_t* board, uint8_t level) override;
    bool EvaluateMoves(const uint8_t* board, uint8_t level, int8_t* values,
                       uint8_t* flags) override;

    const TReport& LastReport() const { return report_; }

    void LiftSafetyCaps() override { capped_ = false; }

    // The level a call with this Level byte plays.
    int EffectiveLevel(uint8_t level) const { return level <= 2 ? level : level_ < 0 ? 0 : level_; }

private:
    int ChooseLoosely(TBits P, TBits O);
    int Choose(TBits P, TBits O);
    // Estimates of every move of P into `values` (discs), by iterative deepening.
    void EstimateMoves(TBits P, TBits O, int maxDepth, int* values);

    TSearchControl::TClock::time_point Deadline(std::chrono::milliseconds cap) const;

    int level_ = -1;  // none yet
    bool capped_ = true;
    TEvaluation eval_;
    TTranspositionTable midTable_;
    TTranspositionTable endTable_;
    TSearchControl control_;
    TMidgameSearch mid_;
    TEndgameSolver end_;
    TSearchThreads threads_;
    TReport report_;
};

}  // namespace master::inline MASTER_ISA
