#include "BoardMarks.h"

#include <algorithm>
#include <cmath>

void DrawSquareFrame(TBitmap32& board, TSquare sq, TColor32 color, int scale) {
    if (!sq.Valid() || scale < 1) return;
    const int size = kSquareSize * scale;
    const int x0 = sq.Col * size, y0 = sq.Row * size;
    if (x0 + size > board.Width() || y0 + size > board.Height()) return;
    // A rounded rectangle ring: inset 2, width 2, corner radius 5, edges softened by the
    // distance to the ring's middle line.
    constexpr double kInset = 2.0, kWidth = 2.0, kRadius = 5.0;
    const double lo = kInset + kRadius, hi = kSquareSize - kInset - kRadius;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The middle of the pixel, in pixels of the 344 x 344 board.
            const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
            // Distance from the rounded rectangle's outline (inset + half the width).
            const double dx = std::max({lo - px, 0.0, px - hi});
            const double dy = std::max({lo - py, 0.0, py - hi});
            const double outside = std::sqrt(dx * dx + dy * dy) - kRadius;
            const double d = std::abs(outside + kWidth / 2.0);
            // Softened over one device pixel.
            const double cover = std::clamp((kWidth / 2.0 - d) * scale + 0.5, 0.0, 1.0);
            if (cover <= 0.0) continue;
            const TColor32 c =
                (color & 0x00FFFFFFu) | (TColor32(std::lround(AlphaOf(color) * cover)) << 24);
            board.SetPixel(x0 + x, y0 + y, BlendPixel(c, board.Pixel(x0 + x, y0 + y), 255));
        }
    }
}
