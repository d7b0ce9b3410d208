#pragma once
// A game to replay on the main board, as the saved-games and transcript pages hand it to
// the main window.
#include <cstdint>
#include <optional>
#include <string>

#include "Cp1250.h"
#include "MoveList.h"

class TGame;

struct TReplayRequest {
    TMoveList Game;  // start variant and the moves to replay
    TCp1250Text BlackName, WhiteName;
    double Start = 0.0;  // days since 1899-12-30; 0 when not known
};

// The game on the board with the names as saving stores them (a computer player by its
// language text); nothing when its move order explains no board.
std::optional<TReplayRequest> ReplayRequestOfGame(const TGame& game);
