#include "BoardMarks.h"

#include <algorithm>
#include <cmath>

void DrawSquareFrame(TBitmap32& board, TSquare sq, TColor32 color) {
    if (!sq.Valid()) return;
    const int x0 = sq.Col * kSquareSize, y0 = sq.Row * kSquareSize;
    if (x0 + kSquareSize > board.Width() || y0 + kSquareSize > board.Height()) return;
    // A rounded rectangle ring: inset 2, width 2, corner radius 5, edges softened by the
    // distance to the ring's middle line.
    constexpr double kInset = 2.0, kWidth = 2.0, kRadius = 5.0;
    const double lo = kInset + kRadius, hi = kSquareSize - kInset - kRadius;
    for (int y = 0; y < kSquareSize; ++y) {
        for (int x = 0; x < kSquareSize; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Distance from the rounded rectangle's outline (inset + half the width).
            const double dx = std::max({lo - px, 0.0, px - hi});
            const double dy = std::max({lo - py, 0.0, py - hi});
            const double outside = std::sqrt(dx * dx + dy * dy) - kRadius;
            const double d = std::abs(outside + kWidth / 2.0);
            const double cover = std::clamp(kWidth / 2.0 + 0.5 - d, 0.0, 1.0);
            if (cover <= 0.0) continue;
            const TColor32 c =
                (color & 0x00FFFFFFu) | (TColor32(std::lround(AlphaOf(color) * cover)) << 24);
            board.SetPixel(x0 + x, y0 + y, BlendPixel(c, board.Pixel(x0 + x, y0 + y), 255));
        }
    }
}
