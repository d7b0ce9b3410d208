// Small icons: player kinds, page icons, save images, volume, chat glyph.
#include "Icons.h"

#include "Discs.h"
#include "Text.h"

#include <cmath>

namespace art {

namespace {

const float kPi = 3.14159265f;

// Glossy fill: lighter at the top, a dark rim, a soft drop shadow.
void gloss(Image& img, const Sdf& s, Color base, float top, float bottom, bool shadow = true) {
    if (shadow) {
        Image sh = Image::like(img);
        sh.fill(translate(s, 0.4f, 0.8f), rgb(0x000000, 0.45f));
        sh.blur(0.6f);
        img.draw(sh, 0, 0);
    }
    img.fill(s, linear(0, top, shade(base, 0.35f), 0, bottom, shade(base, -0.15f)));
    // Moving the edge inwards by 0.4 before taking the ring keeps the dark rim within the shape,
    // so the icon does not grow.
    img.fill(ring(offset(s, -0.4f), 0.4f), shade(base, -0.55f), 0.9f);
}

// Fills a 16 by 16 cell whose top left is (ox, oy). The shoulders are an ellipse centred at oy +
// 15.5, cut off at oy + 15 to give a flat base. The head comes second, so its shadow can fall on
// the shoulders.
void person(Image& img, float ox, float oy, Color c) {
    Sdf head = circle(ox + 8, oy + 5, 3.2f);
    Sdf body =
        intersect(ellipse(ox + 8, oy + 15.5f, 6.2f, 6.5f), roundRect(ox, oy, ox + 16, oy + 15, 0));
    gloss(img, body, c, oy + 9, oy + 15);
    gloss(img, head, shade(c, 0.15f), oy + 1.5f, oy + 8.5f);
}

// The stand is painted first and starts at oy + 12, so the casing, which reaches down to oy +
// 12.5, hides the joint.
void monitor(Image& img, float ox, float oy) {
    gloss(img, roundRect(ox + 5.5f, oy + 12, ox + 10.5f, oy + 15, 1), rgb(0x8a9099), oy + 12,
          oy + 15);
    Sdf body = roundRect(ox + 1, oy + 2, ox + 15, oy + 12.5f, 1.8f);
    gloss(img, body, rgb(0x5a616b), oy + 2, oy + 12);
    img.fill(roundRect(ox + 2.6f, oy + 3.6f, ox + 13.4f, oy + 10.8f, 0.8f),
             linear(0, oy + 3, rgb(0x7fd3ff), 0, oy + 11, rgb(0x1c5fa8)));
    img.fill(polygon({{ox + 3, oy + 4}, {ox + 9, oy + 4}, {ox + 3, oy + 8}}), rgb(0xffffff, 0.35f));
}

void speech(Image& img, float ox, float oy, Color c) {
    // The tail starts at oy + 10, inside the box that ends at oy + 11.5. That overlap makes one
    // outline out of both, with no rim drawn between them.
    Sdf bubble = unite(roundRect(ox + 1, oy + 2, ox + 15, oy + 11.5f, 3.5f),
                       polygon({{ox + 4, oy + 10}, {ox + 8, oy + 10}, {ox + 3.5f, oy + 14.5f}}));
    gloss(img, bubble, c, oy + 2, oy + 13);
    for (int i = 0; i < 3; ++i)
        img.fill(circle(ox + 5 + i * 3, oy + 6.8f, 0.95f), rgb(0xffffff, 0.95f));
}

// Builds the globe in a layer of its own, so that the shadow is cast by the finished ball as a
// whole and lies beneath it.
void globe(Image& img, float cx, float cy, float r, Color sea) {
    Image g = Image::like(img);
    Sdf ball = circle(cx, cy, r);
    g.fill(ball,
           radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.6f, shade(sea, 0.45f), shade(sea, -0.35f)));
    // The line width grows with the ball but has a floor: for r = 7 the product is 0.315, so 0.35
    // is used.
    float lw = std::max(0.35f, r * 0.045f);
    Color line = rgb(0xffffff, 0.55f);
    Image lines = Image::like(img);
    lines.fill(ring(ellipse(cx, cy, r * 0.45f, r), lw), line);
    lines.fill(segment(cx, cy - r, cx, cy + r, lw), line);
    lines.fill(segment(cx - r, cy, cx + r, cy, lw), line);
    // These two ellipses are centred outside the ball, and only their near edges show, as curved
    // parallels 0.4 r above and below the middle: for r = 7 and cy = 8, at y = 5.2 and 10.8.
    lines.fill(ring(ellipse(cx, cy - r * 1.25f, r * 1.1f, r * 0.85f), lw), line);
    lines.fill(ring(ellipse(cx, cy + r * 1.25f, r * 1.1f, r * 0.85f), lw), line);
    // The grid ellipses reach beyond the ball, so the lines are copied only at pixels whose place
    // lies inside it. Filling them straight into g would leave strokes outside the globe.
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (ball(g.logical(x), g.logical(y)) < 0)
                g.blend(x, y, lines.get(x, y), lines.get(x, y).a > 0 ? 1.0f : 0.0f);
    g.fill(ring(offset(ball, -0.4f), 0.45f), shade(sea, -0.6f), 0.9f);
    g.fill(ellipse(cx - r * 0.35f, cy - r * 0.45f, r * 0.35f, r * 0.22f), rgb(0xffffff, 0.35f));
    Image sh = g.shadowOf(rgb(0x000000), std::max(0.6f, r * 0.08f), 0.4f);
    img.draw(sh, 0, 1);
    img.draw(g, 0, 0);
}

void textGlyph(Image& img, const std::string& t, float size, float cx, float cy, Color c) {
    // Placed by its size at scale 1, so that it sits at the same place at every scale.
    const Image one = textMask(Face::SansBold, size, t);
    Image m = textMask(Face::SansBold, size, t, 0, img.scale());
    // The position is rounded to whole logical pixels, halves away from zero: a mask 7 wide around
    // cx = 8 starts at 4.5, rounded to 5.
    drawMask(img, m, static_cast<int>(std::lround(cx - one.width() / 2.0f)),
             static_cast<int>(std::lround(cy - one.height() / 2.0f)), solid(c));
}

void gear(Image& img, float cx, float cy, float r, Color c) {
    // Gives the radial gap to an outline that changes with the angle. cos(8a) peaks eight times
    // per turn, hence eight teeth, and the narrow smoothstep range makes their flanks steep. The
    // outline runs between 0.78 r and r: for r = 7.3, from about 5.7 to 7.3.
    Sdf teeth = [=](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        float rr = std::hypot(x - cx, y - cy);
        float tooth = smoothstep(-0.2f, 0.2f, std::cos(a * 8)) * r * 0.22f;
        return rr - (r * 0.78f + tooth);
    };
    Sdf g = subtract(teeth, circle(cx, cy, r * 0.32f));
    gloss(img, g, c, cy - r, cy + r);
}

void archive(Image& img, float ox, float oy, Color c) {
    gloss(img, roundRect(ox + 2, oy + 6, ox + 14, oy + 15, 1.5f), c, oy + 6, oy + 15);
    // The lid overlaps the box by 1.5 pixels and casts no shadow, which would otherwise darken the
    // box front.
    gloss(img, roundRect(ox + 1, oy + 3.5f, ox + 15, oy + 7.5f, 1.2f), shade(c, 0.1f), oy + 3,
          oy + 8, false);
    img.fill(roundRect(ox + 6, oy + 9, ox + 10, oy + 10.8f, 0.8f), shade(c, -0.5f));
}

void arrowDown(Image& img, float cx, float top, float bottom, Color c) {
    // The shaft ends 3 above the tip and the head begins 4.5 above it, so they overlap and merge
    // into one outline. A distance from top to bottom of less than 3 would turn the shaft's box
    // upside down.
    Sdf a = unite(roundRect(cx - 1.6f, top, cx + 1.6f, bottom - 3, 0.5f),
                  polygon({{cx - 4, bottom - 4.5f}, {cx + 4, bottom - 4.5f}, {cx, bottom}}));
    gloss(img, a, c, top, bottom);
}

void badX(Image& img, float cx, float cy, float r) {
    gloss(img, circle(cx, cy, r), rgb(0xd8362a), cy - r, cy + r);
    img.fill(segment(cx - r * 0.45f, cy - r * 0.45f, cx + r * 0.45f, cy + r * 0.45f, 0.7f),
             rgb(0xffffff));
    img.fill(segment(cx + r * 0.45f, cy - r * 0.45f, cx - r * 0.45f, cy + r * 0.45f, 0.7f),
             rgb(0xffffff));
}

void cycle(Image& img, float cx, float cy, float r, Color c) {
    // Two equal arcs half a turn apart, each with its own arrow head.
    for (int k = 0; k < 2; ++k) {
        float a0 = k * kPi;
        Sdf arc = [=](float x, float y) {
            float a = std::atan2(y - cy, x - cx) - a0;
            while (a < 0) a += 2 * kPi;
            float d = std::fabs(std::hypot(x - cx, y - cy) - r) - 1.1f;
            // The arc covers 2.4 radians, about 138 degrees, of its half turn. Beyond that the
            // large distance counts as outside and leaves a gap for the head.
            return a < 2.4f ? d : 1e3f;
        };
        float ex = cx + r * std::cos(a0 + 2.4f), ey = cy + r * std::sin(a0 + 2.4f);
        // (tx, ty) is the direction of travel at the arc's end, clockwise on screen as y points
        // down. The head's base lies 2.6 to either side of the end, and its tip 3 ahead.
        float tx = -std::sin(a0 + 2.4f), ty = std::cos(a0 + 2.4f);
        Sdf head = polygon({{ex - ty * 2.6f, ey + tx * 2.6f},
                            {ex + ty * 2.6f, ey - tx * 2.6f},
                            {ex + tx * 3.0f, ey + ty * 3.0f}});
        gloss(img, unite(arc, head), c, cy - r, cy + r, false);
    }
}

void miniDisc(Image& img, Side side, float cx, float cy, float r) {
    // Leaves at least one pixel around the disc: r = 5 gives a 12 pixel image.
    int size = static_cast<int>(std::ceil(r * 2 + 2));
    Image d = renderDisc(0, side, {}, size, r, img.scale());
    // Whole-pixel placement can move the centre by up to half a pixel. For r = 5 and cy = 6.5 the
    // image starts at 0.5, rounded to 1, and the disc's centre lands on y = 7.
    int x = static_cast<int>(std::lround(cx - size / 2.0f)),
        y = static_cast<int>(std::lround(cy - size / 2.0f));
    img.draw(d.shadowOf(rgb(0x000000), 0.6f, 0.5f), x, y + 1);
    img.draw(d, x, y);
}

void trophy(Image& img, float ox, float oy) {
    Color gold = rgb(0xe0a82a);
    gloss(img, roundRect(ox + 4, oy + 13, ox + 12, oy + 15.5f, 0.8f), rgb(0x6b4a2a), oy + 13,
          oy + 15.5f);
    gloss(img, roundRect(ox + 7, oy + 9, ox + 9, oy + 13, 0.3f), gold, oy + 9, oy + 13, false);
    // The handles are full rings; the bowl painted afterwards hides their inner halves.
    img.fill(ring(circle(ox + 3, oy + 5.5f, 2.4f), 0.7f), shade(gold, -0.2f));
    img.fill(ring(circle(ox + 13, oy + 5.5f, 2.4f), 0.7f), shade(gold, -0.2f));
    Sdf bowl = intersect(ellipse(ox + 8, oy + 2, 5.5f, 8.5f),
                         roundRect(ox, oy + 1.5f, ox + 16, oy + 16, 0));
    gloss(img, bowl, gold, oy + 1, oy + 10, false);
}

void magnifier(Image& img, float ox, float oy) {
    // The handle goes first, so that the frame of the lens covers its upper end.
    gloss(img, segment(ox + 10, oy + 10, ox + 14.5f, oy + 14.5f, 1.7f), rgb(0x6b4a2a), oy + 10,
          oy + 15);
    Sdf lens = circle(ox + 6.5f, oy + 6.5f, 4.6f);
    img.fill(lens, radial(ox + 5, oy + 5, 6, rgb(0xe8f6ff, 0.9f), rgb(0x7fb4e0, 0.8f)));
    img.fill(ring(lens, 0.9f), rgb(0x50565e));
    img.fill(ellipse(ox + 5, oy + 4.8f, 1.8f, 1.1f), rgb(0xffffff, 0.8f));
}

void antenna(Image& img, float ox, float oy) {
    Color steel = rgb(0x7a828c);
    gloss(img, polygon({{ox + 8, oy + 6}, {ox + 12, oy + 15.5f}, {ox + 4, oy + 15.5f}}), steel,
          oy + 6, oy + 15);
    gloss(img, circle(ox + 8, oy + 5.5f, 1.8f), rgb(0x3a8a00), oy + 3, oy + 8, false);
    for (int k = 1; k <= 2; ++k)
        for (int s : {-1, 1}) {
            // The radii are 5.2 and 7.6. The clips keep the waves 1.5 pixels clear of the mast's
            // axis on both sides and cut them off below oy + 9; the outer pair is fainter, at 0.70
            // against 0.95.
            float r = 2.8f + k * 2.4f;
            Sdf arc = intersect(ring(circle(ox + 8, oy + 5.5f, r), 0.55f),
                                s < 0 ? roundRect(ox - 9, oy - 5, ox + 6.5f, oy + 9, 0)
                                      : roundRect(ox + 9.5f, oy - 5, ox + 25, oy + 9, 0));
            img.fill(arc, rgb(0x2f7fd0, 0.95f - 0.25f * (k - 1)));
        }
}

void plug(Image& img, float ox, float oy) {
    // An arrow entering a framed box: joining somebody else's game.
    gloss(img, roundRect(ox + 6, oy + 2, ox + 15, oy + 14, 2), rgb(0x7a828c), oy + 2, oy + 14);
    img.fill(roundRect(ox + 7.6f, oy + 3.6f, ox + 13.4f, oy + 12.4f, 1), rgb(0x1d2c3f));
    Sdf arrow = unite(roundRect(ox + 0.5f, oy + 6.6f, ox + 7, oy + 9.4f, 0.6f),
                      polygon({{ox + 6, oy + 4}, {ox + 11, oy + 8}, {ox + 6, oy + 12}}));
    gloss(img, arrow, rgb(0x3a9a10), oy + 4, oy + 12);
}

void chip(Image& img, float ox, float oy) {
    // Each pass lays one bar across the whole cell and one down it. The body painted afterwards
    // hides their middles, so what remains looks like four pins on each side.
    for (int i = 0; i < 4; ++i) {
        float p = oy + 3.5f + i * 3;
        img.fill(roundRect(ox + 0.5f, p, ox + 15.5f, p + 1.3f, 0.3f), rgb(0xb8bec6));
        img.fill(roundRect(ox + 3.5f + i * 3, oy + 0.5f, ox + 4.8f + i * 3, oy + 15.5f, 0.3f),
                 rgb(0xb8bec6));
    }
    gloss(img, roundRect(ox + 2.5f, oy + 2.5f, ox + 13.5f, oy + 13.5f, 1.5f), rgb(0x2b3036), oy + 2,
          oy + 14);
    img.fill(roundRect(ox + 5, oy + 5, ox + 11, oy + 11, 1),
             linear(0, oy + 5, rgb(0x8fe05a), 0, oy + 11, rgb(0x2f7a00)));
}

}  // namespace

Image playerKinds(float scale) {
    Image img(48, 16, scale);
    person(img, 0, 0, rgb(0x46a21a));
    monitor(img, 16, 0);
    person(img, 32, 0, rgb(0x2f7fd0));
    // An amber ring and dot in the upper right corner mark the third picture, besides its blue
    // colour.
    img.fill(ring(circle(32 + 13, 3.2f, 2.1f), 0.5f), rgb(0xf0a020));
    img.fill(circle(32 + 13, 3.2f, 0.8f), rgb(0xf0a020));
    return img;
}

// Draws the 16 by 16 icon of one page. Number 10 has no case of its own and gets the magnifier, as
// does a number outside the list. Within a case the later part lies on top, as the white disc does
// on the black one.
Image pageIcon(int page, float scale) {
    Image img(16, 16, scale);
    switch (page) {
        case 0:  // new game
            miniDisc(img, Side::Black, 6, 6.5f, 5.0f);
            miniDisc(img, Side::White, 10, 9.5f, 5.0f);
            break;
        case 1:
            antenna(img, 0, 0);
            break;  // host
        case 2:
            trophy(img, 0, 0);
            break;  // game over
        case 3:
            gear(img, 8, 8, 7.3f, rgb(0x8a929c));
            break;  // configuration
        case 4:     // help
            gloss(img, circle(8, 8, 7), rgb(0x2f7fd0), 1, 15);
            textGlyph(img, "?", 11, 8, 8, rgb(0xffffff));
            break;
        case 5:
            plug(img, 0, 0);
            break;  // join
        case 6:
            globe(img, 8, 8, 7, rgb(0x2f7fd0));
            break;  // language
        case 7:
            speech(img, 0, 0, rgb(0x3a9a10));
            break;  // chat
        case 8:     // warning
            // Growing the triangle by 1 reaches past its corner points, from y = 2 at the tip to
            // about y = 1, which is where the gradient starts.
            gloss(img, offset(polygon({{8, 2}, {14.2f, 13.6f}, {1.8f, 13.6f}}), 1.0f),
                  rgb(0xf2b01e), 1, 15);
            textGlyph(img, "!", 9, 8, 9.2f, rgb(0x3a2600));
            break;
        case 9:  // save game
            archive(img, 0, 0, rgb(0xc89a5e));
            arrowDown(img, 8, 0.5f, 10, rgb(0x3a9a10));
            break;
        case 11:  // saved games: the archive box with a play mark
            archive(img, 0, 0, rgb(0xc89a5e));
            gloss(img, polygon({{7.5f, 6}, {15, 10.5f}, {7.5f, 15}}), rgb(0x3a9a10), 6, 15);
            break;
        case 12:  // transcript: a sheet with lines of moves
            gloss(img, roundRect(3, 1, 13, 15, 1.2f), rgb(0xf2efe4), 1, 15);
            // The fourth line stops at x = 9 instead of 11 to leave room for the disc in the lower
            // corner.
            for (int i = 0; i < 4; ++i)
                img.fill(roundRect(5, 4 + i * 2.6f, i == 3 ? 9 : 11, 4.9f + i * 2.6f, 0.4f),
                         rgb(0x5a616b));
            miniDisc(img, Side::Black, 11.5f, 12.5f, 3.0f);
            break;
        case 13:  // analysis: a sheet with the line of a game's evaluation
            gloss(img, roundRect(1, 2, 15, 14, 1.2f), rgb(0xf2efe4), 2, 14);
            img.fill(roundRect(2.5f, 7.7f, 13.5f, 8.3f, 0.2f), rgb(0xa8a29a));
            // Three segments share their end points (6, 5) and (9, 9), so they join into one line;
            // the red dot sits on the second joint.
            img.fill(unite(unite(segment(3, 10, 6, 5, 0.8f), segment(6, 5, 9, 9, 0.8f)),
                           segment(9, 9, 13, 4, 0.8f)),
                     rgb(0x2e3338));
            img.fill(circle(9, 9, 1.9f), rgb(0xd02222));
            break;
        default:
            magnifier(img, 0, 0);
            break;  // lookup
    }
    return img;
}

// Six cells of 16 pixels in one row. The second and third arguments of triangle are the x of its
// upright side and of its tip within the cell, so triangle(16, 11, 4) points left.
Image replayGlyphs(float scale) {
    Image img(16 * 6, 16, scale);
    const Color ink = rgb(0x2e3338);
    auto triangle = [](float ox, float left, float right) {
        // Pointing right when right > left, left otherwise; 10 pixels high.
        return polygon({{ox + left, 3}, {ox + right, 8}, {ox + left, 13}});
    };
    // 0 to the start, 1 one move back, 2 play on, 3 pause, 4 one move on, 5 to the end.
    img.fill(unite(roundRect(3, 3, 5, 13, 0.4f), triangle(0, 13, 5.5f)), ink);
    img.fill(triangle(16, 11, 4), ink);
    img.fill(unite(triangle(32, 2, 8.5f), triangle(32, 8, 14.5f)), ink);
    img.fill(unite(roundRect(48 + 4, 3, 48 + 7, 13, 0.5f), roundRect(48 + 9, 3, 48 + 12, 13, 0.5f)),
             ink);
    img.fill(triangle(64, 5, 12), ink);
    img.fill(unite(triangle(80, 3, 10.5f), roundRect(80 + 11, 3, 80 + 13, 13, 0.4f)), ink);
    return img;
}

Image undoGlyph(float scale) {
    Image img(16, 16, scale);
    // A hooked arrow turning back to the left.
    Sdf hook = [](float x, float y) {
        // A ring with its lower left quarter removed: there the distance is raised to 1000, far
        // outside the shape. Its top band runs from y = 3.3 to 5.7, exactly the height of the
        // shaft, so the two join without a step.
        const float cx = 9, cy = 9, r = 4.5f;
        const float d = std::fabs(std::hypot(x - cx, y - cy) - r) - 1.2f;
        return (x < cx && y > cy) ? std::max(d, 1e3f) : d;
    };
    Sdf shaft = roundRect(4.5f, 3.3f, 9.5f, 5.7f, 0.6f);
    Sdf head = polygon({{1, 4.5f}, {6, 0.5f}, {6, 8.5f}});
    gloss(img, unite(unite(intersect(hook, roundRect(4, 0, 16, 16, 0)), shaft), head),
          rgb(0x2f7fd0), 1, 15);
    return img;
}

Image hintGlyph(float scale) {
    Image img(16, 16, scale);
    // A light bulb.
    Sdf glass = unite(circle(8, 6.5f, 5), roundRect(5.5f, 8, 10.5f, 11.5f, 1));
    gloss(img, glass, rgb(0xf2c230), 1, 12);
    img.fill(ellipse(6.3f, 4.8f, 1.6f, 1.1f), rgb(0xffffff, 0.7f));
    // The socket starts just below the glass, which ends at 11.5, and has no shadow that could
    // smudge it.
    gloss(img, roundRect(5.8f, 11.8f, 10.2f, 14.8f, 0.8f), rgb(0x8a929c), 11.8f, 15, false);
    return img;
}

// Each picture is drawn in a 16 by 16 image of its own first. Whatever reaches the cell's edge,
// such as the turning arrows at about x = 16, is then cut off instead of running into its
// neighbour.
Image saveImages(float scale) {
    Image img(64, 16, scale);
    Image a(16, 16, scale);
    archive(a, 0, 0, rgb(0xa8a29a));
    badX(a, 11.5f, 11.5f, 4.0f);
    img.draw(a, 0, 0);
    Image b(16, 16, scale);
    archive(b, 0, 0, rgb(0xc89a5e));
    arrowDown(b, 8, 0.5f, 10, rgb(0x3a9a10));
    img.draw(b, 16, 0);
    Image c(16, 16, scale);
    archive(c, 0, 0, rgb(0xc89a5e));
    cycle(c, 11.3f, 5.0f, 3.6f, rgb(0x3a9a10));
    img.draw(c, 32, 0);
    Image d(16, 16, scale);
    chip(d, 0, 0);
    img.draw(d, 48, 0);
    return img;
}

Image volumeIcons(float scale) {
    Image img(32, 13, scale);
    for (int k = 0; k < 2; ++k) {
        float ox = k * 16.0f;
        Sdf spk = unite(roundRect(ox + 1, 4, ox + 4.5f, 9, 0.6f),
                        polygon({{ox + 3.5f, 4.2f}, {ox + 8, 1}, {ox + 8, 12}, {ox + 3.5f, 8.8f}}));
        gloss(img, spk, rgb(0x8a929c), 1, 12);
        if (k == 0) {
            img.fill(segment(ox + 10, 4, ox + 14.5f, 8.5f, 0.75f), rgb(0xd8362a));
            img.fill(segment(ox + 14.5f, 4, ox + 10, 8.5f, 0.75f), rgb(0xd8362a));
        } else {
            // The radii 3.0, 5.3 and 7.6 share a centre inside the speaker, and the clip keeps
            // only the parts right of ox + 9. The clip is taller than the picture, so the largest
            // wave is cut by the picture's own edge.
            for (int w = 0; w < 3; ++w) {
                Sdf arc = intersect(ring(circle(ox + 7, 6.5f, 3.0f + w * 2.3f), 0.55f),
                                    roundRect(ox + 9, -2, ox + 20, 15, 0));
                img.fill(arc, rgb(0x3a9a10));
            }
        }
    }
    return img;
}

// The same bubble as page 7 of pageIcon, in blue instead of green.
Image chatGlyph(float scale) {
    Image img(16, 16, scale);
    speech(img, 0, 0, rgb(0x2f7fd0));
    return img;
}

}  // namespace art
