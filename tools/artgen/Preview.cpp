// Previews for the artist: composes the written pictures the way the game's
// renderer does (board squares, flips, marks), so the whole look can be judged.
#include "Art.h"
#include "Image.h"

#include <cstdlib>

namespace art {

namespace {

// Strips hold their frames side by side, w pixels wide and as tall as the strip. An index past the
// end, or a strip that failed to load, yields a frame that draws nothing.
Image frame(const Image& strip, int w, int i) { return strip.crop(w * i, 0, w, strip.height()); }

}  // namespace

// Reads its pictures from dir, so they must be written before this runs, and outDir must already
// exist.
void makePreview(const std::string& dir, const std::string& outDir) {
    Image back = Image::loadPng(dir + "/game_back.png");
    Image shadow = Image::loadPng(dir + "/game_disk_shadow.png");
    Image mark = Image::loadPng(dir + "/game_disk_marked.png");
    // The background strip has one 43-pixel square per background, and its width sets how many the
    // previews show.
    int tiles = back.width() / 43;
    // Flip strips of every set over every background.
    for (int set = 0; set < 3; ++set) {
        Image b = Image::loadPng(dir + "/game_disk_black_" + std::to_string(set) + ".png");
        Image w = Image::loadPng(dir + "/game_disk_white_" + std::to_string(set) + ".png");
        Image out(43 * 27, 43 * 2 * tiles);
        for (int t = 0; t < tiles; ++t)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 27; ++i) {
                    // Each background takes two rows, the black strip above the white one; with t
                    // = 1 they start at y = 86 and 129.
                    int x = 43 * i, y = 43 * (2 * t + c);
                    out.draw(frame(back, 43, t), x, y);
                    // The shadow strip is played forward to frame 13 at mid-flip and then
                    // backward: i = 20 uses frame 6.
                    out.draw(frame(shadow, 43, 13 - std::abs(13 - i)), x, y);
                    out.draw(frame(c ? w : b, 41, i), x + 1, y + 1);
                }
        out.savePng(outDir + "/preview_flip_" + std::to_string(set) + ".png", false);
    }
    // A board in the middle of a game for every set, on three backgrounds.
    const char* pos[8] = {"........", "...b....", "..bbw...", "..wbbw..",
                          "...wbw..", "....w...", "........", "........"};
    for (int set = 0; set < 3; ++set) {
        Image b = Image::loadPng(dir + "/game_disk_black_" + std::to_string(set) + ".png");
        Image w = Image::loadPng(dir + "/game_disk_white_" + std::to_string(set) + ".png");
        Image out(344 * tiles, 344);
        for (int t = 0; t < tiles; ++t)
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) {
                    int x = 344 * t + 43 * c, y = 43 * r;
                    out.draw(frame(back, 43, t), x, y);
                    char k = pos[r][c];
                    bool flipping = (r == 3 && c == 4);
                    // The one flipping disk is caught at frame 9, and its shadow uses the same
                    // frame; disks at rest use frame 0.
                    int f = flipping ? 9 : 0;
                    // This empty square shows a see-through black disk. It has to come before the
                    // skip of empty squares below.
                    if (k == '.' && r == 5 && c == 5) {
                        out.draw(frame(shadow, 43, 1), x, y, 150 / 255.0f);
                        out.draw(frame(b, 41, 0), x + 1, y + 1, 150 / 255.0f);
                    }
                    if (k == '.') continue;
                    // The marked disk is drawn without a shadow, and its mark goes on last so that
                    // it lies over the disk.
                    if (!(r == 2 && c == 4))
                        out.draw(frame(shadow, 43, 13 - std::abs(13 - f)), x, y);
                    out.draw(frame(k == 'b' ? b : w, 41, f), x + 1, y + 1);
                    if (r == 2 && c == 4) out.draw(mark, x + 1, y + 1);
                }
        out.savePng(outDir + "/preview_board_" + std::to_string(set) + ".png", false);
    }
}

}  // namespace art
