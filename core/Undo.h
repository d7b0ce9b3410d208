#pragma once
// Taking moves back in a game without a remote side: the last move of a person at this
// computer goes, together with the computer's replies that followed it. The game is then
// exactly as if those moves had never been played: board, move order, move counter,
// turn counter and the player to move. Each call takes one such step back, down to the
// start of the game.
#include <optional>

#include "GameCtrl.h"
#include "Position.h"

struct TUndoStep {
    int Keep = 0;        // moves that stay
    TPosition Position;  // the game after them (FMoveOrder keeps the game's own marks)
    TSquare LastMove;    // the square played last in it; none at the start
};

// The step back that `game` allows now, or nothing: a network game, no move of a local
// person on the board, or a board that its move order does not explain.
std::optional<TUndoStep> FindUndoStep(const TGame& game);

// Takes the step back; false (and nothing changed) when there is none. The caller stops
// the animation before, and redraws and refreshes the status after.
bool UndoLastLocalMove(TGame& game);
