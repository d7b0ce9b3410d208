#pragma once
// The practice of a named opening's line: how far the game on the board has followed it,
// the line's next move for the side that follows it, and where a side left it. The line
// counts in each of its images under the symmetries that keep the usual start as it is
// (a game that opens d3 plays the Tiger as well as one that opens f5); of several images
// that the game still follows, the first (the line as written, then the others in the
// order of SquareImage's numbers) gives the next move.
#include <optional>
#include <vector>

#include "Position.h"

// Where the game stands with the line.
enum class TLineStage : uint8_t {
    Following,  // every move so far is the line's, and the line goes on
    Completed,  // the game has played the whole line (and may go on beyond it)
    Left,       // a move differed from the line's
};

struct TLineState {
    TLineStage Stage = TLineStage::Following;
    int Played = 0;  // the line's moves the game has played (up to the move that left it)
    // When Left: the number of the move that left the line (from 1), who played it, the
    // square played and the line's square there (in the image the game followed).
    int MoveNumber = 0;
    TSide Mover = kNone;
    TSquare Square, LineSquare;
};

class TOpeningPractice {
public:
    // `line`: a legal line from the usual start (d5 and e4 black, black to move).
    explicit TOpeningPractice(std::vector<TSquare> line);

    const std::vector<TSquare>& Line() const { return images_.front(); }

    // Where `game` (the moves from the usual start, passes left out) stands with the line.
    TLineState StateOf(const std::vector<TSquare>& game) const;
    // The line's next move after `game`, while the game follows the line and it goes on.
    std::optional<TSquare> NextMove(const std::vector<TSquare>& game) const;

private:
    // The moves of `game` that image i shares from the start.
    size_t Shared(size_t i, const std::vector<TSquare>& game) const;

    std::vector<std::vector<TSquare>> images_;  // the line first
};
