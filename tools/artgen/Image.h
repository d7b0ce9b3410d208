// A small floating-point RGBA canvas with anti-aliased shape filling, the
// building block of every picture the art generator draws.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color rgb(uint32_t rrggbb, float a = 1.0f);
Color mix(const Color& x, const Color& y, float t);
Color shade(const Color& c, float k);  // k > 0 lightens toward white, k < 0 darkens
Color withAlpha(Color c, float a);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Signed distance of a point to a shape: negative inside, in pixels.
using Sdf = std::function<float(float, float)>;
using Paint = std::function<Color(float, float)>;

Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf roundRect(float x0, float y0, float x1, float y1, float radius);
Sdf polygon(std::vector<std::pair<float, float>> pts);
Sdf segment(float ax, float ay, float bx, float by, float halfWidth);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf offset(Sdf a, float by);       // grows (by > 0) or shrinks the shape
Sdf ring(Sdf a, float halfWidth);  // outline of a shape
Sdf translate(Sdf a, float dx, float dy);

// Numerical gradient of a distance field (outward normal near the edge).
void gradient(const Sdf& s, float x, float y, float& gx, float& gy);

// Premultiplied pixel.
struct Px {
    float r = 0, g = 0, b = 0, a = 0;
};

// An image has a render scale: shapes, paints, blurs and the places of drawn images are
// given in logical pixels, and the image holds `scale` device pixels per logical pixel
// (a picture for a screen at 200 % is the same drawing at scale 2). width() and height()
// and the pixel access at() count device pixels.
class Image {
public:
    Image() = default;
    Image(int w, int h);  // scale 1
    // w x h logical pixels at `scale`: round(w * scale) x round(h * scale) device pixels.
    Image(int w, int h, float scale);
    // An empty image of the same size and scale.
    static Image like(const Image& other);
    // An empty image of w x h device pixels at `scale`.
    static Image ofDevicePixels(int w, int h, float scale);

    int width() const { return w_; }
    int height() const { return h_; }
    float scale() const { return scale_; }
    // The size in logical pixels.
    float logicalWidth() const { return w_ / scale_; }
    float logicalHeight() const { return h_ / scale_; }
    // The logical place of the middle of device pixel i.
    float logical(int i) const { return (i + 0.5f) / scale_; }
    Px& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    const Px& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    Color get(int x, int y) const;  // straight colour of a pixel
    void set(int x, int y, Color c);

    void clear(Color c = {0, 0, 0, 0});
    void blend(int x, int y, Color c, float coverage = 1.0f);  // source-over

    // Fills a shape with a paint, anti-aliased from the distance field.
    void fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Sdf& shape, Color c, float opacity = 1.0f);
    // Fills with an explicit coverage function (0..1), e.g. from a text mask.
    void fillCoverage(const std::function<float(int, int)>& cov, const Paint& paint);

    // Draws src (of the same scale) with its top left corner at logical (dx, dy).
    void draw(const Image& src, int dx, int dy, float opacity = 1.0f);
    void drawScaled(const Image& src, float dx, float dy, float scale, float opacity = 1.0f);
    Image crop(int x, int y, int w, int h) const;
    void blur(float sigma);  // gaussian blur of all channels; sigma in logical pixels
    Image shadowOf(Color c, float sigma, float opacity) const;  // blurred silhouette

    bool savePng(const std::string& path, bool withAlpha = true) const;
    static Image loadPng(const std::string& path);  // empty image on failure

private:
    int w_ = 0, h_ = 0;
    float scale_ = 1.0f;
    std::vector<Px> px_;
};

// Deterministic noise in 0..1.
float hashNoise(int x, int y, int seed);
float valueNoise(float x, float y, int seed);
float fbm(float x, float y, int octaves, int seed);

// Linear gradient paint between two points.
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint radial(float cx, float cy, float r, Color inner, Color outer);
Paint solid(Color c);

// Lighting of a raised shape's inner edge: returns a value in -1..1 that is
// positive on edges facing the light (upper left) within `width` of the edge.
float bevel(const Sdf& shape, float x, float y, float width);

}  // namespace art
