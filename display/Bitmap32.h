#pragma once
// A 32-bit RGBA bitmap with exact, testable arithmetic: copy, source-over blending with
// an overall opacity (master alpha), scaled copy, and the hue-saturation-lightness model.
#include <cstddef>
#include <cstdint>
#include <vector>

// One pixel: 0xAARRGGBB (straight, not premultiplied alpha). The same layout as
// QImage::Format_ARGB32 on a little-endian machine, so a window can show it directly.
using TColor32 = uint32_t;

constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr uint8_t AlphaOf(TColor32 c) { return uint8_t(c >> 24); }
constexpr uint8_t RedOf(TColor32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenOf(TColor32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(TColor32 c) { return uint8_t(c); }

struct TRect32 {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

enum class TDrawMode { Opaque, Blend };

class TBitmap32 {
public:
    TBitmap32() = default;
    TBitmap32(int w, int h) { SetSize(w, h); }

    // Resizes; the content becomes fully transparent black.
    void SetSize(int w, int h);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    void Clear(TColor32 c = 0);

    TColor32 Pixel(int x, int y) const { return bits_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, TColor32 c) { bits_[static_cast<size_t>(y) * width_ + x] = c; }
    TColor32* Bits() { return bits_.data(); }
    const TColor32* Bits() const { return bits_.data(); }
    TColor32* ScanLine(int y) { return bits_.data() + static_cast<size_t>(y) * width_; }
    const TColor32* ScanLine(int y) const { return bits_.data() + static_cast<size_t>(y) * width_; }

    // How this bitmap is drawn onto another, and its overall opacity 0..255.
    TDrawMode DrawMode = TDrawMode::Opaque;
    uint8_t MasterAlpha = 255;

    // Draws the whole of this bitmap onto dst at (x, y), clipped to dst.
    void DrawTo(TBitmap32& dst, int x, int y) const;
    // Draws the source rectangle src of this bitmap onto dst at (x, y), clipped.
    void DrawTo(TBitmap32& dst, int x, int y, const TRect32& src) const;
    // Copies the rectangle src of this bitmap, scaled to dstRect, replacing pixels.
    void StretchTo(TBitmap32& dst, const TRect32& dstRect, const TRect32& src) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor32> bits_;
};

// Source-over of one pixel with the source alpha multiplied by master alpha (0..255).
TColor32 BlendPixel(TColor32 src, TColor32 dst, uint8_t masterAlpha);

// Hue, saturation and lightness, each 0..1 (the common model).
struct THSL {
    double H = 0, S = 0, L = 0;
};
THSL RGBToHSL(TColor32 c);
TColor32 HSLToRGB(double h, double s, double l);  // fully opaque
