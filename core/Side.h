#pragma once
// A side of the game, which is also the colour of its discs. Black moves first.
#include <cstdint>

enum class TSide : uint8_t { None = 0, Black = 1, White = 2 };

inline constexpr TSide kNone = TSide::None;
inline constexpr TSide kBlack = TSide::Black;
inline constexpr TSide kWhite = TSide::White;

// The other side; none stays none.
constexpr TSide Opponent(TSide side) {
    return side == kBlack ? kWhite : side == kWhite ? kBlack : kNone;
}

// The byte a side or disc colour is written as in boards handed to AI modules, the
// status view and the picture names: 0 none, 1 black, 2 white.
constexpr uint8_t SideByte(TSide side) { return static_cast<uint8_t>(side); }
