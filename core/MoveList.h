#pragma once
// A game as a list: its start (one of the start variants, or any position with a side to
// move) and the squares in the order they were played.
// FMoveOrder holds the same in 64 bytes (row-major; 1..60 the number of the move that
// placed a disc on the square, 100 a black start disc, 101 a white start disc, 0 a square
// left empty), and the two convert into each other. Passes are never listed: the side to
// move follows from the rules.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "GameTypes.h"
#include "StartPosition.h"

// The start variant of a move order whose centre squares carry no start marks: a game
// begun with a start variant outside 0..3 (its discs are those of variant 2).
constexpr uint8_t kUnmarkedStart = 4;

// The start variant of a game begun from any other position (TMoveList::Start).
constexpr uint8_t kGivenStart = 5;

struct TMoveList {
    TMoveList() = default;
    TMoveList(uint8_t variant, std::vector<TSquare> moves,
              std::optional<TStartPosition> start = std::nullopt)
        : Variant(variant), Moves(std::move(moves)), Start(std::move(start)) {}

    uint8_t Variant = 0;  // 0..3, kUnmarkedStart, or kGivenStart
    std::vector<TSquare> Moves;
    // The start of a game that began elsewhere than on a start variant with black to
    // move; Variant is then kGivenStart.
    std::optional<TStartPosition> Start;

    friend bool operator==(const TMoveList&, const TMoveList&) = default;
};

// Why 64 bytes are not the move order of a game.
enum class TMoveOrderFault : uint8_t {
    None,
    BadValue,    // a byte other than 0, 1..60, 100, 101
    StartMarks,  // the centre squares' marks are no start variant, or a mark lies elsewhere
    Duplicate,   // two squares carry the same move number
    Gap,         // a move number is missing below a larger one
};

struct TMoveOrderRead {
    TMoveList List;  // the moves read (empty on a fault)
    TMoveOrderFault Fault = TMoveOrderFault::None;
    int Square = -1;  // row-major index of the first byte at fault, -1 for none
};

TMoveOrderRead ReadMoveOrder(const std::array<uint8_t, 64>& order);

// The move order of a game begun from a given start with `toMove` to move: every start
// disc carries its mark (100 black, 101 white) wherever it stands, the moves 1..n.
TMoveOrderRead ReadGivenStartOrder(const std::array<uint8_t, 64>& order, TSide toMove);

// The list of a game from `start`: a start variant with black to move stays that variant
// (kept and stored as such games always were), any other start is given.
TMoveList ListFromStart(const TStartPosition& start, std::vector<TSquare> moves);

// The move order a game of these moves leaves: the start marks of the variant (none for
// kUnmarkedStart; a mark on every start disc for a given start) and the move numbers 1..n.
std::array<uint8_t, 64> WriteMoveOrder(const TMoveList& list);

// The start marks of a variant in a move order of zeros (as SetStartMarks writes them).
std::array<uint8_t, 64> StartMarks(uint8_t variant);
