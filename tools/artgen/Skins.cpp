// Window backgrounds: the main window (566 x 410) and the popup (400 x 287)
// of the built-in skin and of the extra skins.
#include "Art.h"
#include "Image.h"
#include "Style.h"

#include <cmath>

namespace art {

namespace {

struct Look {
    const char* name;
    Paint body;            // window surface
    Paint well;            // frame around the board
    Paint column;          // right-hand column and page area
    Paint footer;          // bottom plates
    Color outline, innerLight;
    Color plateLight, plateDark;
    Color accent;
    int shape;             // 0 rounded, 1 chamfered, 2 ticket (concave corners)
};

Sdf windowShape(int kind, float w, float h)
{
    switch (kind) {
    case 1: {
        float c = 22;
        Sdf p = polygon({{c, 2}, {w - c, 2}, {w - 2, c}, {w - 2, h - c}, {w - c, h - 2}, {c, h - 2},
                         {2, h - c}, {2, c}});
        return offset(p, 2.0f);
    }
    case 2: {
        Sdf s = roundRect(0, 0, w, h, 6);
        float r = 15;
        for (float cx : {0.0f, w})
            for (float cy : {0.0f, h})
                s = subtract(s, circle(cx, cy, r));
        return s;
    }
    default:
        return roundRect(0, 0, w, h, 20);
    }
}

Paint brushed(Color top, Color bottom, int seed, float amount)
{
    return [=](float x, float y) {
        Color c = mix(top, bottom, clamp01(y / 410.0f));
        float n = fbm(x * 0.01f, y * 0.9f, 3, seed) - 0.5f;
        return shade(c, n * amount);
    };
}

Paint glass(Color top, Color bottom, int seed)
{
    return [=](float x, float y) {
        Color c = mix(top, bottom, clamp01(y / 410.0f));
        float band = smoothstep(0.0f, 40.0f, 260 - (x * 0.55f + y)) * 0.06f;
        float dust = hashNoise(static_cast<int>(x), static_cast<int>(y), seed) > 0.996f ? 0.15f : 0;
        return shade(c, band + dust + (fbm(x * 0.02f, y * 0.02f, 3, seed) - 0.5f) * 0.08f);
    };
}

Paint wood(Color dark, Color light, int seed)
{
    return [=](float x, float y) {
        float w = fbm(x * 0.008f, y * 0.05f, 4, seed);
        float g = std::sin((y * 0.35f + w * 30.0f)) * 0.5f + 0.5f;
        return mix(dark, light, 0.65f * g + 0.35f * w);
    };
}

Paint parchment(Color base, int seed)
{
    return [=](float x, float y) {
        float blot = fbm(x * 0.02f, y * 0.02f, 5, seed);
        float fibre = fbm(x * 0.15f, y * 0.15f, 2, seed + 5);
        return shade(base, (blot - 0.5f) * 0.16f + (fibre - 0.5f) * 0.05f);
    };
}

Look lookOf(int skin)
{
    switch (skin) {
    case 1:
        return {"midnight",
                glass(rgb(0x1d2b47), rgb(0x0b1120), 5),
                solid(rgb(0x0d1422)),
                glass(rgb(0x16233b), rgb(0x0f1829), 6),
                solid(rgb(0x121d31)),
                rgb(0x03060c), rgb(0x4b79b8, 0.55f),
                rgb(0xb8c9e2), rgb(0x15203a),
                rgb(0x3fa9f5), 1};
    case 2:
        return {"parchment",
                wood(rgb(0x3d2414), rgb(0x6a4226), 71),
                wood(rgb(0x2e1a0e), rgb(0x553420), 72),
                parchment(rgb(0xeadfc2), 73),
                parchment(rgb(0xe2d4b2), 74),
                rgb(0x1c0f06), rgb(0xa47a50, 0.6f),
                rgb(0xf3ead4), rgb(0x5a3a22),
                rgb(0xb8862e), 2};
    default:
        return {"quorvel",
                brushed(rgb(0xe6e9ec), rgb(0xb7bdc4), 3, 0.08f),
                brushed(rgb(0x3a4046), rgb(0x24282d), 4, 0.10f),
                brushed(rgb(0xdfe3e7), rgb(0xd0d5db), 8, 0.05f),
                solid(rgb(0xcdd2d8)),
                rgb(0x1c2024), rgb(0xffffff, 0.8f),
                rgb(0xeef0f2), rgb(0x2b3036),
                rgb(0x3a8a00), 0};
    }
}

Paint horizontal(Color a, Color b, float x0, float x1)
{
    return linear(x0, 0, a, x1, 0, b);
}

Image mainWindow(const Look& k)
{
    const int W = 566, H = 410;
    Image img(W, H);
    Sdf shape = windowShape(k.shape, W, H);
    img.fill(roundRect(-2, -2, W + 2, H + 2, 0), k.body);
    // Board well: a raised frame and the sunken well that the board fills.
    Sdf frame = roundRect(10, 10, 372, 372, 8);
    panel(img, frame, k.well, 3.0f, 0.35f, 0.5f);
    Sdf well = roundRect(16, 16, 366, 366, 3);
    panel(img, well, solid(rgb(0x050607)), 2.0f, -0.4f);
    // Accent line around the board.
    img.fill(ring(roundRect(7.5f, 7.5f, 374.5f, 374.5f, 10), 0.6f), withAlpha(k.accent, 0.7f));
    // Right-hand column.
    Sdf column = roundRect(382, 14, 552, 356, 10);
    panel(img, column, k.column, 3.0f, -0.25f, 0);
    // Status plates: names (light on the left, dark on the right), clock and move.
    Sdf names = roundRect(386, 101, 545, 124, 6);
    panel(img, names, horizontal(k.plateLight, k.plateDark, 440, 490), 2.5f, -0.3f);
    Sdf status = roundRect(390, 166, 541, 202, 6);
    panel(img, status, [&](float x, float y) { return shade(k.column(x, y), -0.05f); }, 2.0f, -0.25f);
    Sdf hint = roundRect(390, 290, 541, 352, 6);
    panel(img, hint, [&](float x, float y) { return shade(k.column(x, y), -0.04f); }, 2.0f, -0.25f);
    // Small divider lines between the button groups.
    for (float y : {137.0f, 216.0f, 262.0f})
        img.fill(segment(402, y, 532, y, 0.5f), withAlpha(k.accent, 0.45f));
    cutToShape(img, shape, k.outline, k.innerLight);
    return img;
}

Image popupWindow(const Look& k)
{
    const int W = 400, H = 287;
    Image img(W, H);
    Sdf shape = windowShape(k.shape, W, H);
    img.fill(roundRect(-2, -2, W + 2, H + 2, 0), k.body);
    // The page area.
    panel(img, roundRect(7, 7, 393, 241, 9), k.column, 3.0f, -0.25f);
    // Caption plate with the page icon, and a well for the OK button.
    panel(img, roundRect(6, 252, 266, 279, 6), k.footer, 2.0f, -0.3f);
    img.fill(ring(roundRect(6, 252, 266, 279, 6), 0.5f), withAlpha(k.accent, 0.25f));
    panel(img, roundRect(271, 244, 388, 276, 6), solid(rgb(0x000000, 0.18f)), 2.0f, -0.35f);
    img.fill(segment(20, 246, 250, 246, 0.5f), withAlpha(k.accent, 0.5f));
    cutToShape(img, shape, k.outline, k.innerLight);
    return img;
}

}  // namespace

void makeSkins(const std::string& dir)
{
    for (int s = 0; s < 3; ++s) {
        Look k = lookOf(s);
        mainWindow(k).savePng(dir + "/main_" + k.name + ".png", false);
        popupWindow(k).savePng(dir + "/popup_" + k.name + ".png", false);
    }
}

}  // namespace art
