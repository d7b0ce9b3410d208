#include "Shape.h"

#include <vector>

namespace {

template <typename RowFn>
QRegion RegionFromRows(int width, int height, RowFn row, QRgb key) {
    std::vector<QRect> rects;
    // Pixels are compared without their top byte, so a key carrying alpha, as qRgb makes, must
    // lose it too or it would never match.
    key &= 0xFFFFFF;
    for (int y = 0; y < height; ++y) {
        const uint32_t* line = row(y);
        int x = 0;
        while (x < width) {
            while (x < width && (line[x] & 0xFFFFFF) == key) ++x;
            const int start = x;
            while (x < width && (line[x] & 0xFFFFFF) != key) ++x;
            // With key pixels at x 0, 1 and 4 of a five-pixel row, the run starts at 2 and is 2
            // wide.
            if (x > start) rects.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    // setRects requires sorted rectangles that neither overlap nor touch sideways; scanning top
    // down and left to right, with a key pixel between runs, ensures that.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

}  // namespace

QRegion RegionFromImage(const QImage& image, QRgb key) {
    if (image.isNull()) return {};
    const QImage img =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
    return RegionFromRows(
        img.width(), img.height(),
        [&img](int y) { return reinterpret_cast<const uint32_t*>(img.constScanLine(y)); }, key);
}

QRegion RegionFromBitmap(const TBitmap32& bitmap, QRgb key) {
    if (bitmap.Empty()) return {};
    return RegionFromRows(
        bitmap.Width(), bitmap.Height(), [&bitmap](int y) { return bitmap.ScanLine(y); }, key);
}

QImage BitmapView(const TBitmap32& bitmap, QImage::Format format) {
    if (bitmap.Empty()) return {};
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * 4, format);
}

QImage ImageFromBitmap(const TBitmap32& bitmap, QImage::Format format) {
    return BitmapView(bitmap, format).copy();
}

QImage KeyedImage(const TBitmap32& bitmap, QRgb key) {
    if (bitmap.Empty()) return {};
    // In a premultiplied format 0 is fully transparent, and with alpha 255 the colour bytes need
    // no scaling.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32_Premultiplied);
    key &= 0xFFFFFF;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint32_t* from = bitmap.ScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x)
            to[x] = (from[x] & 0xFFFFFF) == key ? 0 : (from[x] | 0xFF000000u);
    }
    return image;
}

void ShapeWindow(QWidget& window, const TBitmap32& background) {
    const QRegion region = RegionFromBitmap(background);
    // A window drawn with see-through parts is shown whole where the window system does
    // not cut it to its mask (Wayland: the mask only takes the clicks), and drawing stays
    // inside the mask: what lies outside a new, smaller shape would keep the old skin's
    // pixels. The whole window is drawn anew, clear where the new skin is, first.
    if (window.isVisible() && window.testAttribute(Qt::WA_TranslucentBackground) &&
        window.mask() != region) {
        window.clearMask();
        window.repaint();
    }
    if (region.isEmpty()) window.clearMask();
    else window.setMask(region);
}
