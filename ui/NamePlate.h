#pragma once
// The plate behind the two player names on the game page: light under black's dark name,
// dark under white's light name, blending between the labels, raised, with a thin edge.
#include <QPainter>
#include <QRect>

// The window's area the plate covers, its soft shadow included (to repaint it).
QRect NamePlateArea();
// Paints the plate at its place in the game window.
void PaintNamePlate(QPainter& p);
