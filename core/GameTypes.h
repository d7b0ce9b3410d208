#pragma once
// Values shared by every part of the game.
#include <cstdint>

// Disc colour and side: 0 none / empty, 1 black, 2 white.
constexpr uint8_t kNone = 0, kBlack = 1, kWhite = 2;
// Kind of player.
constexpr uint8_t kLocal = 0, kComputer = 1, kRemote = 2;

// The AI module a game uses until another one is chosen: the standard module.
inline constexpr const char* kDefaultModuleName = "quorvel.qai";

constexpr int kSquareSize = 43;                // pixels of one board square
constexpr int kBoardPixels = 8 * kSquareSize;  // 344

// A board square: column 0..7 from the left, row 0..7 from the top; (-1, -1) for none.
struct TSquare {
    int Col = -1;
    int Row = -1;
    bool Valid() const { return Col >= 0 && Col < 8 && Row >= 0 && Row < 8; }
    friend bool operator==(const TSquare&, const TSquare&) = default;
};
