#pragma once
// A game played again from its move list through the rules of TGame: the position after
// every step, the side that made each move, and the first move that is not legal. Also
// the snapshot of a position that a running game can be set back to (undo, replay).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "GameCtrl.h"
#include "MoveList.h"

// A position at rest (no disc flipping) with the counters that go with it.
struct TGamePosition {
    std::array<uint8_t, 64> Colors{};     // column-major, as FBoard: column * 8 + row
    std::array<uint8_t, 64> MoveOrder{};  // as FMoveOrder
    uint8_t MoveCount = 0;                // as FMoveCount (at most 59)
    uint8_t Turn = 0;                     // as FTurn
    uint8_t SideToMove = 0;               // FCurrentPlayer's side, 0 for none
    TSquare LastMove;                     // the square played last, (-1, -1) for none
    bool Over = false;                    // neither side can move
    uint8_t Black = 0, White = 0;         // disc counts

    uint8_t Color(int col, int row) const { return Colors[size_t(col * 8 + row)]; }
    friend bool operator==(const TGamePosition&, const TGamePosition&) = default;
};

// The position of `game` as it stands (animation state left out).
TGamePosition CapturePosition(const TGame& game);

// Sets `game` to `pos`: board at rest, move order, counters, the player to move and the
// disc counts. FGameEnded := pos.Over. Players, settings and the renderer are left alone.
void RestorePosition(TGame& game, const TGamePosition& pos);

class TReplay;

// The moves of the game `game` holds, read from its move order, with the start variant its
// board grew from (the variant of the marks, else the game's setting, else any other whose
// replay gives the board as it stands); nothing when the move order explains no board.
std::optional<TMoveList> MovesOfGame(const TGame& game);

class TReplay {
public:
    // Plays `list` from its start position: black first, passes automatic, as a game
    // started from the new-game page. Stops before the first move that is not legal.
    explicit TReplay(const TMoveList& list);

    uint8_t Variant() const { return variant_; }
    // The legal moves, and the positions 0 (start) .. Steps().
    int Steps() const { return int(positions_.size()) - 1; }
    const TGamePosition& At(int step) const { return positions_.at(size_t(step)); }
    const TGamePosition& Final() const { return positions_.back(); }
    // Square and side of move `n` (1..Steps()).
    TSquare MoveAt(int n) const { return moves_.at(size_t(n - 1)); }
    uint8_t SideOf(int n) const { return sides_.at(size_t(n - 1)); }
    // 1-based number of the first move that is not legal; 0 when every move is.
    int IllegalMove() const { return illegal_; }
    bool Complete() const { return illegal_ == 0; }
    // The moves replayed (the legal prefix of the list).
    TMoveList Played() const { return TMoveList{variant_, moves_}; }

private:
    uint8_t variant_ = 0;
    std::vector<TGamePosition> positions_;
    std::vector<TSquare> moves_;
    std::vector<uint8_t> sides_;
    int illegal_ = 0;
};
