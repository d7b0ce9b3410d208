#pragma once
// The position editor's board: the discs of a start position and a cursor square, played
// with the mouse (a left click turns a square empty -> black -> white -> empty, a right
// click empties it) and with the keyboard (arrows move the cursor; Space turns the
// cursor's square as a click does; X or B puts a black disc, O or W a white one, Delete,
// Backspace or '-' empties it). It tells what was asked for; the page changes the position.
#include <QWidget>

#include "Position.h"

class TEditorBoard : public QWidget {
    Q_OBJECT
public:
    explicit TEditorBoard(QWidget* parent);

    void SetBoard(const TBoard& board);
    const TBoard& Board() const { return board_; }
    TSquare Cursor() const { return cursor_; }
    void SetCursor(TSquare sq);
    // The frame colour of the cursor (the skin's selection colour).
    void SetCursorColor(const QColor& c);

    // What a click or Space puts on a square holding `disc`.
    static TSide Next(TSide disc);

signals:
    // `disc` (none: empty) wanted on `square`.
    void discWanted(TSquare square, TSide disc);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QRectF Area() const;

    TBoard board_;
    TSquare cursor_{3, 3};
    QColor cursorColor_{0x33, 0x99, 0xFF};
};
