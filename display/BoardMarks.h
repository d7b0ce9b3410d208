#pragma once
// Marks drawn over a square of the board after the squares themselves: the frame of the
// keyboard cursor and of a suggested move. A frame is a rounded ring two pixels wide just
// inside the square, blended over whatever the square shows.
#include "Bitmap32.h"
#include "GameTypes.h"

// Frame colours: the keyboard cursor light and half see-through, the suggestion amber
// like the last-move mark.
constexpr TColor32 kCursorFrame = Color32(0xF4, 0xF2, 0xE8, 0xC8);
constexpr TColor32 kHintFrame = Color32(0xFF, 0xB0, 0x20, 0xF0);

// Draws the frame of square `sq` into a 344 x 344 board picture, or into one `scale` times
// that size with every length times `scale`; nothing for an invalid square.
void DrawSquareFrame(TBitmap32& board, TSquare sq, TColor32 color, int scale = 1);
