// The board pictures of the high-contrast skin, which it carries beside its window
// backgrounds: squares in a strong blue with black grid lines, on which both disc colours
// stand out; a large mark of the last move made of shapes (a thick ring and a cross, black
// edged, readable on either disc without telling colours apart); and a ring with a dot on
// every square where the player may move.
#include "Art.h"
#include "Image.h"

namespace art {

namespace {

Image contrastSquares(int scale) {
    Image img(43 * 5, 43, static_cast<float>(scale));
    for (int i = 0; i < 5; ++i) {
        const float x = 43.0f * i;
        img.fill(roundRect(x, 0, x + 43, 43, 0), rgb(0x000000));
        img.fill(roundRect(x + 2, 2, x + 41, 41, 1.0f), rgb(0x1e5aa0));
    }
    return img;
}

Image lastMoveMark(int scale) {
    Image img(41, 41, static_cast<float>(scale));
    const float c = 20.5f;
    // A thick ring and a cross, each black edged.
    Sdf ringShape = ring(circle(c, c, 11.0f), 2.6f);
    Sdf cross =
        unite(segment(c - 6, c - 6, c + 6, c + 6, 2.2f), segment(c - 6, c + 6, c + 6, c - 6, 2.2f));
    Sdf mark = unite(ringShape, cross);
    img.fill(offset(mark, 1.6f), rgb(0x000000));
    img.fill(mark, rgb(0xffd800));
    return img;
}

Image legalMoveMark(int scale) {
    Image img(43, 43, static_cast<float>(scale));
    const float c = 21.5f;
    Sdf hollow = ring(circle(c, c, 8.5f), 1.6f);
    Sdf dot = circle(c, c, 2.4f);
    Sdf mark = unite(hollow, dot);
    img.fill(offset(mark, 1.3f), rgb(0x000000));
    img.fill(mark, rgb(0xffffff));
    return img;
}

}  // namespace

void makeContrastBoard(const std::string& dir) {
    for (int scale : kRenderScales) {
        const std::string suffix = ScaleSuffix(scale) + ".png";
        contrastSquares(scale).savePng(dir + "/contrast_back" + suffix, false);
        lastMoveMark(scale).savePng(dir + "/contrast_marked" + suffix);
        legalMoveMark(scale).savePng(dir + "/contrast_legal" + suffix);
    }
}

}  // namespace art
