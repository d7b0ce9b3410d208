#pragma once
// The board as a screen reader sees it: a table of 8 x 8 cells, each named by its square,
// what lies there and whether the side to move may play it ("D3, empty, legal move"), in
// the game's language. Qt asks the factory for the board control's interface the first
// time an assistive technology looks at the window; the cells are interfaces without
// objects of their own, made once per board and read afresh on every question.
#include <QString>
#include <functional>

#include "Square.h"

class QWidget;
class TGame;

// `board` is a board control showing `game`; `cursor` gives the keyboard cursor's square
// (invalid while it is hidden), which has the accessible focus. The factory is installed
// with the first board; the board's interfaces end with the control.
void RegisterAccessibleBoard(QWidget* board, const TGame& game, std::function<TSquare()> cursor);

// The board shows `game` now (a replay's game, or the running game again): its cells
// describe that game's position.
void ShowAccessibleBoardGame(QWidget* board, const TGame& game);

// The cell's name as a screen reader reads it.
QString CellAccessibleName(const TGame& game, TSquare square);

// The board's cell `square` has the accessible focus now (the keyboard cursor moved).
void NotifyCellFocus(QWidget* board, TSquare square);
// The name of the board's cell `square` changed (a disc, or whether it is a legal move).
void NotifyCellNameChanged(QWidget* board, TSquare square);
// The latest announcement of the game (GameAnnouncer.h): the description of the cell with
// the accessible focus, which Orca speaks when it changes.
void SetBoardNews(QWidget* board, const QString& text);
