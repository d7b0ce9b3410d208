#pragma once
// A position a game can begin from: any discs on the board and the side to move, as a
// game server's random start, a balanced opening, a position set up by hand or one taken
// from another game. The four start layouts with black to move are such positions too;
// games begun from one of those are kept as the layouts always were (MoveList.h).
#include <cstdint>

#include "Position.h"

struct TStartPosition {
    TBoard Board;
    TSide ToMove = kBlack;

    friend bool operator==(const TStartPosition&, const TStartPosition&) = default;
};

// Why a position can't begin a game.
enum class TStartProblem : uint8_t {
    None,
    NoSideToMove,  // neither black nor white is to move
    CentreEmpty,   // a centre square is empty: no game reaches such a board, since the four
                   // centre discs are there from the start and a disc is never taken away
    NoMove,        // neither side has a legal move: the game would be over before it began
};

TStartProblem CheckStart(const TStartPosition& start);

// The side that places the first disc: the side to move, or the other one when the side
// to move has no legal square and passes at once.
TSide FirstMover(const TStartPosition& start);

// The board of a game begun from `start`, before anyone is given the turn: the discs,
// every one of them marked in the move order as a start disc (100 black, 101 white), the
// counters at 0 and FTurn set so that giving FirstMover the turn makes it 1.
TPosition BoardOfStart(const TStartPosition& start);

// The same with FirstMover to move: the position a replay of such a game begins from.
TPosition PositionOfStart(const TStartPosition& start);

// The position's discs and side to move as a start.
TStartPosition StartOf(const TPosition& pos);
