// Pictures the windows carry: score plate, markers, logos, splash, about box.
#include "Art.h"
#include "Discs.h"
#include "Icons.h"
#include "Image.h"
#include "Style.h"
#include "Text.h"

#include <cmath>

namespace art {

namespace {

// A text drawn at a render scale, with the size of its ink at scale 1 (logical pixels),
// from which it is placed, so that it lies at the same place at every scale.
struct ScaledText {
    // Its own width and height count device pixels, so use the fields below for placing.
    Image mask;
    int width = 0, height = 0;
};

// Measures at scale 1 and renders again only for other scales.
ScaledText scaledText(Face f, float size, const std::string& t, float tracking, float scale) {
    const Image one = textMask(f, size, t, tracking);
    return {scale == 1 ? one : textMask(f, size, t, tracking, scale), one.width(), one.height()};
}

// The largest text of at most `size` pixels that fits `maxWidth` (chosen at scale 1).
ScaledText fitText(Face f, float size, const std::string& t, int maxWidth, float tracking,
                   float scale) {
    while (textMask(f, size, t, tracking).width() > maxWidth && size > 6) size -= 0.5f;
    // The loop tries sizes in steps of half a pixel and gives up once the size is 6 or less, so
    // very long text can still be wider than maxWidth. Choosing at scale 1 gives every scale the
    // same size.
    return scaledText(f, size, t, tracking, scale);
}

// Draws a disc centred on (cx, cy) with its shadow beneath. The box is 4 pixels wider than the
// disc, rounded up: r = 7.5 gives 19, and a centre of 49.5 puts its left edge at exactly 40.
void discAt(Image& img, int set, Side side, float cx, float cy, float r, float shadow = 0.55f) {
    int size = static_cast<int>(std::ceil(r * 2 + 4));
    Image d = renderDisc(set, side, {}, size, r, img.scale());
    int x = static_cast<int>(std::lround(cx - size / 2.0f)),
        y = static_cast<int>(std::lround(cy - size / 2.0f));
    // The shadow goes first so that the disc covers it. Its offset grows with the radius: r = 7.5
    // moves it 0 right and 1 down, r = 26 moves it 1 right and 3 down.
    img.draw(d.shadowOf(rgb(0x000000), std::max(0.8f, r * 0.08f), shadow),
             x + static_cast<int>(r * 0.06f), y + static_cast<int>(std::ceil(r * 0.09f)));
    img.draw(d, x, y);
}

// A split disc: black upper left, white lower right, the game's emblem.
Image emblem(int size, float r, float scale) {
    // Both discs are rendered whole with the same size and radius, so their pixels line up and
    // each half can be copied across directly.
    Image b = renderDisc(0, Side::Black, {}, size, r, scale);
    Image w = renderDisc(0, Side::White, {}, size, r, scale);
    Image e = Image::like(b);
    float c = size / 2.0f;
    // Where the halves meet, the device pixels within half a device pixel of the line.
    const float seam = 0.5f / scale;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            // The logical place of the device pixel's top left at scale 1.
            float t = (e.logical(x) - 0.5f - c) + (e.logical(y) - 0.5f - c);
            // t is negative on the upper left of the diagonal. With size 27 at scale 1, pixel (10,
            // 16) has t = -1 and is black, while (10, 17) has t = 0 and falls on the seam.
            e.at(x, y) = t < -seam ? b.at(x, y) : w.at(x, y);
            if (std::fabs(t) <= seam) {
                const Px& pb = b.at(x, y);
                const Px& pw = w.at(x, y);
                // The channels are premultiplied, so a plain average is a correct half-and-half
                // mix, also at the disc's soft rim.
                e.at(x, y) = {(pb.r + pw.r) / 2, (pb.g + pw.g) / 2, (pb.b + pw.b) / 2,
                              (pb.a + pw.a) / 2};
            }
        }
    return e;
}

// Text with a gradient fill, a dark outline and a soft shadow.
void fancyText(Image& img, const Image& mask, int x, int y, Color top, Color bottom, Color outline,
               float glow = 0) {
    // The layers are as large as img, so text is placed once with (x, y) and the layers are then
    // drawn at the origin. They go on from the bottom up: glow, shadow, outline, gradient letters.
    Image layer = Image::like(img);
    Image out = Image::like(img);
    drawMask(out, mask, x, y, solid(outline));
    // The outline is the letter shape made fatter: the blur spreads it outwards, then the gain of
    // 2.6 hardens the soft rim. An alpha of 0.2 becomes 0.52, and anything from about 0.39 up
    // becomes solid.
    Image grown = out;
    grown.blur(0.7f);
    for (int py = 0; py < grown.height(); ++py)
        for (int px = 0; px < grown.width(); ++px) {
            Px& p = grown.at(px, py);
            float a = clamp01(p.a * 2.6f);
            // The colour is rebuilt from the new alpha to keep the pixel premultiplied.
            p = {outline.r * a, outline.g * a, outline.b * a, a};
        }
    if (glow > 0) img.draw(grown.shadowOf(rgb(0xffffff), 1.2f, glow), 0, 0);
    img.draw(grown.shadowOf(rgb(0x000000), 1.0f, 0.5f), 1, 1);
    img.draw(grown, 0, 0);
    // The gradient runs over the mask's logical height, so the letters span the full range from
    // top to bottom colour.
    drawMask(layer, mask, x, y,
             linear(0, static_cast<float>(y), top, 0, static_cast<float>(y) + mask.logicalHeight(),
                    bottom));
    img.draw(layer, 0, 0);
}

// The layout mirrors about x = 55.5, the middle of the 111 pixels: wells at 3 to 38 and 73 to 108,
// discs at 49.5 and 61.5.
Image scoreBack(float s) {
    Image img(111, 35, s);
    Sdf plate = roundRect(0.5f, 0.5f, 110.5f, 34.5f, 9);
    // Dark half for black's count, light half for white's.
    Paint p = [](float x, float y) {
        Color dark = mix(rgb(0x3a3d42), rgb(0x17181b), y / 35);
        Color light = mix(rgb(0xfbfaf4), rgb(0xd9d6ca), y / 35);
        // The halves blend between x = 52 and x = 59, in the gap between the two discs.
        return mix(dark, light, smoothstep(52, 59, x));
    };
    panel(img, plate, p, 3.0f, 0.35f);
    // Digit wells.
    panel(img, roundRect(3, 7, 38, 28, 5), solid(rgb(0x101113)), 2.0f, -0.45f);
    // A negative strength makes the panel look sunken.
    panel(img, roundRect(73, 7, 108, 28, 5), solid(rgb(0xeceae0)), 2.0f, -0.3f);
    discAt(img, 0, Side::Black, 49.5f, 17.5f, 7.5f);
    discAt(img, 0, Side::White, 61.5f, 17.5f, 7.5f);
    img.fill(ring(offset(plate, -0.5f), 0.5f), rgb(0x000000, 0.6f));
    return img;
}

Image activePlayer(float s) {
    Image img(50, 49, s);
    Sdf frame = roundRect(3.5f, 5.5f, 46.5f, 45.5f, 9);
    // The glow gets a layer of its own because blur softens everything in the image it is called
    // on; the sharp frame is drawn over it afterwards.
    Image glow = Image::like(img);
    glow.fill(ring(frame, 1.6f), rgb(0xffb020, 0.9f));
    glow.blur(1.8f);
    img.draw(glow, 0, 0);
    img.fill(ring(frame, 0.9f), linear(0, 5, rgb(0xffe7a0), 0, 46, rgb(0xe07a10)));
    // Pointer at the top.
    Sdf tip = offset(polygon({{20, 0.8f}, {30, 0.8f}, {25, 5.8f}}), 0.4f);
    // Painted after the frame, so the pointer overlaps its top edge.
    img.fill(tip, linear(0, 0, rgb(0xffe7a0), 0, 6, rgb(0xf09a20)));
    img.fill(ring(tip, 0.4f), rgb(0x8a4a00, 0.7f));
    return img;
}

Image logoQuorvel(float s) {
    Image img(116, 29, s);
    Image e = emblem(27, 12.0f, s);
    img.draw(e.shadowOf(rgb(0x000000), 1.0f, 0.5f), 1, 2);
    img.draw(e, 0, 1);
    // The text starts at x = 30 and may be 84 wide, so it ends by 114 and leaves 2 pixels for the
    // outline and shadow.
    const ScaledText m = fitText(Face::SerifBold, 23, "Quorvel", 116 - 32, -0.3f, s);
    int y = (29 - m.height) / 2;
    fancyText(img, m.mask, 30, y, rgb(0x8fdc4a), rgb(0x2b7000), rgb(0x0d2400), 0.35f);
    return img;
}

// Everything follows from the height. For h = 36 the badge is 30 high and 43.5 wide, so "KMB" may
// take 35 pixels; for w = 140 the second word starts at x = 51 and may take 83, ending by 134.
Image makerBadge(int w, int h, bool onWhite, float s) {
    Image img(w, h, s);
    float bh = h - 6.0f;
    float bw = bh * 1.45f;
    Sdf badge = roundRect(2, 3, 2 + bw, 3 + bh, 6);
    panel(img, badge, linear(0, 3, rgb(0x4f7fc8), 0, 3 + bh, rgb(0x1d3f7a)), 2.5f, 0.4f, 0.4f);
    const ScaledText kmb =
        fitText(Face::SansBold, bh * 0.55f, "KMB", static_cast<int>(bw - 8), 0.5f, s);
    drawMask(img, kmb.mask, static_cast<int>(2 + (bw - kmb.width) / 2),
             static_cast<int>(3 + (bh - kmb.height) / 2), solid(rgb(0xffffff)));
    const ScaledText sw =
        fitText(Face::SansBold, bh * 0.5f, "Software", static_cast<int>(w - bw - 13), 0.2f, s);
    int tx = static_cast<int>(bw + 8), ty = static_cast<int>((h - sw.height) / 2);
    // On white, dark letters stand out without help; otherwise light letters get a dark outline so
    // that they show on other backgrounds.
    if (onWhite)
        drawMask(img, sw.mask, tx, ty,
                 linear(0, ty, rgb(0x3b4a63), 0, ty + sw.mask.logicalHeight(), rgb(0x1a2333)));
    else fancyText(img, sw.mask, tx, ty, rgb(0xe8eef8), rgb(0xa9b6ca), rgb(0x14203a), 0.0f);
    return img;
}

Image warningPicture(float s) {
    Image img(48, 48, s);
    // The offset grows the triangle by 3 and rounds its corners, so the base lies at y = 42 and
    // not at 39. Keep that room when moving the points.
    Sdf tri = offset(polygon({{24, 6}, {42, 39}, {6, 39}}), 3.0f);
    panel(img, tri, linear(0, 4, rgb(0xffd75a), 0, 42, rgb(0xe8900c)), 3.0f, 0.4f, 0.5f);
    img.fill(ring(offset(tri, -0.5f), 0.6f), rgb(0x7a4200));
    // The bar and the dot below it form the exclamation mark.
    img.fill(roundRect(21.6f, 15, 26.4f, 30, 2.2f), rgb(0x3a2200));
    img.fill(circle(24, 35, 2.6f), rgb(0x3a2200));
    return img;
}

Image networkLogo(float s) {
    Image img(53, 63, s);
    // A desk globe with a ring of linked computers.
    Image sh = Image::like(img);
    sh.fill(ellipse(27, 59, 16, 3), rgb(0x000000, 0.45f));
    sh.blur(1.5f);
    img.draw(sh, 0, 0);
    panel(img, roundRect(14, 54, 40, 59.5f, 2.5f),
          linear(0, 54, rgb(0x8a929c), 0, 60, rgb(0x4a5058)), 1.5f, 0.4f);
    // The stem overlaps the foot below and the ring above. The ring is painted after it and hides
    // its upper end.
    img.fill(roundRect(24.5f, 46, 29.5f, 55, 1),
             linear(22, 0, rgb(0x6a727c), 32, 0, rgb(0xc8ced6)));
    img.fill(ring(circle(27, 25, 23.5f), 1.3f), linear(0, 2, rgb(0xd8dde4), 0, 48, rgb(0x6a727c)));
    // Ocean and continents are put together on their own layer and drawn over the stand in one go.
    Image g = Image::like(img);
    Sdf ball = circle(27, 25, 20);
    g.fill(ball, radial(20, 17, 32, rgb(0x8fd0ff), rgb(0x0e3f86)));
    // Continents: blobs of noise inside the ball.
    g.fillCoverage(
        [&](int x, int y) {
            const float lx = g.logical(x), ly = g.logical(y);
            // Land stops half a pixel inside the ball, so it cannot spill over the rim.
            if (ball(lx, ly) > -0.5f) return 0.0f;
            // Sampling in logical coordinates gives the same continents at every scale, only with
            // finer edges.
            float n = fbm((lx - 0.5f) * 0.11f, (ly - 0.5f) * 0.11f, 4, 12);
            // Noise below 0.52 is sea and above 0.56 is land, with a soft coast between. Land
            // covers 0.85 at most, so a little of the ocean's shading shows through.
            return smoothstep(0.52f, 0.56f, n) * 0.85f;
        },
        [](float x, float y) {
            return mix(rgb(0x7fd04a), rgb(0x2f7a10), clamp01((x + y - 20) / 60));
        });
    img.draw(g, 0, 0);
    // Linked nodes.
    const float nodes[4][2] = {{15, 15}, {38, 13}, {40, 34}, {16, 35}};
    // The modulo closes the ring by linking the last node to the first. Links come before nodes,
    // so the nodes cover the line ends.
    for (int i = 0; i < 4; ++i) {
        const float* a = nodes[i];
        const float* b = nodes[(i + 1) % 4];
        img.fill(segment(a[0], a[1], b[0], b[1], 0.7f), rgb(0xffffff, 0.8f));
    }
    for (const auto& n : nodes) {
        img.fill(circle(n[0], n[1], 3.2f), rgb(0x0d2a55, 0.6f));
        img.fill(circle(n[0], n[1], 2.4f),
                 radial(n[0] - 0.8f, n[1] - 0.8f, 3, rgb(0xfff3c0), rgb(0xf0a020)));
    }
    // The highlight and rim come last and lie over the nodes as well, as if on glass.
    img.fill(ellipse(20, 15, 7, 4), rgb(0xffffff, 0.3f));
    img.fill(ring(ball, 0.5f), rgb(0x0a2450, 0.8f));
    return img;
}

Image newGamePicture(float s) {
    Image img(110, 150, s);
    discAt(img, 0, Side::Black, 55, 38, 26, 0.6f);
    discAt(img, 0, Side::White, 55, 115, 26, 0.6f);
    const ScaledText vs = scaledText(Face::SerifBold, 15, "vs", 0, s);
    // The discs reach down to y = 64 and start again at y = 89, and the text sits in that gap. It
    // is centred by its logical size, not by the mask's, which grows with the scale.
    fancyText(img, vs.mask, 55 - vs.width / 2, 77 - vs.height / 2 - 1, rgb(0xffe7a0), rgb(0xe07a10),
              rgb(0x4a2400));
    return img;
}

Image splash(float s) {
    Image img(400, 80, s);
    // The shape reaches a pixel past the picture on each side, so the border pixels are fully
    // covered. This matters because the splash is saved without alpha.
    img.fill(roundRect(-1, -1, 401, 81, 0), [](float x, float y) {
        Color c = mix(rgb(0x4aa010), rgb(0x2c6c00), y / 56);
        float n = fbm(x * 0.25f, y * 0.25f, 3, 5);
        // v is an elliptical distance from (200, 28). Its square darkens the edges: at the left
        // edge on that height v is about 0.77, which takes some 0.15 off the brightness.
        float v = std::hypot((x - 200) / 260, (y - 28) / 70);
        return shade(c, (n - 0.5f) * 0.10f + 0.10f - 0.25f * v * v);
    });
    // Bottom band for the progress text, bar and version.
    img.fill(roundRect(-1, 55, 401, 81, 0), linear(0, 55, rgb(0x2f7200), 0, 80, rgb(0x225400)));
    // A light line directly above the band's fill and a dark one a pixel higher form a groove.
    img.fill(segment(0, 55.5f, 400, 55.5f, 0.5f), rgb(0x9ee06a, 0.6f));
    img.fill(segment(0, 54.5f, 400, 54.5f, 0.5f), rgb(0x143300, 0.6f));
    // Discs across the right side, some of them turning.
    const struct {
        // Position and radius are logical; angle and lift are handed to renderDisc, and lift also
        // moves the shadow.
        float x, y, r;
        Side s;
        float angle, lift;
    } d[] = {{318, 16, 13, Side::Black, 3.14159f, 0},
             {350, 30, 13, Side::White, 3.14159f, 0},
             {381, 14, 12, Side::Black, 1.9f, 0.6f},
             {288, 38, 11, Side::White, 2.5f, 0.3f}};
    for (const auto& k : d) {
        int size = static_cast<int>(k.r * 2 + 8);
        Image disc = renderDisc(0, k.s, {k.angle, k.lift}, size, k.r, s);
        int x = static_cast<int>(k.x - size / 2.0f), y = static_cast<int>(k.y - size / 2.0f);
        // A lifted disc throws its shadow further away: lift 0 puts it 2 right and 2 down, lift
        // 0.6 puts it 3 right and 4 down, as the fractions are cut off.
        img.draw(disc.shadowOf(rgb(0x001000), 1.5f + 2 * k.lift, 0.55f),
                 x + 2 + static_cast<int>(3 * k.lift), y + 2 + static_cast<int>(4 * k.lift));
        img.draw(disc, x, y);
    }
    Image e = emblem(44, 19, s);
    img.draw(e.shadowOf(rgb(0x000000), 1.5f, 0.5f), 11, 8);
    img.draw(e, 9, 5);
    const ScaledText t = scaledText(Face::SerifBold, 38, "Quorvel", -0.5f, s);
    // The title is centred in the 55 pixels above the band. Its size is fixed, not fitted, so a
    // longer name could run into the discs.
    fancyText(img, t.mask, 60, (55 - t.height) / 2, rgb(0xffffff), rgb(0xe6f0c8), rgb(0x143300));
    return img;
}

// All parts scale with `size`: at 64 the emblem's box is 51 wide and starts at 6, at 41 it is 32
// wide and starts at 4. The opaque form is laid on white and has no drop shadow; the other keeps
// its transparent corners.
Image appLogo(int size, bool opaque, float scale) {
    Image img(size, size, scale);
    if (opaque) img.clear(rgb(0xffffff));
    float s = size;
    Sdf sq = roundRect(s * 0.04f, s * 0.04f, s * 0.96f, s * 0.96f, s * 0.2f);
    panel(
        img, sq,
        [&](float x, float y) {
            Color c = mix(rgb(0x4aa010), rgb(0x235a00), y / s);
            return shade(c, (fbm(x * 0.5f, y * 0.5f, 2, 3) - 0.5f) * 0.1f);
        },
        s * 0.08f, 0.35f, opaque ? 0.0f : 0.4f);
    int es = static_cast<int>(s * 0.8f);
    Image e = emblem(es, s * 0.32f, scale);
    int o = (size - es) / 2;
    img.draw(e.shadowOf(rgb(0x000000), s * 0.03f, 0.5f), o + 1, o + 1);
    img.draw(e, o, o);
    return img;
}

Image headerBar(float s) {
    Image img(339, 8, s);
    img.fill(roundRect(-1, -1, 340, 9, 0), [](float x, float y) {
        Color c = mix(rgb(0x3a8a00), rgb(0x1d3f7a), smoothstep(0, 339, x));
        // Shading falls from light at the top through none at y = 5 to dark at the bottom, which
        // makes the flat bar look rounded.
        return shade(c, 0.35f - y * 0.07f);
    });
    img.fill(segment(0, 7.5f, 339, 7.5f, 0.5f), rgb(0x000000, 0.3f));
    return img;
}

Image signature(float s) {
    Image img(56, 23, s);
    const ScaledText m = scaledText(Face::SerifItalic, 19, "kmb", -0.5f, s);
    drawMask(img, m.mask, (56 - m.width) / 2, 1, solid(rgb(0x1d3f7a)));
    // A flourish under the name.
    img.fill(
        [](float x, float y) {
            // c is the height of a sine wave about y = 18.5.
            float c = 18.5f + 2.2f * std::sin((x - 6) * 0.16f);
            // This is the vertical distance to the wave, less a half thickness of 0.45 at x = 28
            // that tapers to 0 at x = 4 and x = 52. It is close enough to a true distance because
            // the wave is nearly flat.
            float d = std::fabs(y - c) - 0.45f * (1 - std::fabs(x - 28) / 24);
            // A large positive value means far outside, so nothing is drawn beyond the two ends.
            return (x < 4 || x > 52) ? 1e3f : d;
        },
        rgb(0x1d3f7a));
    return img;
}

// Places n pictures side by side, with `one` called for index 0 to n - 1. Each should measure w by
// h logical pixels, or it will not fit its cell.
Image strip(Image (*one)(int, float), int n, int w, int h, float scale) {
    Image s(w * n, h, scale);
    for (int i = 0; i < n; ++i) s.draw(one(i, scale), w * i, 0);
    return s;
}

}  // namespace

void makeUi(const std::string& dir) {
    // Every picture at each render scale: "score_back.png", "score_back@2x.png" ...
    for (int scale : kRenderScales) {
        const float s = static_cast<float>(scale);
        // save reads the loop's scale for the file suffix, so it is made anew in each round. Pass
        // alpha as false only for pictures that cover their whole area.
        auto save = [&](const Image& img, const char* name, bool alpha = true) {
            img.savePng(dir + "/" + name + ScaleSuffix(scale) + ".png", alpha);
        };
        save(scoreBack(s), "score_back");
        save(activePlayer(s), "active_player");
        save(logoQuorvel(s), "logo_quorvel");
        save(makerBadge(140, 36, false, s), "logo_maker");
        save(playerKinds(s), "player_kinds");
        // The count and cell size must agree with pageIcon: 14 icons of 16 pixels make a strip 224
        // wide.
        save(strip(pageIcon, 14, 16, 16, s), "page_icons");
        save(warningPicture(s), "warning");
        save(networkLogo(s), "network_logo");
        save(newGamePicture(s), "newgame_picture");
        save(saveImages(s), "save_images");
        save(volumeIcons(s), "volume_icons");
        save(chatGlyph(s), "chat_glyph");
        save(replayGlyphs(s), "replay_glyphs");
        save(undoGlyph(s), "undo_glyph");
        save(hintGlyph(s), "hint_glyph");
        save(splash(s), "splash", false);
        save(appLogo(41, true, s), "about_applogo", false);
        save(makerBadge(132, 48, true, s), "about_maker_logo");
        save(headerBar(s), "about_header_bar", false);
        save(signature(s), "about_signature");
        save(appLogo(64, false, s), "app_icon");
    }
}

}  // namespace art
