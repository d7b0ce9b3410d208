/*
 * Paints the name plate in layers, each over the last: shadow, two-tone surface, rim light and
 * edge. The surface is computed pixel by pixel once and kept as an image, which later paints reuse
 * as a brush. The same rectangle gives the plate's place and the area to repaint, so moving it
 * moves both.
 */
#include "NamePlate.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

const QRectF kNamePlate(383.5, 102.5, 164.0, 21.0);
constexpr qreal kNamePlateRadius = 6.0;

float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

QColor MixColor(const QColor& a, const QColor& b, float t) {
    auto m = [t](int u, int v) { return int(std::lround(u + (v - u) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// The plate's surface: each half a soft vertical gradient, the halves blended over the gap
// between the labels (x 461..465 in the window).
const QImage& NamePlateSurface() {
    static const QImage surface = [] {
        const int w = int(std::ceil(kNamePlate.width())) + 1,
                  h = int(std::ceil(kNamePlate.height())) + 1;
        QImage img(w, h, QImage::Format_RGB32);
        const QColor lightTop(0xfb, 0xfa, 0xf4), lightBottom(0xd6, 0xd3, 0xc6);
        const QColor darkTop(0x3e, 0x41, 0x47), darkBottom(0x17, 0x18, 0x1b);
        // The middle of the blend, in image coordinates: 463 - 383.5 = 79.5. Pixel 73 (centre
        // 73.5) is still fully light, pixel 79 an even mix, and pixel 85 (centre 85.5) fully dark.
        const float mid = float(463 - kNamePlate.left());
        for (int y = 0; y < h; ++y) {
            const float ty = float(y) / float(h - 1);
            const QColor light = MixColor(lightTop, lightBottom, ty);
            const QColor dark = MixColor(darkTop, darkBottom, ty);
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] =
                    MixColor(light, dark, SmoothStep(mid - 6, mid + 6, float(x) + 0.5f)).rgb();
        }
        return img;
    }();
    return surface;
}

}  // namespace

void PaintNamePlate(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(kNamePlate, kNamePlateRadius, kNamePlateRadius);
    // A soft shadow below and to the right, then the surface.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(plate.translated(0.8, 1.2));
    QBrush surface(NamePlateSurface());
    // A texture brush starts at the painter's origin and repeats; the shift puts the image's
    // corner on the plate's.
    surface.setTransform(QTransform::fromTranslate(kNamePlate.left(), kNamePlate.top()));
    p.setBrush(surface);
    p.drawPath(plate);
    // Raised: a lit top rim and a shaded bottom rim inside the edge.
    p.setClipPath(plate);
    QLinearGradient rim(0, kNamePlate.top(), 0, kNamePlate.bottom());
    rim.setColorAt(0.0, QColor(255, 255, 255, 110));
    rim.setColorAt(0.16, QColor(255, 255, 255, 0));
    rim.setColorAt(0.80, QColor(0, 0, 0, 0));
    rim.setColorAt(1.0, QColor(0, 0, 0, 70));
    p.setBrush(rim);
    p.drawPath(plate);
    // The edge line is centred on the outline, so the clip would cut off its outer half.
    p.setClipping(false);
    // The thin dark edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
    p.drawRoundedRect(kNamePlate, kNamePlateRadius, kNamePlateRadius);
    p.restore();
}

// The aligned rectangle is 383, 102 with size 165 x 22; the margins make it 381, 100 with 170 x
// 27, which takes in the edge line and the shadow's offset.
QRect NamePlateArea() { return kNamePlate.toAlignedRect().adjusted(-2, -2, 3, 3); }
