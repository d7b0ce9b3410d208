#pragma once
// What the board shows, as a value: the discs, the marks over them and the flips in flight.
// Its owner (the presenter for the running game, the replay for its own board) keeps it up
// to date; the renderer only reads it.
#include "DiscFlips.h"
#include "Position.h"

// Whether the square of the last move carries its mark: a choice of the player's, which
// the view's owner takes from the settings.
enum class TLastMoveMark : uint8_t { Hidden, Shown };

struct TBoardView {
    // The discs drawn and the side to move.
    TPosition Position;
    // The side of the person at this computer when it is that person's turn: its faint
    // disc shows on the hover and the suggested square, and board pictures with a
    // legal-move mark show its moves. kNone while a computer or the peer is to move.
    TSide LocalToMove = kNone;
    // The square under the mouse that the person to move may play.
    TSquare Hover;
    // A suggested move, framed; an empty suggested square also shows the faint disc.
    TSquare Hint;
    // The square of the last move, and whether it is marked.
    TSquare LastMove;
    TLastMoveMark LastMoveMark = TLastMoveMark::Hidden;
    // The keyboard cursor, framed.
    TSquare Cursor;
    // Each disc's flip animation: whether it runs, its picture and its start delay.
    TDiscFlips Flips;
};
