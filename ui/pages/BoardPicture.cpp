/*
 * Draws a small board with its discs and turns a point back into a square, both by the same
 * division of the area into eight, so that a click meets the square drawn there.
 */
#include "BoardPicture.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace {

const QColor kFelt(0x2E, 0x7D, 0x4F);
const QColor kGrid(0x1B, 0x4D, 0x30);

}  // namespace

// Leaves its brush and pen set on the painter; PaintBoardPicture undoes that with save and
// restore.
void PaintDiscPicture(QPainter& p, const QRectF& r, TSide side) {
    // The gradient's centre lies up and left of the middle, so the disc looks lit from there.
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.75);
    if (side == kBlack) {
        g.setColorAt(0, QColor(0x6A, 0x6A, 0x6A));
        g.setColorAt(1, QColor(0x10, 0x10, 0x10));
    } else {
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        g.setColorAt(1, QColor(0xC8, 0xC4, 0xB4));
    }
    p.setBrush(g);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.drawEllipse(r);
}

void PaintBoardPicture(QPainter& p, const QRectF& area, const TBoard& board) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, kFelt);
    const qreal cell = area.width() / 8;
    p.setPen(QPen(kGrid, 1.0));
    for (int i = 0; i <= 8; ++i) {
        p.drawLine(QPointF(area.left() + i * cell, area.top()),
                   QPointF(area.left() + i * cell, area.bottom()));
        p.drawLine(QPointF(area.left(), area.top() + i * cell),
                   QPointF(area.right(), area.top() + i * cell));
    }
    for (const TSquare& sq : kAllSquares) {
        if (board[sq] == kNone) continue;
        const QRectF square(area.left() + sq.Col * cell, area.top() + sq.Row * cell, cell, cell);
        // A 20-pixel cell leaves 2.4 pixels free on each side of the disc.
        const qreal inset = cell * 0.12;
        PaintDiscPicture(p, square.adjusted(inset, inset, -inset, -inset), board[sq]);
    }
    p.restore();
}

TSquare SquareAtPoint(const QRectF& area, const QPointF& point) {
    if (!area.contains(point) || area.width() <= 0) return TSquare{};
    const qreal cell = area.width() / 8;
    const TSquare sq{int(std::floor((point.x() - area.left()) / cell)),
                     int(std::floor((point.y() - area.top()) / cell))};
    // The area includes its far edge, where the division gives 8: x = 160 in a width of 160.
    return sq.Valid() ? sq : TSquare{};
}
