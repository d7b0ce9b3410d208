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
    Paint body;    // window surface
    Paint well;    // lip around the board
    Paint column;  // right-hand column and page area
    Paint footer;  // bottom plates
    Color outline, innerLight;
    Color accent;
    int shape;  // 0 rounded with a ridge, 1 chamfered, 2 ticket (concave corners)
};

// Union and difference of two shapes with a rounded fillet of about `k` pixels.
Sdf smoothUnite(Sdf a, Sdf b, float k) {
    return [=](float x, float y) {
        float da = a(x, y), db = b(x, y);
        float h = clamp01(0.5f + 0.5f * (db - da) / k);
        return db + (da - db) * h - k * h * (1 - h);
    };
}

Sdf smoothSubtract(Sdf a, Sdf b, float k) {
    Sdf outside = [a](float x, float y) { return -a(x, y); };
    Sdf u = smoothUnite(outside, b, k);
    return [u](float x, float y) { return -u(x, y); };
}

// The main window: a body with large rounded corners, a raised ridge over the
// right-hand column and a shallow recess in the bottom edge between the logos.
Sdf ridgedShape(float w, float h) {
    Sdf body = roundRect(0, 8, w, h, 24);
    Sdf ridge = roundRect(372, 0, w - 4, 40, 14);
    Sdf s = smoothUnite(body, ridge, 9);
    return smoothSubtract(s, roundRect(170, h - 9, 386, h + 30, 8), 7);
}

Sdf windowShape(int kind, float w, float h) {
    switch (kind) {
        case 1: {
            float c = 22;
            Sdf p = polygon({{c, 2},
                             {w - c, 2},
                             {w - 2, c},
                             {w - 2, h - c},
                             {w - c, h - 2},
                             {c, h - 2},
                             {2, h - c},
                             {2, c}});
            return offset(p, 2.0f);
        }
        case 2: {
            Sdf s = roundRect(0, 0, w, h, 6);
            float r = 15;
            for (float cx : {0.0f, w})
                for (float cy : {0.0f, h}) s = subtract(s, circle(cx, cy, r));
            return s;
        }
        default:
            if (w > 500) return ridgedShape(w, h);
            return roundRect(0, 0, w, h, 18);
    }
}

// Satin-finished steel: a cool gradient from a light top to a deeper bottom,
// faint horizontal grain and a soft diagonal sheen.
Paint satin(Color top, Color bottom, float height, int seed) {
    return [=](float x, float y) {
        float t = clamp01(y / height);
        Color c = mix(top, bottom, t * t * (3 - 2 * t) * 0.6f + t * 0.4f);
        float grain = fbm(x * 0.012f, y * 0.7f, 3, seed) - 0.5f;
        float sheen =
            std::exp(-std::pow((x * 0.45f + y - 0.42f * height) / (0.22f * height), 2.0f));
        return shade(c, grain * 0.05f + sheen * 0.10f);
    };
}

Paint glass(Color top, Color bottom, int seed) {
    return [=](float x, float y) {
        Color c = mix(top, bottom, clamp01(y / 410.0f));
        float band = smoothstep(0.0f, 40.0f, 260 - (x * 0.55f + y)) * 0.06f;
        float dust = hashNoise(static_cast<int>(x), static_cast<int>(y), seed) > 0.996f ? 0.15f : 0;
        return shade(c, band + dust + (fbm(x * 0.02f, y * 0.02f, 3, seed) - 0.5f) * 0.08f);
    };
}

Paint wood(Color dark, Color light, int seed) {
    return [=](float x, float y) {
        float w = fbm(x * 0.008f, y * 0.05f, 4, seed);
        float g = std::sin((y * 0.35f + w * 30.0f)) * 0.5f + 0.5f;
        return mix(dark, light, 0.65f * g + 0.35f * w);
    };
}

Paint parchment(Color base, int seed) {
    return [=](float x, float y) {
        float blot = fbm(x * 0.02f, y * 0.02f, 5, seed);
        float fibre = fbm(x * 0.15f, y * 0.15f, 2, seed + 5);
        return shade(base, (blot - 0.5f) * 0.16f + (fibre - 0.5f) * 0.05f);
    };
}

constexpr int kSkinLooks = 4;  // quorvel, midnight, parchment, contrast

Look lookOf(int skin, float height) {
    switch (skin) {
        case 1:
            return {"midnight",
                    glass(rgb(0x1d2b47), rgb(0x0b1120), 5),
                    solid(rgb(0x0d1422)),
                    glass(rgb(0x16233b), rgb(0x0f1829), 6),
                    solid(rgb(0x121d31)),
                    rgb(0x03060c),
                    rgb(0x4b79b8, 0.55f),
                    rgb(0x3fa9f5),
                    1};
        case 2:
            return {"parchment",
                    wood(rgb(0x3d2414), rgb(0x6a4226), 71),
                    wood(rgb(0x2e1a0e), rgb(0x553420), 72),
                    parchment(rgb(0xeadfc2), 73),
                    parchment(rgb(0xe2d4b2), 74),
                    rgb(0x1c0f06),
                    rgb(0xa47a50, 0.6f),
                    rgb(0xb8862e),
                    2};
        case 3:
            // High contrast for low vision: flat black surfaces, white outlines and yellow
            // accents; no texture to read text against.
            return {"contrast",           solid(rgb(0x000000)), solid(rgb(0x000000)),
                    solid(rgb(0x0a0a0a)), solid(rgb(0x0a0a0a)), rgb(0xffffff),
                    rgb(0xffd800),        rgb(0xffd800),        0};
        default:
            return {"quorvel",
                    satin(rgb(0xeceff3), rgb(0x8e99a6), height, 3),
                    linear(0, 14, rgb(0x454d56), 0, 368, rgb(0x1b1f24)),
                    satin(rgb(0xd3d9df), rgb(0xbcc4cc), height, 8),
                    satin(rgb(0xc9d0d7), rgb(0xb4bcc5), height, 9),
                    rgb(0x1c2024),
                    rgb(0xffffff, 0.8f),
                    rgb(0x3a8a00),
                    0};
    }
}

// A light line along the outside of a cut-in shape, at `grow` pixels from its edge and
// `halfWidth` wide, brightest (`alpha`) where the edge faces the lower right.
void litEdge(Image& img, const Sdf& shape, float grow, float halfWidth, float alpha) {
    img.fill(ring(offset(shape, grow), halfWidth), [&](float x, float y) {
        float gx, gy;
        gradient(shape, x, y, gx, gy);
        return rgb(0xffffff, alpha * clamp01((gx + gy) * 0.7071f));
    });
}

// A recessed plate: a darker tint of `paint`, sunken, with a lit lower edge.
void plate(Image& img, const Sdf& shape, const Paint& paint, float tint) {
    panel(
        img, shape, [&](float x, float y) { return shade(paint(x, y), tint); }, 3.0f, -0.32f);
    // A faint light line just outside the lower right edge, where the cut catches the light.
    litEdge(img, shape, 0.9f, 0.45f, 0.45f);
}

Image mainWindow(const Look& k, float scale) {
    const int W = 566, H = 410;
    Image img(W, H, scale);
    Sdf shape = windowShape(k.shape, W, H);
    // The body, raised with a soft wide bevel along the outline.
    panel(img, offset(shape, 1.0f), k.body, 9.0f, 0.45f);
    // Two rivets on the ridge over the column.
    if (k.shape == 0) {
        for (float x : {384.0f, W - 16.0f}) {
            img.fill(circle(x + 0.4f, 6.6f, 2.6f), rgb(0x000000, 0.35f));
            img.fill(circle(x, 6.0f, 2.4f),
                     radial(x - 0.8f, 5.2f, 3.0f, rgb(0xffffff), rgb(0x8a939d)));
        }
    }
    // Board well: a bevelled cut into the body, a dark lip with a lit rim, the well.
    Sdf cut = roundRect(9, 9, 373, 373, 12);
    panel(
        img, cut, [&](float x, float y) { return shade(k.body(x, y), -0.10f); }, 4.0f, -0.55f);
    litEdge(img, cut, 0.8f, 0.5f, 0.6f);
    Sdf lip = roundRect(13.5f, 13.5f, 368.5f, 368.5f, 8);
    panel(img, lip, k.well, 2.5f, 0.35f, 0.55f);
    img.fill(ring(roundRect(15.5f, 15.5f, 366.5f, 366.5f, 6), 0.45f), withAlpha(k.accent, 0.55f));
    Sdf well = roundRect(17.5f, 17.5f, 364.5f, 364.5f, 3);
    panel(img, well, solid(rgb(0x050607)), 1.5f, -0.4f);
    // Readout of the square under the mouse: a small plate in the well's lower right corner.
    plate(img, roundRect(326, 363, 371, 382, 6), k.column, 0.06f);
    // Right-hand column, cut in, and the plates of its controls.
    Sdf column = roundRect(377, 12, 556, 358, 12);
    panel(
        img, column, [&](float x, float y) { return shade(k.column(x, y), -0.03f); }, 4.0f, -0.45f);
    litEdge(img, column, 0.8f, 0.5f, 0.55f);
    // Score, players, names and gauge (menu: the first two buttons). The window paints
    // the plate behind the names itself, on the game page only.
    plate(img, roundRect(381, 17, 552, 139, 9), k.column, -0.05f);
    // Clock and move number (menu: help and configuration).
    plate(img, roundRect(381, 142, 552, 210, 9), k.column, -0.05f);
    // Chat and back to the menu (menu: close).
    plate(img, roundRect(381, 224, 552, 300, 9), k.column, -0.05f);
    // The hint.
    plate(img, roundRect(381, 304, 552, 354, 9), k.column, -0.08f);
    cutToShape(img, shape, k.outline, k.innerLight);
    return img;
}

Image popupWindow(const Look& k, float scale) {
    const int W = 400, H = 287;
    Image img(W, H, scale);
    Sdf shape = windowShape(k.shape, W, H);
    panel(img, offset(shape, 1.0f), k.body, 8.0f, 0.45f);
    // The page area, cut in with a lit lower edge.
    Sdf page = roundRect(7, 7, 393, 241, 10);
    panel(img, page, k.column, 3.5f, -0.45f);
    litEdge(img, page, 0.8f, 0.5f, 0.55f);
    // Caption plate with the page icon, and a well for the OK button.
    plate(img, roundRect(6, 251, 266, 280, 7), k.footer, 0.0f);
    img.fill(ring(roundRect(8.5f, 253.5f, 263.5f, 277.5f, 5), 0.4f), withAlpha(k.accent, 0.3f));
    plate(img, roundRect(271, 244, 388, 276, 7), k.footer, -0.10f);
    cutToShape(img, shape, k.outline, k.innerLight);
    return img;
}

}  // namespace

void makeSkins(const std::string& dir) {
    for (int s = 0; s < kSkinLooks; ++s) {
        for (int scale : kRenderScales) {
            Look k = lookOf(s, 410);
            mainWindow(k, scale).savePng(dir + "/main_" + k.name + ScaleSuffix(scale) + ".png",
                                         false);
            Look p = lookOf(s, 287);
            popupWindow(p, scale).savePng(dir + "/popup_" + p.name + ScaleSuffix(scale) + ".png",
                                          false);
        }
    }
}

}  // namespace art
