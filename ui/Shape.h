#pragma once
// Window shapes from background pictures: every pixel not of the key colour belongs to
// the window, built from one-pixel-high runs per scanline.
#include <QImage>
#include <QRegion>
#include <QWidget>

#include "Bitmap32.h"
#include "ScaledArt.h"

// Key colour of window backgrounds, previews and glyphs (RGB 255, 0, 255).
constexpr QRgb kMagentaKey = 0xFF00FF;

// The region of all pixels whose RGB is not exactly `key` (alpha ignored). An empty
// picture gives an empty region (the window then stays rectangular).
QRegion RegionFromImage(const QImage& image, QRgb key = kMagentaKey);
QRegion RegionFromBitmap(const TBitmap32& bitmap, QRgb key = kMagentaKey);
// Cuts a window to the shape of its background (no shape when nothing is left).
void ShapeWindow(QWidget& window, const TBitmap32& background);

// A TBitmap32 seen as a QImage without copying: valid while the bitmap is neither
// changed in size nor destroyed (for painting). Format_RGB32 ignores the alpha bytes,
// Format_ARGB32 keeps them.
QImage BitmapView(const TBitmap32& bitmap, QImage::Format format = QImage::Format_RGB32);
// A background to draw: the bitmap with the key colour's pixels fully transparent, so
// that what lies outside a window's shape is never drawn in it (a null image for an
// empty bitmap).
QImage KeyedImage(const TBitmap32& bitmap, QRgb key = kMagentaKey);
// The same as a deep copy (a null image for an empty bitmap).
QImage ImageFromBitmap(const TBitmap32& bitmap, QImage::Format format = QImage::Format_RGB32);

// The background to paint on a screen of device pixel ratio `dpr`, at the screen's pixels
// and with that ratio set (so it covers the window's logical size): at a ratio above 1 the
// picture drawn for the matching scale where the skin has one (scaled smoothly to the
// screen's pixels at 125 % or 150 %), over the scale-1 picture enlarged smoothly, which is
// all a skin with only scale-1 art shows. Key-coloured pixels are transparent. At a ratio
// of 1 it is KeyedImage(base).
QImage ScreenBackground(const TBitmap32& base, const TScaledBackground* scaled, qreal dpr);
