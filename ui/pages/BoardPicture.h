#pragma once
// A board drawn small with the painter, for the pages that show a position rather than
// play on it (the new-game page's given start, the position editor): green squares, the
// grid, and a shaded disc on each occupied square.
#include <QRectF>

#include "Position.h"

class QPainter;

// A shaded disc of `side` filling `r`, as the pages draw the players' discs.
void PaintDiscPicture(QPainter& p, const QRectF& r, TSide side);

// The board in `area` (a square), every square alike.
void PaintBoardPicture(QPainter& p, const QRectF& area, const TBoard& board);

// The square of `area` (as PaintBoardPicture divides it) under `point`; none outside.
TSquare SquareAtPoint(const QRectF& area, const QPointF& point);
