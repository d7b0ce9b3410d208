#pragma once
// Tests set up a game's board through the game itself: the position is copied, changed
// and set back at rest, as undo and a replay set it.
#include "GameCtrl.h"

template <class F>
void EditPosition(TGame& game, F change) {
    TPosition pos = game.Position();
    change(pos);
    game.SetPosition(pos);
}
