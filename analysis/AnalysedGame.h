#pragma once
// The analysis of one game: every move judged in the position it was played from by an AI
// module's move values (the move played, the best one and what the difference cost), and
// the evaluation after every move from Black's side for the game's graph. Values are in
// discs: the final disc difference with best play afterwards.
#include <cstdint>
#include <vector>

#include "GameTypes.h"

// One move of the game, judged from the mover's view.
struct TAnalysedMove {
    int Number = 0;      // 1-based place in the move list (passes are not moves)
    TSide Side = kNone;  // kBlack or kWhite
    TSquare Played;      // the move played
    int Value = 0;       // the value of the move played
    int Best = 0;        // the value of the best move
    TSquare BestMove;    // one best move (the first of them in row-major order)
    bool Exact = false;  // both values are exact; otherwise one of them is an estimate

    // What the move played gave away against the best one (0 for a best move).
    int Loss() const { return Best - Value; }
};

// A point of the graph: the evaluation from Black's side (Black's discs minus White's with
// best play) and whether it is exact.
struct TGraphPoint {
    int Black = 0;
    bool Exact = false;
};

// How an analysis ended.
enum class TAnalysisEnd : uint8_t {
    Running,        // not ended yet
    Complete,       // every move judged
    Cancelled,      // stopped by the caller
    NoModule,       // no module is loaded
    CannotAnalyse,  // the module has no EvaluateMoves
    Declined,       // the module declined the position before move FailedMove
    ModuleFailed,   // it crashed, threw or gave no answer in time at move FailedMove
    Garbage,        // its values for the position before move FailedMove broke the rules
};

struct TAnalysedGame {
    int First = 1;                     // the number of the first move judged (1: all)
    int Total = 0;                     // moves to judge: from First to the game's last
    std::vector<TAnalysedMove> Moves;  // the moves judged so far, in order
    // Graph[0]: the position before move First (the value of its best move); Graph[i]:
    // after move First - 1 + i (the value of that move). One more point than Moves once
    // the first move is judged.
    std::vector<TGraphPoint> Graph;
    TAnalysisEnd End = TAnalysisEnd::Running;
    int FailedMove = 0;  // Declined, ModuleFailed, Garbage: the move not judged

    bool Ended() const { return End != TAnalysisEnd::Running; }
};
