// Build step: draws the flag pictures of the language list as 24-bit Windows bitmaps.
// A flag is 20 x 12 pixels inside a one-pixel grey frame (22 x 14 in all). The list draws
// the picture with its bottom-left pixel's colour as transparent, so the four corner
// pixels are magenta, the transparent key colour: only they vanish, and the frame
// reads as slightly rounded.
//
//   flag_bmp polish  <out.bmp> [SCALE]   white over red
//   flag_bmp english <out.bmp>   the Union Flag, anti-aliased
//   flag_bmp german|french|spanish|italian|brazilian|russian|ukrainian|czech|japanese|
//            chinese <out.bmp>   the national flags, each as its law draws it, on the
//            same 5:3 field (Spain's arms and Brazil's stars and motto are too small for
//            20 x 12 pixels and left out)
// SCALE 2 or 3 draws the same flag for a screen at 200 % or 300 %: every pixel above is
// SCALE x SCALE pixels (the frame, the corners) and the field is sampled that much finer.
// The game shows it from "NAME@2x.bmp" beside "NAME.bmp"; a copy that takes the flag of
// "NAME.qlg" from "NAME.bmp" never looks at it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

constexpr int kInnerW = 20, kInnerH = 12;
constexpr int kW = kInnerW + 2, kH = kInnerH + 2;
constexpr Rgb kFrame{96, 96, 96};
constexpr Rgb kMagenta{255, 0, 255};

// Colour of a point (u, v) of the flag, u in [0, 1) from the hoist, v in [0, 1) from the top.
using Flag = std::function<Rgb(double u, double v)>;

Rgb Polish(double, double v) { return v < 0.5 ? Rgb{255, 255, 255} : Rgb{220, 20, 60}; }

// The Union Flag in the 3:5 proportion, laid out on 50 x 30 units: the blue field,
// the white saltire (6 units) with the red saltire (2 units) counterchanged so that the
// broad white lies uppermost at the hoist, then the white cross (10) and red cross (6).
Rgb Union(double u, double v) {
    constexpr Rgb blue{1, 33, 105}, white{255, 255, 255}, red{200, 16, 46};
    const double W = 50, H = 30;
    const double x = u * W, y = v * H;
    const double cx = x - W / 2, cy = y - H / 2;
    if (std::fabs(cx) < 3 || std::fabs(cy) < 3) return red;
    if (std::fabs(cx) < 5 || std::fabs(cy) < 5) return white;
    // Signed distances (in units) from the two diagonals through the centre.
    const double len = std::hypot(W, H);
    const double d1 =
        (cx * H - cy * W) / len;  // diagonal top-left to bottom-right; > 0 above-right
    const double d2 =
        (cx * H + cy * W) / len;  // diagonal bottom-left to top-right; > 0 below-right
    // Each arm's red band lies on the anticlockwise side of the arm's centre line.
    auto onArm = [&](double d, bool redPositive) {
        if (std::fabs(d) >= 3) return Rgb{-1, 0, 0};
        const bool redSide = redPositive ? (d >= 0 && d < 2) : (d <= 0 && d > -2);
        return redSide ? red : white;
    };
    // Arms: top-left and bottom-right run along d1 = 0; top-right and bottom-left along d2 = 0.
    // Top-left arm: red below the line (d1 < 0). Bottom-right arm: red above it (d1 > 0).
    // Top-right arm: red above the line (d2 < 0). Bottom-left arm: red below it (d2 > 0).
    if (std::fabs(d1) < 3) {
        const bool hoistSide = cx < 0;
        const Rgb c = onArm(d1, !hoistSide);
        if (c.r >= 0) return c;
    }
    if (std::fabs(d2) < 3) {
        const bool hoistSide = cx < 0;
        const Rgb c = onArm(d2, hoistSide);
        if (c.r >= 0) return c;
    }
    return blue;
}

// Bands along t (from the top, or from the hoist), each with its relative size.
Rgb Bands(double t, std::initializer_list<std::pair<double, Rgb>> bands) {
    double total = 0;
    for (const auto& b : bands) total += b.first;
    double edge = 0;
    for (const auto& b : bands) {
        edge += b.first / total;
        if (t < edge) return b.second;
    }
    return std::prev(bands.end())->second;
}

Rgb German(double, double v) {
    return Bands(v, {{1, {0, 0, 0}}, {1, {221, 0, 0}}, {1, {255, 206, 0}}});
}
Rgb French(double u, double) {
    return Bands(u, {{1, {0, 85, 164}}, {1, {255, 255, 255}}, {1, {239, 65, 53}}});
}
Rgb Spanish(double, double v) {
    return Bands(v, {{1, {170, 21, 27}}, {2, {241, 191, 0}}, {1, {170, 21, 27}}});
}
Rgb Italian(double u, double) {
    return Bands(u, {{1, {0, 146, 70}}, {1, {255, 255, 255}}, {1, {206, 43, 55}}});
}
Rgb Russian(double, double v) {
    return Bands(v, {{1, {255, 255, 255}}, {1, {0, 57, 166}}, {1, {213, 43, 30}}});
}
Rgb Ukrainian(double, double v) { return Bands(v, {{1, {0, 87, 183}}, {1, {255, 215, 0}}}); }

// White over red with a blue wedge from the hoist reaching half the length.
Rgb Czech(double u, double v) {
    if (u < 0.5 * (1 - std::fabs(2 * v - 1))) return {17, 69, 126};
    return v < 0.5 ? Rgb{255, 255, 255} : Rgb{215, 20, 26};
}

// A red disc of three fifths of the height in the centre of white; Japan's flag is 3:2,
// the field here 5:3, so the disc keeps its size against the height.
Rgb Japanese(double u, double v) {
    const double x = (u - 0.5) * 5.0 / 3.0, y = v - 0.5;
    return std::hypot(x, y) < 0.3 ? Rgb{188, 0, 45} : Rgb{255, 255, 255};
}

// A five-pointed star with its centre (cx, cy), outer radius r and first point turned
// by `turn` radians from straight up; coordinates in the same units.
bool InStar(double x, double y, double cx, double cy, double r, double turn) {
    constexpr double kPi = 3.14159265358979323846;
    const double inner = r * std::sin(kPi / 10) / std::sin(7 * kPi / 10);
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const double a = turn + i * kPi / 5;
        const double rr = i % 2 == 0 ? r : inner;
        px[i] = cx + rr * std::sin(a);
        py[i] = cy - rr * std::cos(a);
    }
    bool in = false;  // even-odd rule over the outline
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            in = !in;
    return in;
}

// On a 30 x 20 grid: the large star at (5, 5), radius 3; the four small ones, radius 1,
// each with a point towards the large star's centre.
Rgb Chinese(double u, double v) {
    const double x = u * 30, y = v * 20;
    constexpr Rgb yellow{255, 222, 0}, red{238, 28, 37};
    if (InStar(x, y, 5, 5, 3, 0)) return yellow;
    const double small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (const auto& c : small) {
        const double turn = std::atan2(5 - c[0], -(5 - c[1]));
        if (InStar(x, y, c[0], c[1], 1, turn)) return yellow;
    }
    return red;
}

// Green with a yellow rhombus and a blue globe; the globe's white band and stars are
// below one pixel here.
Rgb Brazilian(double u, double v) {
    const double x = u * 20, y = v * 14;  // the flag's own 20 x 14 modules, squeezed to 5:3
    if (std::hypot((x - 10) * 0.9, y - 7) < 3.5) return {0, 39, 118};
    if (std::fabs(x - 10) / 8.3 + std::fabs(y - 7) / 5.3 < 1) return {255, 223, 0};
    return {0, 156, 59};
}

bool WriteBmp(const std::string& path, const std::vector<Rgb>& px, int w, int h) {
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(rowBytes * h);
    std::vector<uint8_t> f;
    auto u16 = [&](uint32_t v) {
        f.push_back(v & 0xFF);
        f.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    f.push_back('B');
    f.push_back('M');
    u32(14 + 40 + imageSize);
    u32(0);
    u32(14 + 40);
    u32(40);
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(h));
    u16(1);
    u16(24);
    u32(0);
    u32(imageSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int row = h - 1; row >= 0; --row) {  // bottom-up
        for (int x = 0; x < w; ++x) {
            const Rgb& c = px[static_cast<size_t>(row * w + x)];
            f.push_back(static_cast<uint8_t>(std::lround(c.b)));
            f.push_back(static_cast<uint8_t>(std::lround(c.g)));
            f.push_back(static_cast<uint8_t>(std::lround(c.r)));
        }
        for (int p = w * 3; p < rowBytes; ++p) f.push_back(0);
    }
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    return static_cast<bool>(o);
}

// The flag at `scale`: (kW x kH) x scale pixels.
std::vector<Rgb> Draw(const Flag& flag, int scale) {
    constexpr int kSamples = 8;  // per axis, for smooth diagonals
    const int w = kW * scale, h = kH * scale, innerW = kInnerW * scale, innerH = kInnerH * scale;
    std::vector<Rgb> px(static_cast<size_t>(w * h), kFrame);
    for (int y = 0; y < innerH; ++y)
        for (int x = 0; x < innerW; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgb c = flag((x + (sx + 0.5) / kSamples) / innerW,
                                       (y + (sy + 0.5) / kSamples) / innerH);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            const double n = kSamples * kSamples;
            Rgb avg{sum.r / n, sum.g / n, sum.b / n};
            // Keep the key colour out of the flag itself.
            if (std::lround(avg.r) == 255 && std::lround(avg.g) == 0 && std::lround(avg.b) == 255)
                avg.g = 1;
            px[static_cast<size_t>((y + scale) * w + (x + scale))] = avg;
        }
    // The corner pixels, scale x scale each.
    for (int cy : {0, kH - 1})
        for (int cx : {0, kW - 1})
            for (int y = cy * scale; y < (cy + 1) * scale; ++y)
                for (int x = cx * scale; x < (cx + 1) * scale; ++x)
                    px[static_cast<size_t>(y * w + x)] = kMagenta;
    return px;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scaleArg = argc == 4 ? argv[3] : "1";
    if ((argc != 3 && argc != 4) || (scaleArg != "1" && scaleArg != "2" && scaleArg != "3")) {
        std::cerr << "usage: flag_bmp FLAG <out.bmp> [1|2|3]\n";
        return 2;
    }
    const int scale = scaleArg[0] - '0';
    const std::string which = argv[1];
    const std::pair<const char*, Flag> flags[] = {
        {"polish", Polish},       {"english", Union},     {"german", German},
        {"french", French},       {"spanish", Spanish},   {"italian", Italian},
        {"brazilian", Brazilian}, {"russian", Russian},   {"ukrainian", Ukrainian},
        {"czech", Czech},         {"japanese", Japanese}, {"chinese", Chinese},
    };
    Flag flag;
    for (const auto& [name, draw] : flags)
        if (which == name) flag = draw;
    if (!flag) {
        std::cerr << "unknown flag " << which << "\n";
        return 2;
    }
    if (!WriteBmp(argv[2], Draw(flag, scale), kW * scale, kH * scale)) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
