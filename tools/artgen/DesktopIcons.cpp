// The desktop's icons: the program and the two add-on file types.
#include "DesktopIcons.h"

#include <algorithm>
#include <filesystem>

#include "Discs.h"

namespace art {

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A sheet of paper with its upper right corner folded, the common sign of a file; the
// emblem is drawn on its lower part by `drawEmblem`.
template <typename Emblem>
Image documentIcon(int size, Emblem drawEmblem) {
    // Every measure is a fraction of the size, so one drawing serves all sizes. At 48 pixels the
    // page spans x from about 7.7 to 40.3 and the fold is about 10.6 wide.
    const float s = static_cast<float>(size);
    const float x0 = s * 0.16f, x1 = s * 0.84f, y0 = s * 0.04f, y1 = s * 0.96f;
    const float fold = s * 0.22f;
    // Five corners: the upper right one is replaced by the slanted edge of the fold.
    Sdf page = polygon({{x0, y0}, {x1 - fold, y0}, {x1, y0 + fold}, {x1, y1}, {x0, y1}});
    Image sheet(size, size);
    sheet.fill(page, linear(0, y0, rgb(0xffffff), 0, y1, rgb(0xdfe6d8)));
    // The lower limit keeps the outline visible on small icons. It applies at 16, 22 and 24
    // pixels; at 32 the width is already about 0.58.
    const float line = std::max(0.5f, s * 0.018f);
    sheet.fill(ring(page, line), rgb(0x52604a));
    // The flap shares the slanted edge with the page, so together they leave no gap.
    Sdf corner = polygon({{x1 - fold, y0}, {x1 - fold, y0 + fold}, {x1, y0 + fold}});
    sheet.fill(corner, linear(x1 - fold, y0, rgb(0xc9d3c0), x1, y0 + fold, rgb(0xf4f7f0)));
    sheet.fill(ring(corner, line), rgb(0x52604a));
    // The emblem goes on before the shadow is made, so the shadow is taken from the finished
    // sheet.
    drawEmblem(sheet, s);

    Image img(size, size);
    // Integer division sets the drop: one pixel up to size 64, two at 128 and five at 256.
    img.draw(sheet.shadowOf(rgb(0x000000), std::max(0.6f, s * 0.02f), 0.35f), 0,
             std::max(1, size / 48));
    img.draw(sheet, 0, 0);
    return img;
}

}  // namespace

Image programIcon(int size) {
    // The logo of the about box and the window, drawn at the size asked for.
    Image img(size, size);
    const float s = static_cast<float>(size);
    Sdf sq = roundRect(s * 0.04f, s * 0.04f, s * 0.96f, s * 0.96f, s * 0.2f);
    img.fill(sq, linear(0, 0, rgb(0x4aa010), 0, s, rgb(0x235a00)));
    img.fill(ring(sq, std::max(0.5f, s * 0.02f)), rgb(0x1a4200));
    const float r = s * 0.3f;
    // The disc image is wider than the disc itself, 0.8 against 0.6 of the icon, which leaves a
    // margin for the soft edge and shadow. At size 256 it is 204 pixels wide and `o` is 26.
    const int ds = static_cast<int>(s * 0.8f);
    Image black = renderDisc(0, Side::Black, {}, ds, r);
    Image white = renderDisc(0, Side::White, {}, ds, r);
    const int o = (size - ds) / 2;
    // Black upper left, white lower right, overlapping like discs on the board.
    const int shift = static_cast<int>(s * 0.09f);
    img.draw(black.shadowOf(rgb(0x000000), std::max(0.6f, s * 0.03f), 0.5f), o - shift + 1,
             o - shift + 1);
    img.draw(black, o - shift, o - shift);
    // Drawn after the black disc so that the white disc's shadow falls on it.
    img.draw(white.shadowOf(rgb(0x000000), std::max(0.6f, s * 0.03f), 0.5f), o + shift + 1,
             o + shift + 1);
    img.draw(white, o + shift, o + shift);
    return img;
}

Image moduleFileIcon(int size) {
    return documentIcon(size, [](Image& img, float s) {
        // A green chip with pins on every side and two discs on it.
        const float cx = s * 0.5f, cy = s * 0.6f, h = s * 0.2f;
        const float pin = std::max(0.5f, s * 0.022f);
        // Three lines in each direction pass right through the chip. The body painted afterwards
        // hides their middles, and the ends that stick out look like twelve pins.
        for (int i = -1; i <= 1; ++i) {
            const float t = i * h * 0.55f;
            img.fill(segment(cx - h - s * 0.07f, cy + t, cx + h + s * 0.07f, cy + t, pin),
                     rgb(0x8a8f86));
            img.fill(segment(cx + t, cy - h - s * 0.07f, cx + t, cy + h + s * 0.07f, pin),
                     rgb(0x8a8f86));
        }
        Sdf body = roundRect(cx - h, cy - h, cx + h, cy + h, s * 0.035f);
        img.fill(body, linear(0, cy - h, rgb(0x3a8a00), 0, cy + h, rgb(0x1f5200)));
        img.fill(ring(body, std::max(0.5f, s * 0.012f)), rgb(0x143800));
        const float r = h * 0.42f;
        // Offsets of 0.95 r on both axes put the centres about 2.7 r apart, so the two discs do
        // not touch. Each gradient starts 0.35 r up and left of its disc's centre, which lights
        // both from the same side.
        img.fill(circle(cx - r * 0.95f, cy - r * 0.95f, r),
                 radial(cx - r * 1.3f, cy - r * 1.3f, r * 1.6f, rgb(0x555555), rgb(0x0a0a0a)));
        img.fill(circle(cx + r * 0.95f, cy + r * 0.95f, r),
                 radial(cx + r * 0.6f, cy + r * 0.6f, r * 1.6f, rgb(0xffffff), rgb(0xc8c8c8)));
    });
}

Image skinFileIcon(int size) {
    return documentIcon(size, [](Image& img, float s) {
        // A painter's palette with a thumb hole and four paints.
        const float cx = s * 0.5f, cy = s * 0.62f;
        // The hole is cut from the shape itself, not painted over, so the page shows through it
        // and the outline below also runs round its edge.
        Sdf board = subtract(ellipse(cx, cy, s * 0.27f, s * 0.21f),
                             circle(cx + s * 0.12f, cy + s * 0.08f, s * 0.05f));
        img.fill(board, linear(0, cy - s * 0.2f, rgb(0xe2b277), 0, cy + s * 0.2f, rgb(0xa8743a)));
        img.fill(ring(board, std::max(0.5f, s * 0.014f)), rgb(0x6b4523));
        const float r = s * 0.055f;
        img.fill(circle(cx - s * 0.15f, cy - s * 0.02f, r), rgb(0xd23a2a));
        img.fill(circle(cx - s * 0.06f, cy - s * 0.11f, r), rgb(0x2e7bd6));
        img.fill(circle(cx + s * 0.06f, cy - s * 0.11f, r), rgb(0xf2c12e));
        img.fill(circle(cx - s * 0.07f, cy + s * 0.09f, r), rgb(0x3a8a00));
    });
}

// Creates the folders first; ones that exist already are fine. If a folder cannot be created,
// create_directories throws and the remaining sizes are not written.
void makeDesktopIcons(const std::string& dir) {
    for (const int size : kSizes) {
        const std::string folder =
            dir + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/";
        std::filesystem::create_directories(folder + "apps");
        std::filesystem::create_directories(folder + "mimetypes");
        programIcon(size).savePng(folder + "apps/quorvel.png");
        moduleFileIcon(size).savePng(folder + "mimetypes/application-x-quorvel-ai-module.png");
        skinFileIcon(size).savePng(folder + "mimetypes/application-x-quorvel-skin.png");
    }
}

}  // namespace art
