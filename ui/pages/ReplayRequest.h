#pragma once
// A game to replay on the main board, as the saved-games and transcript pages hand it to
// the main window.
#include <cstdint>
#include <string>

#include "MoveList.h"

struct TReplayRequest {
    TMoveList Game;                    // start variant and the moves to replay
    std::string BlackName, WhiteName;  // Windows-1250
    double Start = 0.0;                // days since 1899-12-30; 0 when not known
};
