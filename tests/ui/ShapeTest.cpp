/*
 * Checks how a window shape is cut from a picture, with pure magenta marking the pixels outside
 * the window. The tests build small pictures in memory, turn them into a region through
 * RegionFromImage, and through RegionFromBitmap after ToBitmap has copied the pixels, then compare
 * the region with the picture. Both routes must give the same shape.
 */
#include <gtest/gtest.h>

#include "Shape.h"

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

// A picture of `w` x `h` with magenta triangles in its four corners.
QImage CornerPicture(int w, int h, int corner) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances to the nearest side edge and the nearest top or bottom edge. With corner
            // 12 the top row is magenta at x 0 to 11, the next row at x 0 to 10. The other pixels
            // have blue 40, so none of them can be magenta by chance.
            const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            img.setPixel(x, y,
                         dx + dy < corner ? kMagenta : qRgb((x * 7) & 255, (y * 3) & 255, 40));
        }
    return img;
}

// The mask drops alpha, so only the colour decides. ASSERT_EQ leaves this helper at the first
// wrong pixel.
void ExpectExactlyNonMagenta(const QImage& img, const QRegion& region) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(region.contains(QPoint(x, y)), (img.pixel(x, y) & 0xFFFFFF) != 0xFF00FF)
                << "pixel " << x << "," << y;
}

TBitmap32 ToBitmap(const QImage& img) {
    TBitmap32 bmp(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) bmp.SetPixel(x, y, img.pixel(x, y));
    return bmp;
}

}  // namespace

TEST(WindowShape, MaskHoldsExactlyTheNonMagentaPixels) {
    const QImage img = CornerPicture(566, 410, 12);
    ExpectExactlyNonMagenta(img, RegionFromImage(img));
    ExpectExactlyNonMagenta(img, RegionFromBitmap(ToBitmap(img)));
}

TEST(WindowShape, NearMagentaStaysAndAlphaIsIgnored) {
    QImage img(4, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, 0xFFFE00FF);  // one step off magenta: part of the window
    img.setPixel(1, 0, 0x00FF00FF);  // magenta with alpha 0: still the key
    img.setPixel(2, 0, 0xFFFF01FF);
    img.setPixel(3, 0, 0xFFFF00FF);
    const QRegion r = RegionFromBitmap(ToBitmap(img));
    EXPECT_TRUE(r.contains(QPoint(0, 0)));
    EXPECT_FALSE(r.contains(QPoint(1, 0)));
    EXPECT_TRUE(r.contains(QPoint(2, 0)));
    EXPECT_FALSE(r.contains(QPoint(3, 0)));
}

TEST(WindowShape, MagentaRowIsCutOutAndPlainPictureIsRectangular) {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    // Two regions cover the same points exactly when their xor is empty.
    EXPECT_TRUE(RegionFromImage(img).xored(QRegion(0, 0, 20, 10)).isEmpty());
    EXPECT_TRUE(RegionFromBitmap(ToBitmap(img)).xored(QRegion(0, 0, 20, 10)).isEmpty())
        << "no magenta: the whole rectangle";
    for (int x = 0; x < 20; ++x) img.setPixel(x, 4, kMagenta);
    const QRegion r = RegionFromImage(img);
    EXPECT_TRUE(r.xored(QRegion(0, 0, 20, 10).subtracted(QRegion(0, 4, 20, 1))).isEmpty());
    // The same from the window's bitmap; the row lies outside the window.
    const QRegion b = RegionFromBitmap(ToBitmap(img));
    EXPECT_TRUE(b.xored(QRegion(0, 0, 20, 10).subtracted(QRegion(0, 4, 20, 1))).isEmpty());
    EXPECT_FALSE(b.contains(QPoint(10, 4)));
}

TEST(WindowShape, EmptyPictureGivesNoShape) {
    EXPECT_TRUE(RegionFromImage(QImage()).isEmpty());
    EXPECT_TRUE(RegionFromBitmap(TBitmap32()).isEmpty());
}
