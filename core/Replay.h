#pragma once
// A game played again from its move list on positions of its own: the position after
// every step, the side that made each move, and the first move that is not legal.
#include <cstdint>
#include <optional>
#include <vector>

#include "GameCtrl.h"
#include "MoveList.h"
#include "Position.h"

// The moves of the game `game` holds, read from its move order, with the start variant its
// board grew from (the variant of the marks, else the game's setting, else any other whose
// replay gives the board as it stands); nothing when the move order explains no board.
std::optional<TMoveList> MovesOfGame(const TGame& game);
// The same for a position alone, `setting` the start variant to try after the marks'.
std::optional<TMoveList> MovesOfPosition(const TPosition& pos, uint8_t setting);

class TReplay {
public:
    // Plays `list` from its start position: a start variant with black first, as a game
    // started from the new-game page, or the list's given start with its side to move;
    // passes automatic. Stops before the first move that is not legal.
    explicit TReplay(const TMoveList& list);

    uint8_t Variant() const { return variant_; }
    // The legal moves, and the positions 0 (start) .. Steps().
    int Steps() const { return int(positions_.size()) - 1; }
    const TPosition& At(int step) const { return positions_.at(size_t(step)); }
    const TPosition& Final() const { return positions_.back(); }
    // Square and side of move `n` (1..Steps()).
    TSquare MoveAt(int n) const { return moves_.at(size_t(n - 1)); }
    TSide SideOf(int n) const { return sides_.at(size_t(n - 1)); }
    // The square played last in position `step`; none at the start.
    TSquare LastMoveAt(int step) const { return step > 0 ? MoveAt(step) : TSquare{}; }
    // 1-based number of the first move that is not legal; 0 when every move is.
    int IllegalMove() const { return illegal_; }
    bool Complete() const { return illegal_ == 0; }
    // The moves replayed (the legal prefix of the list).
    TMoveList Played() const { return TMoveList{variant_, moves_, start_}; }
    // The given start and its side to move; nothing for a start variant.
    const std::optional<TStartPosition>& GivenStart() const { return start_; }

private:
    uint8_t variant_ = 0;
    std::optional<TStartPosition> start_;
    std::vector<TPosition> positions_;
    std::vector<TSquare> moves_;
    std::vector<TSide> sides_;
    int illegal_ = 0;
};
