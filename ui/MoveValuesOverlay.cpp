/*
 * Keeps its own copy of the values last shown and paints from that; an empty optional means there
 * is nothing to draw. Show and Clear change the copy and the visibility together. Painting asks
 * IsBest about each legal square, so the picture and the public query agree.
 */
#include "MoveValuesOverlay.h"

#include <QPainter>

#include "FlatControls.h"

TMoveValuesOverlay::TMoveValuesOverlay(QWidget* board) : QWidget(board) {
    setObjectName(QStringLiteral("pbMoveValues"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, kBoardPixels, kBoardPixels);
    hide();
}

void TMoveValuesOverlay::Show(const TMoveValues& values) {
    values_ = values;
    show();
    raise();
    update();
}

void TMoveValuesOverlay::Clear() {
    if (!values_ && isHidden()) return;
    values_.reset();
    hide();
}

bool TMoveValuesOverlay::IsBest(TSquare sq) const {
    if (!values_ || !sq.Valid()) return false;
    // Squares count row by row: row 2, column 3 gives 2 * 8 + 3 = 19. Comparing values instead of
    // squares marks all moves that tie for best.
    const int k = sq.Row * 8 + sq.Col, best = values_->BestSquare();
    return values_->Legal(k) && best >= 0 && values_->Value(k) == values_->Value(best);
}

void TMoveValuesOverlay::SetBestColor(const QColor& c) {
    best_ = c;
    update();
}

void TMoveValuesOverlay::paintEvent(QPaintEvent*) {
    if (!values_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const TSquare sq{col, row};
            const int k = row * 8 + col;
            if (!values_->Legal(k)) continue;
            const bool exact = values_->Kind(k) == TValueKind::Exact, best = IsBest(sq);
            const QRectF square(col * kSquareSize, row * kSquareSize, kSquareSize, kSquareSize);
            if (best) {
                // The pen is centred on its path and reaches 1.25 to either side, so the inset of
                // 2.5 keeps the ring 1.25 inside the square's edge.
                p.setPen(QPen(best_, 2.5));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(square.adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
            }
            const QRectF plate(square.center().x() - 15, square.center().y() - 9, 30, 18);
            QColor fill = best ? best_ : QColor(0x24, 0x27, 0x2C);
            fill.setAlpha(exact ? 235 : 165);
            QPen edge(QColor(0xF4, 0xF2, 0xE8, exact ? 200 : 150), 1.0);
            if (!exact) edge.setStyle(Qt::DotLine);
            p.setPen(edge);
            p.setBrush(fill);
            p.drawRoundedRect(plate, 4, 4);
            p.setFont(QuorvelFont(12, exact));
            p.setPen(QColor(0xFF, 0xFF, 0xFF));
            p.drawText(plate, Qt::AlignCenter,
                       QString::fromStdString(ValueText(values_->Value(k))));
        }
}
