// The data files of the program folder hold every picture and sound the game asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Bitmap32.h"
#include "G32ImageList.h"
#include "WaveList.h"

namespace {

// The trailing slash is needed, as the tests append file names straight to this string.
const std::string kData = std::string(QUORVEL_DIR) + "/Data/";
const std::string kSkins = std::string(QUORVEL_DIR) + "/Skins/";
// The comparisons mask both sides with 0xFFFFFF, so only the colour bytes count and the alpha byte
// of this constant plays no part.
constexpr TColor32 kMagenta = Color32(255, 0, 255);

// One row of expectations. For a strip the numbers must agree with each other: 1107 pixels at 41
// per frame are 27 frames.
struct Expected {
    const char* name;
    int width, height;       // of the whole picture
    int patternW, patternH;  // 0 when the picture has no frame grid
    // Compared with FrameCount(), which has to be 0, not 1, for a picture without a grid.
    int frames;
};

// Loads the file once and checks the rows in order. A failed ASSERT leaves this function, so the
// rows after it go unchecked, while a wrong size found by EXPECT lets the rest run. The ASSERT
// macros also require the function to return void.
void ExpectPictures(const std::string& file, std::initializer_list<Expected> rows) {
    TPictureCollection c;
    ASSERT_NO_THROW(c.LoadFile(file)) << file;
    for (const Expected& e : rows) {
        SCOPED_TRACE(file + ": " + e.name);
        // Checked before the item is fetched, so a missing name ends here with the file and the
        // name in the trace.
        ASSERT_GE(c.PictureIndex(e.name), 0);
        const TPictureCollectionItem& it = c.FindPicture(e.name);
        ASSERT_EQ(it.Picture.Kind(), TPictureKind::PNG);
        EXPECT_EQ(it.PictureWidth(), e.width);
        EXPECT_EQ(it.PictureHeight(), e.height);
        EXPECT_EQ(it.PatternWidth, e.patternW);
        EXPECT_EQ(it.PatternHeight, e.patternH);
        EXPECT_EQ(it.FrameCount(), e.frames);
    }
}

TEST(DataFiles, BoardGraphics) {
    ExpectPictures(kData + "graphics.dat", {{"game_disk_black_0", 1107, 41, 41, 41, 27},
                                            {"game_disk_white_0", 1107, 41, 41, 41, 27},
                                            {"game_disk_black_1", 1107, 41, 41, 41, 27},
                                            {"game_disk_white_1", 1107, 41, 41, 41, 27},
                                            {"game_disk_black_2", 1107, 41, 41, 41, 27},
                                            {"game_disk_white_2", 1107, 41, 41, 41, 27},
                                            {"game_disk_shadow", 602, 43, 43, 43, 14},
                                            {"startup_types", 80, 20, 20, 20, 4},
                                            {"game_disk_marked", 41, 41, 0, 0, 0},
                                            {"cup_black", 96, 128, 0, 0, 0},
                                            {"cup_white", 96, 128, 0, 0, 0},
                                            {"cup_draw", 96, 128, 0, 0, 0}});
    // The background is checked apart from the table because its width is not fixed: it may be any
    // whole number of 43-pixel tiles from four up. A width of 172 passes, 180 fails with a
    // remainder of 8, and 129 fails with three tiles.
    TPictureCollection c;
    c.LoadFile(kData + "graphics.dat");
    const TPictureCollectionItem& back = c.FindPicture("game_back");
    EXPECT_EQ(back.PictureHeight(), 43);
    EXPECT_GE(back.PictureWidth() / 43, 4);
    EXPECT_EQ(back.PictureWidth() % 43, 0);

    // Resting discs: transparent corners, an opaque middle; the black disc is dark and
    // the white one light in every set.
    for (int set = 0; set < 3; ++set) {
        // Frame 0 is the disc at rest. In a 41-pixel frame the pixel (20, 20) is the exact centre.
        TBitmap32 b, w;
        c.FindPicture("game_disk_black_" + std::to_string(set)).CopyFrame(b, 0);
        c.FindPicture("game_disk_white_" + std::to_string(set)).CopyFrame(w, 0);
        EXPECT_EQ(AlphaOf(b.Pixel(0, 0)), 0);
        EXPECT_EQ(AlphaOf(b.Pixel(20, 20)), 255);
        EXPECT_LT(RedOf(b.Pixel(20, 20)), 90) << "set " << set;
        EXPECT_GT(RedOf(w.Pixel(20, 20)), 170) << "set " << set;
    }
}

// Mean red of the middle of a disc frame (the face, whatever its tilt).
int MiddleRed(const TPictureCollectionItem& it, int frame) {
    // Averages the 7 by 7 block from 17 to 23, centred on pixel 20, hence the division by 49. A
    // mean is less sensitive to a highlight or a single odd pixel than one sample would be.
    TBitmap32 b;
    it.CopyFrame(b, frame);
    int sum = 0;
    for (int y = 17; y <= 23; ++y)
        for (int x = 17; x <= 23; ++x) sum += RedOf(b.Pixel(x, y));
    return sum / 49;
}

// A flipping disc is shown at rest in its new colour first, so each strip starts and
// ends on its own colour and shows the other face only around the top of the jump.
TEST(DataFiles, FlipStripsStartAndEndAtRest) {
    TPictureCollection c;
    c.LoadFile(kData + "graphics.dat");
    for (int set = 0; set < 3; ++set)
        for (const char* colour : {"black", "white"}) {
            SCOPED_TRACE(std::string(colour) + " " + std::to_string(set));
            const TPictureCollectionItem& it =
                c.FindPicture(std::string("game_disk_") + colour + "_" + std::to_string(set));
            // Frame 0 gives the reference for its own strip, so the limits below are relative and
            // hold for sets of different brightness.
            int rest = MiddleRed(it, 0);
            EXPECT_NEAR(MiddleRed(it, 1), rest, 30);
            EXPECT_NEAR(MiddleRed(it, it.FrameCount() - 1), rest, 30);
            // With 27 frames this is frame 13, as far from the first as from the last.
            int top = MiddleRed(it, it.FrameCount() / 2);
            // The first letter of the colour chooses the direction: a black disc must turn lighter
            // at the top, a white one darker. With a resting red of 40, a black strip needs more
            // than 120 here.
            if (colour[0] == 'b') EXPECT_GT(top, rest + 80);
            else EXPECT_LT(top, rest - 80);
        }
}

TEST(DataFiles, BackgroundTileZeroHasLightAndShade) {
    TPictureCollection c;
    c.LoadFile(kData + "graphics.dat");
    TBitmap32 back;
    c.FindPicture("game_back").CopyToBitmap32(back);
    // Starting from the opposite ends lets the first pixel set both limits. Only the leftmost 43
    // by 43 pixels are read, which is tile zero.
    int lo = 255, hi = 0;
    for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 43; ++x) {
            int g = GreenOf(back.Pixel(x, y));
            lo = std::min(lo, g);
            hi = std::max(hi, g);
            EXPECT_EQ(AlphaOf(back.Pixel(x, y)), 255);
        }
    EXPECT_GT(hi - lo, 40);
}

// Every pixel is either exactly the colour key or opaque; the key lies outside the
// shape (corners) and never in the middle.
void ExpectWindow(const TPictureCollectionItem& it, int w, int h) {
    // The sizes are asserted before any pixel is read, because the loops and the corner checks
    // below take w and h as the real bounds.
    ASSERT_EQ(it.PictureWidth(), w);
    ASSERT_EQ(it.PictureHeight(), h);
    TBitmap32 bmp;
    it.CopyToBitmap32(bmp);
    int keyed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TColor32 p = bmp.Pixel(x, y);
            // Keyed pixels must be opaque too, as the key is a colour and not an alpha value.
            // ASSERT stops at the first bad pixel instead of reporting up to 232060 of them for a
            // 566 by 410 window.
            ASSERT_EQ(AlphaOf(p), 255) << x << "," << y;
            if ((p & 0xFFFFFF) == (kMagenta & 0xFFFFFF)) ++keyed;
        }
    EXPECT_EQ(bmp.Pixel(0, 0) & 0xFFFFFF, kMagenta & 0xFFFFFF);
    EXPECT_EQ(bmp.Pixel(w - 1, h - 1) & 0xFFFFFF, kMagenta & 0xFFFFFF);
    EXPECT_NE(bmp.Pixel(w / 2, h / 2) & 0xFFFFFF, kMagenta & 0xFFFFFF);
    // The key must cover more than a few pixels but less than a twentieth of the picture: for 566
    // by 410 that means from 9 to 11602 pixels.
    EXPECT_GT(keyed, 8);
    EXPECT_LT(keyed, w * h / 20);
}

void ExpectSkin(const std::string& file, bool described) {
    SCOPED_TRACE(file);
    TPictureCollection c;
    ASSERT_NO_THROW(c.LoadFile(file));
    const TPictureCollectionItem& main = c.FindPicture("main");
    const TPictureCollectionItem& popup = c.FindPicture("popup");
    ExpectWindow(main, 566, 410);
    ExpectWindow(popup, 400, 287);
    // The first four integers of both pictures must leave their top byte clear.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(main.IntData(i) & 0xFF000000, 0);
        EXPECT_EQ(popup.IntData(i) & 0xFF000000, 0);
    }
    EXPECT_NE(main.IntData(0), main.IntData(1));
    // The three texts are required only of the extra skins; the built-in one is checked with false
    // and may lack them.
    if (described) {
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(main.StrData(i).empty());
    }
}

TEST(DataFiles, BuiltInSkin) { ExpectSkin(kData + "quorvel.dat", false); }

TEST(DataFiles, ExtraSkins) {
    // Counted because an empty folder would otherwise pass without a single check.
    int skins = 0;
    for (const auto& e : std::filesystem::directory_iterator(kSkins))
        if (e.path().extension() == ".qsk") {
            ExpectSkin(e.path().string(), true);
            ++skins;
        }
    EXPECT_GE(skins, 2);
}

TEST(DataFiles, WindowPictures) {
    // Frames need not be square: volume_icons has two of 16 by 13.
    ExpectPictures(kData + "ui.dat",
                   {{"score_back", 111, 35, 0, 0, 0},       {"active_player", 50, 49, 0, 0, 0},
                    {"logo_quorvel", 116, 29, 0, 0, 0},     {"logo_maker", 140, 36, 0, 0, 0},
                    {"player_kinds", 48, 16, 16, 16, 3},    {"page_icons", 224, 16, 16, 16, 14},
                    {"warning", 48, 48, 0, 0, 0},           {"network_logo", 53, 63, 0, 0, 0},
                    {"newgame_picture", 110, 150, 0, 0, 0}, {"save_images", 64, 16, 16, 16, 4},
                    {"volume_icons", 32, 13, 16, 13, 2},    {"chat_glyph", 16, 16, 0, 0, 0},
                    {"replay_glyphs", 96, 16, 16, 16, 6},   {"undo_glyph", 16, 16, 0, 0, 0},
                    {"hint_glyph", 16, 16, 0, 0, 0},        {"splash", 400, 80, 0, 0, 0},
                    {"about_applogo", 41, 41, 0, 0, 0},     {"about_maker_logo", 132, 48, 0, 0, 0},
                    {"about_header_bar", 339, 8, 0, 0, 0},  {"about_signature", 56, 23, 0, 0, 0},
                    {"app_icon", 64, 64, 0, 0, 0}});
}

TEST(DataFiles, Sounds) {
    TWaveList list;
    ASSERT_NO_THROW(list.LoadFile(kData + "sound.dat"));
    for (const char* name : {"Click", "Down", "Clap"}) {
        SCOPED_TRACE(name);
        // The index is checked before it is used to fetch the item.
        int i = list.IndexOf(name);
        ASSERT_GE(i, 0);
        const std::vector<uint8_t>& wave = list.Items(i).Wave;
        TWaveFormat f = ParseWave(wave.data(), wave.size());
        // Tag 1 is uncompressed PCM in the WAVE format.
        EXPECT_EQ(f.FormatTag, 1);
        EXPECT_EQ(f.BitsPerSample, 16);
        EXPECT_TRUE(f.SamplesPerSec == 22050 || f.SamplesPerSec == 44100);
        EXPECT_GT(f.DataBytes, 0u);
    }
}

}  // namespace
