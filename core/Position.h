#pragma once
// A position of the game as a value: the discs on the board, the move order, the
// counters and the side to move, with the rules as its operations. The running game holds
// one; replay, undo, import and analysis hold their own copies.
#include <array>
#include <cstdint>
#include <vector>

#include "Side.h"
#include "Square.h"

// The 64 squares' disc colours, reached by square only.
class TBoard {
public:
    TSide& operator[](TSquare sq) { return cells_[static_cast<size_t>(sq.RowMajor())]; }
    TSide operator[](TSquare sq) const { return cells_[static_cast<size_t>(sq.RowMajor())]; }
    void Clear() { cells_.fill(kNone); }
    // The colours in row-major order.
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

    friend bool operator==(const TBoard&, const TBoard&) = default;

private:
    std::array<TSide, 64> cells_{};
};

// Eight counts (one per direction, in the fixed direction order) and their total.
struct TFlipCounts {
    std::array<uint8_t, 8> Dir{};
    uint8_t Total = 0;
};

// One disc a move turned over, with the start delay of its flip in animation frames:
// in each line the disc farthest from the new disc has delay 0, the one next to it the
// largest.
struct TFlip {
    TSquare Square;
    uint8_t Delay = 0;
};

// The discs a move turned over, in the fixed direction order and, in each direction,
// from the new disc outwards. A move turns at most 19 discs.
struct TFlips {
    std::array<TFlip, 24> Items{};
    uint8_t Count = 0;
    const TFlip* begin() const { return Items.data(); }
    const TFlip* end() const { return Items.data() + Count; }
};

struct TDiscCounts {
    uint8_t Black = 0;
    uint8_t White = 0;
};

// Start variants are 0..3; every other value gives the discs of variant 2 and no start
// marks.
struct TPosition {
    // ---- fields -----------------------------------------------------------------
    TBoard FBoard;
    // Row-major: 0 never played, 1..60 the number of the move that placed the disc,
    // 100 a black start disc, 101 a white start disc. The archive stores these bytes.
    std::array<uint8_t, 64> FMoveOrder{};
    uint8_t FMoveCount = 0;  // moves played, at most 59 (the 60th is recorded as 60)
    // 1 during the first black move and the first white reply, raised each time the turn
    // passes from white to black (also across a pass).
    uint8_t FTurn = 0;
    TSide FSideToMove = kNone;  // none before the first side is given the turn

    // ---- setting up ---------------------------------------------------------------
    // The position of a game from the new-game page with start variant `variant`: the
    // start discs and marks, black to move in turn 1.
    static TPosition Start(uint8_t variant);
    // The empty board of the menu: no discs, counters 0, the move order holding only the
    // start marks of `variant`, nobody to move.
    void Clear(uint8_t variant);
    // The board of a new game: every disc removed, the start discs of `variant`, counters 0
    // (the move order and the side to move stay).
    void NewBoard(uint8_t variant);
    void ClearCounters();
    void SetStartDisks(uint8_t variant);
    void SetStartMarks(uint8_t variant);

    // ---- the rules ------------------------------------------------------------------
    // What a disc of `side` placed on `sq` would turn over; all 0 for an occupied square
    // or one off the board.
    TFlipCounts FlipCounts(TSquare sq, TSide side) const;
    bool IsLegal(TSquare sq, TSide side) const { return FlipCounts(sq, side).Total > 0; }
    bool SideHasMove(TSide side) const;
    // The legal squares of `side`, row-major.
    std::vector<TSquare> LegalMoves(TSide side) const;
    // Neither side can move.
    bool GameOver() const { return !SideHasMove(kBlack) && !SideHasMove(kWhite); }
    TDiscCounts Counts() const;

    // ---- playing ----------------------------------------------------------------------
    // Places a disc of `side` on `sq`, a legal square, records the move and turns over
    // what it brackets. The turn is not handed on.
    TFlips PlaceDisc(TSquare sq, TSide side);
    // Hands the turn on: black first, then alternately; FTurn grows when white hands to
    // black.
    void NextSide();
    // Gives the turn to `side` (FTurn grows when it is black).
    void SetTurn(TSide side);
    // The side to move plays `sq`: the disc is placed, the turn handed on, and a side
    // without a move passes. False, with nothing changed, when `sq` is not a legal move of
    // the side to move.
    bool Play(TSquare sq);
    // The side to move, which has no legal square, passes; false (nothing changed) when it
    // has one or the game is over.
    bool Pass();

    friend bool operator==(const TPosition&, const TPosition&) = default;
};
