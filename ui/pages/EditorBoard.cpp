/*
 * Paints the position and turns clicks and keys into discWanted signals, leaving board_ as it is.
 * New discs come in through SetBoard, whose update() repaints; until then Next goes on from the
 * old disc. Painting and hit-testing both take their square from Area(), so a click lands on the
 * square seen under it. The mouse and the keys share one cursor, which SetCursor moves and
 * repaints.
 */
#include "EditorBoard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "BoardPicture.h"

TEditorBoard::TEditorBoard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbEditorBoard"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TEditorBoard::SetBoard(const TBoard& board) {
    board_ = board;
    update();
}

// An invalid square is dropped, so cursor_ stays on the board and can index board_ in
// keyPressEvent.
void TEditorBoard::SetCursor(TSquare sq) {
    if (!sq.Valid()) return;
    cursor_ = sq;
    setAccessibleDescription(QString::fromStdString(SquareName(sq)));
    update();
}

void TEditorBoard::SetCursorColor(const QColor& c) {
    cursorColor_ = c;
    update();
}

TSide TEditorBoard::Next(TSide disc) {
    return disc == kNone ? kBlack : disc == kBlack ? kWhite : kNone;
}

// The largest square from the top left corner, half a pixel inside: a widget of 400 x 300 gives a
// side of 299, from 0.5 to 299.5.
QRectF TEditorBoard::Area() const {
    const qreal side = std::min(width(), height()) - 1;
    return QRectF(0.5, 0.5, side, side);
}

void TEditorBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF area = Area();
    PaintBoardPicture(p, area, board_);
    // The cursor square, framed while the board has the keys.
    if (hasFocus()) {
        const qreal cell = area.width() / 8;
        p.setPen(QPen(cursorColor_, 2.0));
        p.setBrush(Qt::NoBrush);
        // The 2-pixel pen is centred on its line, so the inset of 1 keeps the frame within its own
        // cell.
        p.drawRect(
            QRectF(area.left() + cursor_.Col * cell, area.top() + cursor_.Row * cell, cell, cell)
                .adjusted(1, 1, -1, -1));
    }
}

void TEditorBoard::mousePressEvent(QMouseEvent* e) {
    const TSquare sq = SquareAtPoint(Area(), e->position());
    if (!sq.Valid()) return;
    setFocus(Qt::MouseFocusReason);
    SetCursor(sq);
    if (e->button() == Qt::LeftButton) emit discWanted(sq, Next(board_[sq]));
    else if (e->button() == Qt::RightButton) emit discWanted(sq, kNone);
}

void TEditorBoard::keyPressEvent(QKeyEvent* e) {
    // Left to the base class, so that Ctrl+B, for one, puts no disc.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    auto move = [this](int dc, int dr) {
        // Clamped, not wrapped: Right in column 7 stays in column 7.
        SetCursor(TSquare{std::clamp(cursor_.Col + dc, 0, 7), std::clamp(cursor_.Row + dr, 0, 7)});
    };
    switch (e->key()) {
        case Qt::Key_Left:
            move(-1, 0);
            break;
        case Qt::Key_Right:
            move(1, 0);
            break;
        case Qt::Key_Up:
            move(0, -1);
            break;
        case Qt::Key_Down:
            move(0, 1);
            break;
        case Qt::Key_Home:
            SetCursor(TSquare{0, cursor_.Row});
            break;
        case Qt::Key_End:
            SetCursor(TSquare{7, cursor_.Row});
            break;
        case Qt::Key_Space:
            emit discWanted(cursor_, Next(board_[cursor_]));
            break;
        case Qt::Key_X:
        case Qt::Key_B:
            emit discWanted(cursor_, kBlack);
            break;
        case Qt::Key_O:
        case Qt::Key_W:
            emit discWanted(cursor_, kWhite);
            break;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Minus:
            emit discWanted(cursor_, kNone);
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
    }
    e->accept();
}
