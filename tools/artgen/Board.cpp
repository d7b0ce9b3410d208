// Board squares, result cups and start-position icons.
#include "Art.h"
#include "Discs.h"
#include "Image.h"

#include <cmath>

namespace art {

namespace {

using Material = Color (*)(float x, float y);

Color felt(float x, float y) {
    float n = fbm(x * 0.35f, y * 0.35f, 4, 3);
    float fibre = hashNoise(static_cast<int>(x * 2), static_cast<int>(y * 2), 9);
    Color c = mix(rgb(0x1f6a33), rgb(0x2f8544), n);
    return shade(c, (fibre - 0.5f) * 0.10f);
}

Color walnut(float x, float y) {
    // The noise changes more slowly along x than along y (0.05 against 0.22), which stretches the
    // grain across the square. Below, w also bends the lines of the sine, whose -1..1 is brought
    // to 0..1 for the mix.
    float w = fbm(x * 0.05f, y * 0.22f, 4, 17);
    float grain = std::sin((y + w * 18.0f + std::sin(x * 0.07f) * 3.0f) * 0.9f) * 0.5f + 0.5f;
    float pores = hashNoise(static_cast<int>(x * 0.5f), static_cast<int>(y * 2), 4);
    Color c = mix(rgb(0x3b2416), rgb(0x5e3a22), grain * 0.8f + w * 0.2f);
    if (pores > 0.9f) c = shade(c, -0.15f);
    return c;
}

Color marble(float x, float y) {
    float w = fbm(x * 0.045f + 3, y * 0.045f, 5, 29);
    float vein = std::fabs(std::sin((x * 0.06f + y * 0.11f + w * 5.0f) * 2.2f));
    // The sine crosses zero along the middle of a vein, so 1 - vein peaks there. The ninth power
    // thins the peak: 0.9 becomes about 0.39, while 0.5 drops to about 0.002.
    vein = std::pow(1 - vein, 9.0f);
    float cloud = fbm(x * 0.12f, y * 0.12f, 3, 31);
    Color c = mix(rgb(0x46524e), rgb(0x617069), cloud);
    return mix(c, rgb(0xc9d2cc), vein * 0.75f);
}

Color slate(float x, float y) {
    float layers = fbm(x * 0.03f, y * 0.30f, 4, 44);
    float grit = hashNoise(static_cast<int>(x), static_cast<int>(y), 45);
    Color c = mix(rgb(0x2a3f5a), rgb(0x3c5878), layers);
    return shade(c, (grit - 0.5f) * 0.06f);
}

Color maple(float x, float y) {
    float w = fbm(x * 0.06f, y * 0.18f, 4, 61);
    float grain = std::sin((y * 1.1f + w * 14.0f) * 0.8f) * 0.5f + 0.5f;
    return mix(rgb(0xa8743f), rgb(0xc99a5e), grain * 0.7f + w * 0.3f);
}

// Paints one square pixel by pixel. tx slides only the material sideways; light, bevel and grid
// lines stay where they are, so each square can show another stretch of the noise.
Image tile(Material mat, float tx, int scale) {
    Image img(43, 43, static_cast<float>(scale));
    float sr = 0, sg = 0, sb = 0;
    Sdf pad = roundRect(1, 1, 42, 42, 1.5f);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float fx = img.logical(x), fy = img.logical(y);
            int lx = x / scale, ly = y / scale;  // the logical pixel
            Color c = mat(fx + tx, fy);
            // Soft pool of light in the middle of each square.
            float d = std::hypot(fx - 19.0f, fy - 18.0f) / 30.0f;
            // At the centre (19, 18) d is 0 and the square gains 0.05. Near the bottom right
            // corner d is about 1.1, which gives roughly -0.11.
            c = shade(c, 0.05f - 0.13f * d * d);
            // Raised square: lit top and left edges, shaded bottom and right.
            c = shade(c, 0.22f * bevel(pad, fx, fy, 3.0f));
            // Testing the logical pixel makes these lines scale device pixels wide. The two tests
            // are independent, so the corners (42, 0) and (0, 42) are darkened twice.
            if (lx == 0 || ly == 0) c = shade(c, -0.45f);
            if (lx == 42 || ly == 42) c = shade(c, -0.30f);
            img.set(x, y, c);
            // Logical pixels 3 to 39 count, 37 each way, which keeps the grid lines and the outer
            // part of the bevel out of the mean.
            if (lx > 2 && ly > 2 && lx < 40 && ly < 40) {
                sr += c.r;
                sg += c.g;
                sb += c.b;
            }
        }
    // Pixel (1, 1) is the reference for recolouring: give it the square's mean colour. The
    // game takes the reference from the scale-1 picture, so the larger ones keep their edge.
    if (scale == 1) {
        // At scale 1 a device pixel is a logical pixel, so exactly 37 * 37 = 1369 colours were
        // summed. The pixel is set after the loop, which would otherwise paint over it.
        float n = 37.0f * 37.0f;
        img.set(1, 1, {sr / n, sg / n, sb / n, 1});
    }
    return img;
}

// Metal paint across a shape from x0 to x1: bright bands as on a turned cup.
Paint metal(float x0, float x1, bool gold) {
    // Captures by value, because the paint is called after metal() has returned. x0 may be greater
    // than x1, which mirrors the bands, but the two must differ or the division is by zero.
    return [=](float x, float) {
        float t = clamp01((x - x0) / (x1 - x0));
        static const float stops[] = {0.30f, 0.55f, 0.95f, 0.70f, 0.45f, 0.62f, 0.25f};
        float p = t * 6;
        // Seven stops make six spans. The cap matters at t = 1: p is 6, i stays 5, and stops[i +
        // 1] is still the last entry.
        int i = std::min(5, static_cast<int>(p));
        float l = stops[i] + (stops[i + 1] - stops[i]) * smoothstep(0, 1, p - i);
        Color dark = gold ? rgb(0x6b4508) : rgb(0x4a5058);
        Color mid = gold ? rgb(0xd9a62a) : rgb(0xb9c0c8);
        Color hi = gold ? rgb(0xfff0b8) : rgb(0xffffff);
        // Brightness is split at 0.6: below it the colour runs from dark to mid, above it from mid
        // to highlight. The brightest stop, 0.95, lies 0.875 of the way from mid to highlight.
        return l < 0.6f ? mix(dark, mid, l / 0.6f) : mix(mid, hi, (l - 0.6f) / 0.4f);
    };
}

// Paints from back to front, so the order of the fills decides what hides what. Coordinates are
// logical, on a 96 by 128 picture with its axis at x = 48.
Image cup(int kind, float scale)  // 0 black won, 1 white won, 2 draw
{
    const int W = 96, H = 128;
    bool gold = kind != 2;
    Image img(W, H, scale);
    // Ground shadow.
    Image sh = Image::like(img);
    sh.fill(ellipse(50, 121, 34, 4.5f), rgb(0x000000, 0.45f));
    sh.blur(2.5f);
    img.draw(sh, 0, 0);
    float cx = 48;
    // Base: two stacked plinths.
    Sdf plinth = roundRect(cx - 30, 106, cx + 30, 121, 3);
    Sdf plinthTop = roundRect(cx - 24, 99, cx + 24, 108, 2.5f);
    img.fill(plinth, [&](float x, float y) {
        Color c = mix(rgb(0x3a2a20), rgb(0x1e1510), (y - 106) / 15);
        return shade(c, 0.3f * bevel(plinth, x, y, 2.5f));
    });
    img.fill(roundRect(cx - 14, 110, cx + 14, 117, 1.5f), metal(cx - 14, cx + 14, gold));
    img.fill(plinthTop, metal(cx - 24, cx + 24, gold));
    // Stem with a knop.
    Sdf stem = unite(roundRect(cx - 5, 74, cx + 5, 100, 2), ellipse(cx, 84, 9, 4.5f));
    img.fill(stem, metal(cx - 9, cx + 9, gold));
    img.fill(ellipse(cx, 99, 13, 3.2f), metal(cx - 13, cx + 13, gold));
    // Handles.
    for (int s : {-1, 1}) {
        // The clip opens the ring towards the cup, at x = 18 on the left and x = 78 on the right.
        // Since s also turns the metal's range round, both handles run through the bands from the
        // inside out. The bowl comes later and covers what it overlaps.
        Sdf h = intersect(ring(ellipse(cx + s * 35, 40, 12, 16), 2.8f),
                          roundRect(s < 0 ? 0.0f : cx + 30, 0, s < 0 ? cx - 30 : float(W), 80, 0));
        img.fill(h, metal(cx + s * 24, cx + s * 48, gold));
    }
    // Bowl: the lower half of an ellipse under a rim.
    Sdf bowl = intersect(ellipse(cx, 22, 33, 54), roundRect(cx - 40, 14, cx + 40, 76, 0));
    img.fill(bowl, metal(cx - 33, cx + 33, gold));
    // Darker inside of the rim and the lip.
    img.fill(ellipse(cx, 15, 33, 6.5f), metal(cx - 33, cx + 33, gold));
    img.fill(ellipse(cx, 15, 29, 4.5f), [&](float, float y) {
        return mix(gold ? rgb(0x5a3a06) : rgb(0x3c4149), gold ? rgb(0xa87a18) : rgb(0x8d949c),
                   clamp01((y - 11) / 9));
    });
    // Emblem: a disc of the winning colour (half and half for a draw).
    Image emblem;
    if (kind == 0) emblem = renderDisc(0, Side::Black, {}, 32, 13.0f, scale);
    else if (kind == 1) emblem = renderDisc(0, Side::White, {}, 32, 13.0f, scale);
    else {
        Image b = renderDisc(0, Side::Black, {}, 32, 13.0f, scale);
        Image w = renderDisc(0, Side::White, {}, 32, 13.0f, scale);
        emblem = Image::like(b);
        for (int y = 0; y < emblem.height(); ++y)
            for (int x = 0; x < emblem.width(); ++x) {
                // The split by the place of the device pixel's top left at scale 1.
                const float lx = emblem.logical(x) - 0.5f, ly = emblem.logical(y) - 0.5f;
                // The dividing line leans, and passes through the emblem's centre: 16 + 16 * 0.3 =
                // 20.8.
                emblem.at(x, y) = (lx + ly * 0.3f < 20.8f) ? b.at(x, y) : w.at(x, y);
            }
    }
    Image plate = Image::like(img);
    plate.fill(circle(cx, 44, 17.5f), metal(cx - 18, cx + 18, gold));
    plate.fill(ring(circle(cx, 44, 17.5f), 0.6f), gold ? rgb(0x6b4508, 0.8f) : rgb(0x4a5058, 0.8f));
    img.draw(plate, 0, 0);
    img.draw(emblem.shadowOf(rgb(0x000000), 1.2f, 0.5f), static_cast<int>(cx) - 15, 30);
    // The disc sits in the middle of a 32 pixel image, so drawing it at (32, 28) puts its centre
    // on the plate's centre (48, 44). Its shadow, drawn first, lies 1 right and 2 down.
    img.draw(emblem, static_cast<int>(cx) - 16, 28);
    // A sparkle on the rim.
    Image spark = Image::like(img);
    spark.fill(polygon({{30, 9},
                        {31.2f, 12.8f},
                        {35, 14},
                        {31.2f, 15.2f},
                        {30, 19},
                        {28.8f, 15.2f},
                        {25, 14},
                        {28.8f, 12.8f}}),
               rgb(0xffffff, 0.9f));
    img.draw(spark, 0, 0);
    return img;
}

// variant indexes the table unchecked and must be 0..3. The coordinates passed to felt are
// doubled, so the cloth looks finer than on a full square.
Image startIcon(int variant, float scale) {
    // Centre squares D4, E4, D5, E5; true = black.
    static const bool black[4][4] = {{false, true, true, false},
                                     {true, false, false, true},
                                     {false, false, true, true},
                                     {true, true, false, false}};
    Image img(20, 20, scale);
    Sdf board = roundRect(0, 0, 20, 20, 2.5f);
    img.fill(board, [&](float x, float y) {
        Color c = felt(x * 2, y * 2);
        return shade(c, 0.25f * bevel(board, x, y, 1.5f));
    });
    img.fill(segment(10, 1, 10, 19, 0.4f), rgb(0x0c3316, 0.8f));
    img.fill(segment(1, 10, 19, 10, 0.4f), rgb(0x0c3316, 0.8f));
    for (int k = 0; k < 4; ++k) {
        Image d = renderDisc(0, black[variant][k] ? Side::Black : Side::White, {}, 10, 4.0f, scale);
        // k runs along the rows: 0 is top left, 1 top right, 2 bottom left, 3 bottom right.
        // Variant 0 thus has white at top left and bottom right.
        int x = (k % 2) * 10, y = (k / 2) * 10;
        img.draw(d.shadowOf(rgb(0x000000), 0.6f, 0.55f), x, y + 1);
        img.draw(d, x, y);
    }
    return img;
}

}  // namespace

void makeBoard(const std::string& dir) {
    // The order here is the order of the squares in the strip, 43 logical pixels apart.
    Material mats[] = {felt, walnut, marble, slate, maple};
    for (int scale : kRenderScales) {
        Image back(43 * 5, 43, static_cast<float>(scale));
        for (int i = 0; i < 5; ++i) back.draw(tile(mats[i], i * 97.0f, scale), 43 * i, 0);
        back.savePng(dir + "/game_back" + ScaleSuffix(scale) + ".png", false);
    }

    for (int scale : kRenderScales) {
        const float s = static_cast<float>(scale);
        const std::string suffix = ScaleSuffix(scale);
        cup(0, s).savePng(dir + "/cup_black" + suffix + ".png");
        cup(1, s).savePng(dir + "/cup_white" + suffix + ".png");
        cup(2, s).savePng(dir + "/cup_draw" + suffix + ".png");

        Image types(80, 20, s);
        for (int v = 0; v < 4; ++v) types.draw(startIcon(v, s), 20 * v, 0);
        types.savePng(dir + "/startup_types" + suffix + ".png");
    }
}

}  // namespace art
