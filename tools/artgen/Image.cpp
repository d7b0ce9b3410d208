/*
 * Shapes are built here as closures that return a signed distance, paints as closures that return
 * a colour, and an image combines the two pixel by pixel into a premultiplied float buffer. The
 * shape combinators wrap other distance functions, so a compound outline costs one nested call
 * chain per pixel and is evaluated only when something is filled. Filling turns distance into
 * coverage and passes it to the blending step, which shares one source-over helper with image
 * drawing. Straight colours are premultiplied on the way in and divided by alpha on the way out.
 * Blur, resampling and shadows work directly on the premultiplied values. PNG reading and writing
 * convert between this buffer and 8-bit straight colour.
 */
#include "Image.h"

#include <png.h>
#include <algorithm>
#include <cstdio>

namespace art {

// Takes the colour as 0xRRGGBB and ignores bits above the low 24; alpha comes only from `a`. For
// example 0x3fa9f5 gives 63/255, 169/255, 245/255.
Color rgb(uint32_t v, float a) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

// `t` is not clamped here, so a value outside 0..1 extrapolates; callers clamp it first.
Color mix(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// The white or black target carries the colour's own alpha, so shading never changes opacity. A
// `k` of -0.32 moves the colour 32 % of the way to black, and amounts beyond 1 stop at pure white
// or black.
Color shade(const Color& c, float k) {
    if (k >= 0) return mix(c, Color{1, 1, 1, c.a}, std::min(k, 1.0f));
    return mix(c, Color{0, 0, 0, c.a}, std::min(-k, 1.0f));
}

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// ---- distance fields -------------------------------------------------------

Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf ellipse(float cx, float cy, float rx, float ry) {
    // Good approximation near the edge: scale distance by the local gradient.
    return [=](float x, float y) {
        float px = (x - cx) / rx, py = (y - cy) / ry;
        // `k0` is 1 on the outline, below 1 inside. With both radii 10 and a point 5 from the
        // centre, k0 = 0.5 and k1 = 0.05, giving 0.5 * -0.5 / 0.05 = -5, the exact circle
        // distance.
        float k0 = std::hypot(px, py);
        float k1 = std::hypot(px / rx, py / ry);
        // At the centre the gradient vanishes and the formula would divide by zero; the nearest
        // edge there is one smaller radius away.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    };
}

// Measures against the rectangle shrunk by `rad`, then takes `rad` off again, which rounds the
// corners. For (0, 0, 20, 20) with radius 4, the point (20, 10) has qx = 4 and qy = -6, so the
// result is 4 + 0 - 4 = 0, on the edge. The centre has -6 for both and gives 0 - 6 - 4 = -10.
Sdf roundRect(float x0, float y0, float x1, float y1, float rad) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hx + rad;
        float qy = std::fabs(y - cy) - hy + rad;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - rad;
    };
}

Sdf polygon(std::vector<std::pair<float, float>> v) {
    return [v](float x, float y) {
        // `d` holds the smallest squared distance to an edge, so the root is taken once at the
        // end; `s` holds the sign and starts as outside.
        float d = 1e9f, s = 1.0f;
        size_t n = v.size();
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
            float wx = x - v[i].first, wy = y - v[i].second;
            // Clamping keeps the nearest point on the edge itself instead of on its endless line.
            float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // Counts the edges crossed by a horizontal ray from the point; an odd number means
            // inside. One end is compared with >= and the other with <, so a vertex at exactly the
            // height of the point is not counted for both of its edges. Testing all true or all
            // false handles edges going up and down, so either winding order works.
            bool c1 = y >= v[i].second, c2 = y<v[j].second, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf segment(float ax, float ay, float bx, float by, float hw) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
        // The small term keeps a zero-length segment from dividing by zero; it becomes a round dot
        // of radius `hw`.
        float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey + 1e-9f), 0.0f, 1.0f);
        return std::hypot(px - ex * t, py - ey * t) - hw;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Negating `b` swaps its inside and outside, so the result is the overlap of `a` with everything
// outside `b`.
Sdf subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf offset(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}
// The band lies on both sides of the edge, so the line is 2 * `hw` wide.
Sdf ring(Sdf a, float hw) {
    return [=](float x, float y) { return std::fabs(a(x, y)) - hw; };
}
// The shape moves by (dx, dy) because the sample point moves the opposite way.
Sdf translate(Sdf a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}

// Central differences over a small step. The division by the step is left out since the result is
// normalised anyway. Where the field is flat, the near-zero vector is returned as it is.
void gradient(const Sdf& s, float x, float y, float& gx, float& gy) {
    const float e = 0.35f;
    gx = s(x + e, y) - s(x - e, y);
    gy = s(x, y + e) - s(x, y - e);
    float l = std::hypot(gx, gy);
    if (l > 1e-6f) {
        gx /= l;
        gy /= l;
    }
}

// Zero outside the shape and deeper than `width`. In between, the strength falls off with the
// square of the depth. On a left edge the gradient is (-1, 0), so the result is 0.7071 at the edge
// and 0.7071 * 0.25 = 0.18 at half the width; a right edge gives the same values negative.
float bevel(const Sdf& shape, float x, float y, float width) {
    float d = shape(x, y);
    if (d > 0 || d < -width) return 0;
    float gx, gy;
    gradient(shape, x, y, gx, gy);
    // Light from the upper left: an edge whose outward normal points there is lit.
    float facing = -(gx * -0.7071f + gy * -0.7071f);
    float w = 1.0f - (-d / width);
    return -facing * w * w;
}

// ---- image -------------------------------------------------------------------

Image::Image(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

// Each side is rounded on its own: 566 x 410 at scale 1.5 becomes 849 x 615 device pixels.
Image::Image(int w, int h, float scale)
    : Image(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale))) {
    scale_ = scale;
}

// Copies the device size instead of recomputing it from the logical size, so no rounding can make
// the two images differ.
Image Image::like(const Image& other) { return ofDevicePixels(other.w_, other.h_, other.scale_); }

Image Image::ofDevicePixels(int w, int h, float scale) {
    Image img(w, h);
    img.scale_ = scale;
    return img;
}

// Undoes the premultiplication. A fully transparent pixel has no colour left to recover and reads
// as zero in all channels.
Color Image::get(int x, int y) const {
    const Px& p = at(x, y);
    if (p.a <= 0) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Replaces the pixel, alpha included, without blending. Coordinates are not checked, so they must
// lie inside the image.
void Image::set(int x, int y, Color c) { at(x, y) = {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

void Image::clear(Color c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) set(x, y, c);
}

namespace {

// Source-over of a premultiplied pixel onto another.
void over(Px& d, const Px& s) {
    d.r = s.r + d.r * (1 - s.a);
    d.g = s.g + d.g * (1 - s.a);
    d.b = s.b + d.b * (1 - s.a);
    d.a = s.a + d.a * (1 - s.a);
}

}  // namespace

// Pixels outside the image are dropped, so callers may run over the border. Coverage acts as a
// factor on alpha.
void Image::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    over(at(x, y), {c.r * a, c.g * a, c.b * a, a});
}

// A pixel whose middle lies on the edge gets coverage 0.5, and one half a device pixel outside
// gets 0. At scale 2 that is 0.25 logical pixels. The paint is asked only for covered pixels and
// in logical coordinates, so a texture keeps its place and size at any scale.
void Image::fill(const Sdf& shape, const Paint& paint, float opacity) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float fx = logical(x), fy = logical(y);
            // The distance in device pixels decides the coverage: edges stay one device
            // pixel soft at every scale.
            float cov = clamp01(0.5f - shape(fx, fy) * scale_);
            if (cov <= 0) continue;
            blend(x, y, paint(fx, fy), cov * opacity);
        }
}

void Image::fill(const Sdf& shape, Color c, float opacity) { fill(shape, solid(c), opacity); }

// `cov` is called with device pixel indices while the paint receives logical coordinates.
void Image::fillCoverage(const std::function<float(int, int)>& cov, const Paint& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float c = cov(x, y);
            if (c > 0) blend(x, y, paint(logical(x), logical(y)), c);
        }
}

// Only the position is multiplied by the scale; the source pixels are copied one to one, and those
// falling outside are skipped.
void Image::draw(const Image& src, int ldx, int ldy, float opacity) {
    const int dx = static_cast<int>(std::lround(ldx * scale_)),
              dy = static_cast<int>(std::lround(ldy * scale_));
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const Px& s = src.at(x, y);
            float a = s.a * opacity;
            if (a <= 0) continue;
            // The source is premultiplied already, so opacity has to scale the colour channels
            // along with alpha.
            over(at(tx, ty), {s.r * opacity, s.g * opacity, s.b * opacity, a});
        }
}

void Image::drawScaled(const Image& src, float dx, float dy, float scale, float opacity) {
    // Box-filtered resampling: good for the downscaling the generator needs.
    int tw = static_cast<int>(std::ceil(src.w_ * scale)),
        th = static_cast<int>(std::ceil(src.h_ * scale));
    Image tmp(tw, th);
    float inv = 1.0f / scale;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            // The target pixel's footprint in the source. At scale 0.4, pixel 1 covers 2.5 to 5:
            // half of source pixel 2 and all of 3 and 4.
            float sx0 = x * inv, sx1 = (x + 1) * inv, sy0 = y * inv, sy1 = (y + 1) * inv;
            Px acc;
            float wsum = 0;
            for (int sy = static_cast<int>(sy0); sy < std::ceil(sy1) && sy < src.h_; ++sy)
                for (int sx = static_cast<int>(sx0); sx < std::ceil(sx1) && sx < src.w_; ++sx) {
                    float wx = std::min<float>(sx + 1, sx1) - std::max<float>(sx, sx0);
                    float wy = std::min<float>(sy + 1, sy1) - std::max<float>(sy, sy0);
                    float wgt = std::max(0.0f, wx) * std::max(0.0f, wy);
                    const Px& p = src.at(sx, sy);
                    acc.r += p.r * wgt;
                    acc.g += p.g * wgt;
                    acc.b += p.b * wgt;
                    acc.a += p.a * wgt;
                    wsum += wgt;
                }
            // Dividing by the weight actually gathered keeps the last column and row at full
            // strength where rounding up the size makes their footprint reach past the source.
            if (wsum > 0) tmp.at(x, y) = {acc.r / wsum, acc.g / wsum, acc.b / wsum, acc.a / wsum};
        }
    draw(tmp, static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)), opacity);
}

// The rectangle is in device pixels and may extend past the image; the part outside stays
// transparent.
Image Image::crop(int x0, int y0, int w, int h) const {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x + x0 >= 0 && y + y0 >= 0 && x + x0 < w_ && y + y0 < h_)
                out.at(x, y) = at(x + x0, y + y0);
    return out;
}

void Image::blur(float logicalSigma) {
    const float sigma = logicalSigma * scale_;
    if (sigma <= 0.05f) return;
    // Three sigmas hold nearly the whole bell curve: a sigma of 2 device pixels gives a radius of
    // 6 and 13 weights, normalised below to sum to 1.
    int r = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> k(2 * r + 1);
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-0.5f * i * i / (sigma * sigma));
    for (float& v : k) v /= sum;
    std::vector<Px> tmp(px_.size());
    // A Gaussian separates, so a horizontal and then a vertical pass equal the full 2D blur at far
    // lower cost. Each pass reads `px_`, writes `tmp` and swaps them, which leaves the finished
    // result in `px_`.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Px acc;
                for (int i = -r; i <= r; ++i) {
                    int sx = pass == 0 ? x + i : x, sy = pass == 0 ? y : y + i;
                    // Neighbours outside count as transparent because the weights are not
                    // renormalised, so content touching the border fades there.
                    if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
                    const Px& p = at(sx, sy);
                    float kv = k[i + r];
                    acc.r += p.r * kv;
                    acc.g += p.g * kv;
                    acc.b += p.b * kv;
                    acc.a += p.a * kv;
                }
                tmp[static_cast<size_t>(y) * w_ + x] = acc;
            }
        px_.swap(tmp);
    }
}

// Only the alpha of this image matters; its colours are replaced by `c`. The result has the same
// size, so a shadow needs free margin around the drawing or it is cut off at the border.
Image Image::shadowOf(Color c, float sigma, float opacity) const {
    Image s = like(*this);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float a = at(x, y).a * opacity * c.a;
            s.at(x, y) = {c.r * a, c.g * a, c.b * a, a};
        }
    s.blur(sigma);
    return s;
}

bool Image::savePng(const std::string& path, bool withAlpha) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so a failure in the calls below ends
    // here with both structures freed and the file closed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w_, h_, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    int ch = withAlpha ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(w_) * ch);
    auto q = [](float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); };
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            Color c = get(x, y);
            unsigned char* o = &row[static_cast<size_t>(x) * ch];
            if (withAlpha) {
                o[0] = q(c.r);
                o[1] = q(c.g);
                o[2] = q(c.b);
                o[3] = q(c.a);
                // Alpha this small rounds to zero, though the divided-out colour may not; clearing
                // it gives invisible pixels one uniform value.
                if (o[3] == 0) o[0] = o[1] = o[2] = 0;
            } else {
                // Opaque pictures: whatever alpha is left is composed over black.
                o[0] = q(c.r * c.a);
                o[1] = q(c.g * c.a);
                o[2] = q(c.b * c.a);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error that shows up only now still makes the save
    // fail.
    return std::fclose(f) == 0;
}

Image Image::loadPng(const std::string& path) {
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) return {};
    // The format must be set before the buffer is sized, as the size depends on it. libpng then
    // converts whatever the file holds to four 8-bit channels.
    pi.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, buf.data(), 0, nullptr)) return {};
    Image img(static_cast<int>(pi.width), static_cast<int>(pi.height));
    for (int y = 0; y < img.h_; ++y)
        for (int x = 0; x < img.w_; ++x) {
            const unsigned char* p = &buf[(static_cast<size_t>(y) * img.w_ + x) * 4];
            // The file holds straight colour; set() premultiplies it.
            img.set(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    return img;
}

// ---- noise and paints --------------------------------------------------------

float hashNoise(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Only 24 bits are kept because a float represents those exactly.
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

float valueNoise(float x, float y, int seed) {
    // Rounding down instead of toward zero keeps the cells even across the origin: -0.25 falls in
    // cell -1 at fraction 0.75.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // The smoothed fractions have zero slope at the cell borders, which hides the grid that plain
    // bilinear blending would show.
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    float a = hashNoise(xi, yi, seed), b = hashNoise(xi + 1, yi, seed);
    float c = hashNoise(xi, yi + 1, seed), d = hashNoise(xi + 1, yi + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

// Adds octaves of halving strength and roughly doubling frequency, each with its own seed.
// Dividing by the summed strengths, 0.875 for three octaves, keeps the result in 0..1. At least
// one octave is required.
float fbm(float x, float y, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 131);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    float dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        // Projects the point onto the line between the two ends; beyond them the end colours
        // continue. From y = 14 to y = 368, a point at y = 191 gives 177 * 354 / 354² = 0.5. The
        // ends must differ, since their squared distance is the divisor.
        float t = clamp01(((x - x0) * dx + (y - y0) * dy) / l2);
        return mix(c0, c1, t);
    };
}

// Past `r` the outer colour continues unchanged.
Paint radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) {
        return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / r));
    };
}

Paint solid(Color c) {
    return [=](float, float) { return c; };
}

}  // namespace art
