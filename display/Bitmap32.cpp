#include "Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rounded division of 0..255*255 by 255.
inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

// Clips a copy of the source rectangle src (already inside the source) placed at (x, y)
// to a destination of w x h. Returns false when nothing is left.
bool ClipToDest(int w, int h, int& x, int& y, TRect32& src) {
    if (x < 0) {
        src.Left -= x;
        x = 0;
    }
    if (y < 0) {
        src.Top -= y;
        y = 0;
    }
    if (x + src.Width() > w) src.Right = src.Left + (w - x);
    if (y + src.Height() > h) src.Bottom = src.Top + (h - y);
    return src.Width() > 0 && src.Height() > 0;
}

}  // namespace

void TBitmap32::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        w = 0;
        h = 0;
    }
    width_ = w;
    height_ = h;
    bits_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
}

void TBitmap32::Clear(TColor32 c) { std::fill(bits_.begin(), bits_.end(), c); }

void TBitmap32::DrawTo(TBitmap32& dst, int x, int y) const {
    DrawTo(dst, x, y, TRect32{0, 0, width_, height_});
}

void TBitmap32::DrawTo(TBitmap32& dst, int x, int y, const TRect32& srcRect) const {
    // Clip the source rectangle to this bitmap, moving the target point along.
    TRect32 src = srcRect;
    if (src.Left < 0) {
        x -= src.Left;
        src.Left = 0;
    }
    if (src.Top < 0) {
        y -= src.Top;
        src.Top = 0;
    }
    src.Right = std::min(src.Right, width_);
    src.Bottom = std::min(src.Bottom, height_);
    if (src.Width() <= 0 || src.Height() <= 0) return;
    // Clip to the destination.
    if (!ClipToDest(dst.width_, dst.height_, x, y, src)) return;
    const int w = src.Width();
    const bool blend = DrawMode == TDrawMode::Blend;
    if (blend && MasterAlpha == 0) return;
    // Copy rows, or blend them pixel by pixel.
    for (int row = 0; row < src.Height(); ++row) {
        const TColor32* s = ScanLine(src.Top + row) + src.Left;
        TColor32* d = dst.ScanLine(y + row) + x;
        if (!blend) {
            std::memcpy(d, s, static_cast<size_t>(w) * sizeof(TColor32));
        } else {
            for (int i = 0; i < w; ++i) d[i] = BlendPixel(s[i], d[i], MasterAlpha);
        }
    }
}

void TBitmap32::StretchTo(TBitmap32& dst, const TRect32& dstRect, const TRect32& src) const {
    const int dw = dstRect.Width(), dh = dstRect.Height();
    const int sw = src.Width(), sh = src.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || Empty()) return;
    const int x0 = std::max(dstRect.Left, 0), x1 = std::min(dstRect.Right, dst.width_);
    const int y0 = std::max(dstRect.Top, 0), y1 = std::min(dstRect.Bottom, dst.height_);
    if (x0 >= x1 || y0 >= y1) return;
    // Same size: a plain copy of rows.
    if (dw == sw && dh == sh) {
        const int sx = src.Left + (x0 - dstRect.Left), sy = src.Top + (y0 - dstRect.Top);
        if (sx >= 0 && sy >= 0 && sx + (x1 - x0) <= width_ && sy + (y1 - y0) <= height_) {
            for (int y = y0; y < y1; ++y)
                std::memcpy(dst.ScanLine(y) + x0, ScanLine(sy + y - y0) + sx,
                            static_cast<size_t>(x1 - x0) * sizeof(TColor32));
            return;
        }
    }
    // Nearest neighbour: the source pixel under the centre of each target pixel.
    for (int y = y0; y < y1; ++y) {
        const long long sy = src.Top + (2LL * (y - dstRect.Top) + 1) * sh / (2LL * dh);
        if (sy < 0 || sy >= height_) continue;
        const TColor32* s = ScanLine(static_cast<int>(sy));
        TColor32* d = dst.ScanLine(y);
        for (int x = x0; x < x1; ++x) {
            const long long sx = src.Left + (2LL * (x - dstRect.Left) + 1) * sw / (2LL * dw);
            if (sx < 0 || sx >= width_) continue;
            d[x] = s[sx];
        }
    }
}

TColor32 BlendPixel(TColor32 src, TColor32 dst, uint8_t masterAlpha) {
    // Straight alpha: sa = source alpha x master alpha; result alpha = sa + da(1 - sa);
    // result colour = (sc sa + dc da (1 - sa)) / result alpha.
    const uint32_t sa = Div255(uint32_t(AlphaOf(src)) * masterAlpha);
    if (sa == 0) return dst;
    if (sa == 255) return src | 0xFF000000u;
    const uint32_t da = AlphaOf(dst);
    const uint32_t ws = sa * 255;         // source weight, scaled by 255^2
    const uint32_t wd = da * (255 - sa);  // destination weight, scaled by 255^2
    const uint32_t wa = ws + wd;          // result alpha, scaled by 255^2
    auto mix = [&](uint32_t s, uint32_t d) { return (s * ws + d * wd + wa / 2) / wa; };
    return Color32(uint8_t(mix(RedOf(src), RedOf(dst))), uint8_t(mix(GreenOf(src), GreenOf(dst))),
                   uint8_t(mix(BlueOf(src), BlueOf(dst))), uint8_t((wa + 127) / 255));
}

THSL RGBToHSL(TColor32 c) {
    const double r = RedOf(c) / 255.0, g = GreenOf(c) / 255.0, b = BlueOf(c) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    THSL out;
    out.L = (mx + mn) / 2;
    if (mx == mn) return out;  // grey: no hue, no saturation
    const double d = mx - mn;
    out.S = out.L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h;
    if (r == mx) h = (g - b) / d;
    else if (g == mx) h = 2 + (b - r) / d;
    else h = 4 + (r - g) / d;
    h /= 6;
    if (h < 0) h += 1;
    out.H = h;
    return out;
}

namespace {

double HueToChannel(double m1, double m2, double h) {
    h -= std::floor(h);  // into 0..1
    if (6 * h < 1) return m1 + (m2 - m1) * 6 * h;
    if (2 * h < 1) return m2;
    if (3 * h < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
    return m1;
}

uint8_t ToByte(double v) {
    const long r = std::lround(v * 255);
    return uint8_t(std::clamp(r, 0L, 255L));
}

}  // namespace

TColor32 HSLToRGB(double h, double s, double l) {
    if (s == 0) {
        const uint8_t v = ToByte(l);
        return Color32(v, v, v);
    }
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return Color32(ToByte(HueToChannel(m1, m2, h + 1.0 / 3)), ToByte(HueToChannel(m1, m2, h)),
                   ToByte(HueToChannel(m1, m2, h - 1.0 / 3)));
}
