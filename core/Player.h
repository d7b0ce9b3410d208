#pragma once
// One side of a game: who plays it and under which name.
#include <cstdint>

#include "GameTypes.h"
#include "ShortString.h"

struct TPlayer {
    TSide Side = kNone;  // set when a game starts
    TPlayerKind Kind = kLocal;
    uint8_t Level = 0;      // 0..2, shown as levels 1..3
    TShortString<20> Name;  // Windows-1250
};
