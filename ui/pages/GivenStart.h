#pragma once
// A position a new game is to begin from instead of a start layout, as the new-game page
// carries it: taken from a replayed or analysed game ("play on from here"), or set up in
// the position editor.
#include <optional>

#include "MoveList.h"
#include "StartPosition.h"
#include "UiText.h"

struct TGivenStart {
    TStartPosition Position;
    // The moves played in the game it was taken from; none for a position set up by hand.
    std::optional<int> AfterMove;
};

// The position after `step` moves of `game` (clamped to the moves that replay), with its
// side to move.
TGivenStart GivenStartOf(const TMoveList& game, int step);

// Why `start` can't begin a game, in the language's words; empty when it can.
TUiText StartProblemText(TStartProblem problem);

// The line the new-game page shows for `given`: where the position comes from and who is
// to move in it.
TUiText GivenStartLine(const TGivenStart& given);
