#pragma once
// The positions an analysis asks about, read from a game's move list, and the position put
// on the board the module host reads from. The one place where the analysis meets the game
// core's positions.
#include <vector>

#include "GameCtrl.h"
#include "MoveList.h"
#include "Replay.h"

// A position in which a move was played: the move's number (from 1), the position, the
// side that moved and the move.
struct TJudgedPosition {
    int Number = 0;
    TPosition Before;
    TSide Side = kNone;
    TSquare Played;
};

// The moves of `game` from move `first` (1 for all) with their positions, in order; the
// legal moves only (a list stops before its first move that is not legal).
std::vector<TJudgedPosition> PositionsOfGame(const TMoveList& game, int first = 1);

// Sets `board`, a game of its own that only the module host reads, to `position`.
void PutPosition(TGame& board, const TPosition& position);
