/*
 * Checks a start, decides who moves first in it and turns it into a position. PositionOfStart
 * builds on BoardOfStart and gives the turn to FirstMover, whose answer is sure to have a legal
 * move only for starts that CheckStart accepts.
 */
#include "StartPosition.h"

namespace {

// Both lie above 60, so FindUndoStep, which clears marks only up to 60, leaves them standing.
constexpr uint8_t kBlackMark = 100, kWhiteMark = 101;
constexpr TSquare kCentre[4] = {{3, 3}, {4, 3}, {3, 4}, {4, 4}};

}  // namespace

TStartProblem CheckStart(const TStartPosition& start) {
    if (start.ToMove != kBlack && start.ToMove != kWhite) return TStartProblem::NoSideToMove;
    for (const TSquare& sq : kCentre)
        if (start.Board[sq] == kNone) return TStartProblem::CentreEmpty;
    TPosition pos;
    pos.FBoard = start.Board;
    if (pos.GameOver()) return TStartProblem::NoMove;
    return TStartProblem::None;
}

TSide FirstMover(const TStartPosition& start) {
    TPosition pos;
    pos.FBoard = start.Board;
    return pos.SideHasMove(start.ToMove) ? start.ToMove : Opponent(start.ToMove);
}

TPosition BoardOfStart(const TStartPosition& start) {
    TPosition pos;
    pos.FBoard = start.Board;
    for (const TSquare& sq : kAllSquares) {
        const TSide disc = start.Board[sq];
        if (disc != kNone)
            pos.FMoveOrder[size_t(sq.RowMajor())] = disc == kBlack ? kBlackMark : kWhiteMark;
    }
    // SetTurn raises FTurn only when black gets the turn; white opening the game is in
    // turn 1 as well.
    pos.FTurn = FirstMover(start) == kWhite ? 1 : 0;
    // Nobody is to move until the caller uses SetTurn, as PositionOfStart does.
    pos.FSideToMove = kNone;
    return pos;
}

TPosition PositionOfStart(const TStartPosition& start) {
    TPosition pos = BoardOfStart(start);
    pos.SetTurn(FirstMover(start));
    return pos;
}

TStartPosition StartOf(const TPosition& pos) { return TStartPosition{pos.FBoard, pos.FSideToMove}; }
