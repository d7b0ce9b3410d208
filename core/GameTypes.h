#pragma once
// Values shared by every part of the game.
#include <cstdint>

#include "PlayerKind.h"
#include "Side.h"
#include "Square.h"

// The AI module a game uses until another one is chosen: the standard module.
inline constexpr const char* kDefaultModuleName = "quorvel.qai";

constexpr int kSquareSize = 43;                // pixels of one board square
constexpr int kBoardPixels = 8 * kSquareSize;  // 344
