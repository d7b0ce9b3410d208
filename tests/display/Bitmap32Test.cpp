/*
 * Checks blending, bitmap drawing and the conversions between RGB and HSL against colours worked
 * out by hand. The blend rows call BlendPixel directly, and a later test expects the same
 * arithmetic from DrawTo once the source bitmap is set to blend mode. Drawing tests give each
 * source pixel a colour made from its position, so a wrong offset or clip shows up as a wrong
 * colour. The HSL tests go from known values to round trips, and end with the lightness shift used
 * to recolour a tile. Each test builds its own bitmaps and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "Bitmap32.h"

namespace {

struct BlendRow {
    const char* name;
    TColor32 src, dst;
    // Scales the source alpha before blending: 255 leaves it as it is, 0 makes the source
    // invisible.
    uint8_t master;
    TColor32 expected;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const BlendRow& row, std::ostream* os) { *os << row.name; }

class BlendPixelTest : public testing::TestWithParam<BlendRow> {};

TEST_P(BlendPixelTest, SourceOverWithMasterAlpha) {
    const BlendRow& r = GetParam();
    // Compares the whole 32-bit value, so a wrong result alpha fails as well as a wrong channel.
    // The hex output lets the channels be read off one by one.
    EXPECT_EQ(BlendPixel(r.src, r.dst, r.master), r.expected)
        << std::hex << BlendPixel(r.src, r.dst, r.master);
}

// Where both pixels are half transparent, the colours are weighted by their share of the result
// alpha. Red gives 255 * 128 / 191.75 = 170, and blue, with the remaining weight of 63.75, gives
// 85. Over an opaque target the result alpha stays 255, as in 200 * 128/255 = 100 for the half
// alpha row.
INSTANTIATE_TEST_SUITE_P(
    Rows, BlendPixelTest,
    testing::Values(BlendRow{"opaque_source_replaces", Color32(10, 20, 30), Color32(200, 200, 200),
                             255, Color32(10, 20, 30)},
                    BlendRow{"transparent_source_keeps_target", Color32(10, 20, 30, 0),
                             Color32(1, 2, 3, 4), 255, Color32(1, 2, 3, 4)},
                    BlendRow{"master_alpha_zero_keeps_target", Color32(10, 20, 30),
                             Color32(1, 2, 3), 0, Color32(1, 2, 3)},
                    BlendRow{"half_master_over_opaque", Color32(255, 255, 255), Color32(0, 0, 0),
                             128, Color32(128, 128, 128)},
                    BlendRow{"half_alpha_over_opaque", Color32(200, 0, 100, 128),
                             Color32(0, 200, 100), 255, Color32(100, 100, 100)},
                    // 150/255 opacity, as the faint hover disc: 255*150/255 = 150 of white over 0.
                    BlendRow{"opacity_150_of_white_over_black", Color32(255, 255, 255),
                             Color32(0, 0, 0), 150, Color32(150, 150, 150)},
                    // Over a fully transparent target the colour is the source's, alpha sa.
                    BlendRow{"over_transparent_keeps_source_colour", Color32(90, 80, 70, 200),
                             Color32(1, 2, 3, 0), 255, Color32(90, 80, 70, 200)},
                    // Alpha: sa + da(1 - sa) = 128 + 128 * 127/255 = 191.75.
                    BlendRow{"result_alpha_of_two_halves", Color32(255, 0, 0, 128),
                             Color32(0, 0, 255, 128), 255, Color32(170, 0, 85, 192)},
                    // Source alpha is multiplied by master alpha: 128 * 128 / 255 = 64.
                    BlendRow{"alpha_times_master", Color32(255, 255, 255, 128), Color32(0, 0, 0),
                             128, Color32(64, 64, 64)}),
    [](const testing::TestParamInfo<BlendRow>& i) { return std::string(i.param.name); });

TBitmap32 Filled(int w, int h, TColor32 c) {
    TBitmap32 b(w, h);
    b.Clear(c);
    return b;
}

TEST(Bitmap32, SetSizeGivesTransparentBlackAndNonPositiveSizeIsEmpty) {
    TBitmap32 b(3, 2);
    EXPECT_EQ(b.Pixel(2, 1), 0u);
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    // A negative size must end as an empty bitmap and not as an error.
    b.SetSize(-1, -1);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap32, OpaqueDrawCopiesAlphaAndClipsAtEveryEdge) {
    TBitmap32 src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 0, 7));
    TBitmap32 dst = Filled(5, 5, Color32(99, 99, 99));
    // The source covers columns -2 to 1 and rows 3 to 6 of a 5 x 5 target. Source column 2
    // therefore lands in column 0, and only source rows 0 and 1 are drawn. The alpha of 7 arrives
    // unchanged because this mode replaces pixels.
    src.DrawTo(dst, -2, 3);  // left part and bottom part cut off
    EXPECT_EQ(dst.Pixel(0, 3), Color32(2, 0, 0, 7));
    EXPECT_EQ(dst.Pixel(1, 4), Color32(3, 1, 0, 7));
    EXPECT_EQ(dst.Pixel(2, 3), Color32(99, 99, 99));
    EXPECT_EQ(dst.Pixel(0, 2), Color32(99, 99, 99));
    src.DrawTo(dst, 10, 10);  // entirely outside: nothing
    // Four columns starting at -4 end at -1, so the draw stops just short of column 0.
    src.DrawTo(dst, -4, 0);
    EXPECT_EQ(dst.Pixel(0, 0), Color32(99, 99, 99));
}

TEST(Bitmap32, DrawWithSourceRectangle) {
    TBitmap32 src(10, 1);
    for (int x = 0; x < 10; ++x) src.SetPixel(x, 0, Color32(uint8_t(x * 10), 0, 0));
    TBitmap32 dst = Filled(4, 1, 0);
    // The right and bottom edges of a rectangle are exclusive: columns 3, 4 and 5 go to target
    // columns 1, 2 and 3, and target column 0 keeps its zero.
    src.DrawTo(dst, 1, 0, TRect32{3, 0, 6, 1});
    EXPECT_EQ(dst.Pixel(0, 0), 0u);
    EXPECT_EQ(dst.Pixel(1, 0), Color32(30, 0, 0));
    EXPECT_EQ(dst.Pixel(3, 0), Color32(50, 0, 0));
    // A source rectangle reaching outside the source is cut to it.
    TBitmap32 d2 = Filled(4, 1, 0);
    // Only columns 8 and 9 exist in the source. They land in columns 0 and 1, and the rest of the
    // target is left as it was instead of being stretched over.
    src.DrawTo(d2, 0, 0, TRect32{8, 0, 14, 1});
    EXPECT_EQ(d2.Pixel(1, 0), Color32(90, 0, 0));
    EXPECT_EQ(d2.Pixel(2, 0), 0u);
}

TEST(Bitmap32, BlendModeUsesMasterAlpha) {
    TBitmap32 src = Filled(2, 2, Color32(255, 255, 255));
    src.DrawMode = TDrawMode::Blend;
    src.MasterAlpha = 150;
    TBitmap32 dst = Filled(3, 3, Color32(0, 0, 0));
    src.DrawTo(dst, 1, 1);
    EXPECT_EQ(dst.Pixel(2, 2), Color32(150, 150, 150));
    EXPECT_EQ(dst.Pixel(0, 0), Color32(0, 0, 0));
}

TEST(Bitmap32, StretchNearestNeighbourAndSameSizeCopy) {
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, Color32(1, 0, 0, 10));
    src.SetPixel(1, 0, Color32(2, 0, 0, 20));
    TBitmap32 up = Filled(4, 2, Color32(9, 9, 9));
    // The sampled column comes from the centre of the target pixel: column 1 gives 1.5 * 2/4 =
    // 0.75, so source column 0, and column 2 gives 1.25, so source column 1.
    src.StretchTo(up, TRect32{0, 0, 4, 2}, TRect32{0, 0, 2, 1});
    EXPECT_EQ(up.Pixel(0, 0), Color32(1, 0, 0, 10));  // pixels replace, alpha included
    EXPECT_EQ(up.Pixel(1, 1), Color32(1, 0, 0, 10));
    EXPECT_EQ(up.Pixel(2, 0), Color32(2, 0, 0, 20));
    EXPECT_EQ(up.Pixel(3, 1), Color32(2, 0, 0, 20));

    TBitmap32 strip(6, 2);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y) strip.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 0));
    TBitmap32 frame(3, 2);
    // Takes the second 3-column frame of the strip at its own size, so target (2, 1) must be
    // source (5, 1) exactly.
    strip.StretchTo(frame, TRect32{0, 0, 3, 2}, TRect32{3, 0, 6, 2});
    EXPECT_EQ(frame.Pixel(0, 0), Color32(3, 0, 0));
    EXPECT_EQ(frame.Pixel(2, 1), Color32(5, 1, 0));

    TBitmap32 down(3, 1);  // 6 -> 3: the centres of pairs, source pixels 1, 3, 5
    strip.StretchTo(down, TRect32{0, 0, 3, 1}, TRect32{0, 0, 6, 2});
    // The height shrinks from 2 to 1 as well, and the centre of the single row falls on source row
    // 1, hence the green value of 1.
    EXPECT_EQ(down.Pixel(0, 0), Color32(1, 1, 0));
    EXPECT_EQ(down.Pixel(2, 0), Color32(5, 1, 0));
}

// For (128, 64, 64) the lightness is (128 + 64) / 2 / 255 = 96/255 and the saturation (128 - 64) /
// (128 + 64) = 1/3. Colours without saturation are given hue 0.
TEST(HSL, PrimaryAndKeyColours) {
    struct Row {
        TColor32 c;
        double h, s, l;
    } rows[] = {
        {Color32(255, 0, 0), 0, 1, 0.5},
        {Color32(0, 255, 0), 1.0 / 3, 1, 0.5},
        {Color32(0, 0, 255), 2.0 / 3, 1, 0.5},
        {Color32(255, 0, 255), 5.0 / 6, 1, 0.5},  // negative hue raised by 1
        {Color32(255, 255, 255), 0, 0, 1},
        {Color32(0, 0, 0), 0, 0, 0},
        {Color32(128, 64, 64), 0, 1.0 / 3, 96.0 / 255},  // lightness below a half
    };
    for (const Row& r : rows) {
        const THSL hsl = RGBToHSL(r.c);
        EXPECT_NEAR(hsl.H, r.h, 1e-12) << std::hex << r.c;
        EXPECT_NEAR(hsl.S, r.s, 1e-12) << std::hex << r.c;
        EXPECT_NEAR(hsl.L, r.l, 1e-12) << std::hex << r.c;
        // HSL carries no alpha, so the way back must yield an opaque colour.
        EXPECT_EQ(HSLToRGB(hsl.H, hsl.S, hsl.L), r.c | 0xFF000000u);
    }
}

TEST(HSL, EveryGreyRoundTrips) {
    for (int v = 0; v < 256; ++v) {
        const TColor32 grey = Color32(uint8_t(v), uint8_t(v), uint8_t(v));
        const THSL hsl = RGBToHSL(grey);
        // Exactly zero, not nearly: equal channels leave no difference to divide.
        EXPECT_EQ(hsl.S, 0);
        EXPECT_EQ(HSLToRGB(hsl.H, hsl.S, hsl.L), grey) << v;
    }
}

// Samples 16 x 6 x 8 = 768 colours. The blue steps start at 3, so that blue seldom equals another
// channel and hues between the primaries are covered. ASSERT stops at the first colour that fails.
TEST(HSL, ColoursRoundTrip) {
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 51)
            for (int b = 3; b < 256; b += 36) {
                const TColor32 c = Color32(uint8_t(r), uint8_t(g), uint8_t(b));
                const THSL hsl = RGBToHSL(c);
                ASSERT_EQ(HSLToRGB(hsl.H, hsl.S, hsl.L), c) << r << "," << g << "," << b;
            }
}

TEST(HSL, HueOutsideZeroToOneWraps) {
    EXPECT_EQ(HSLToRGB(1.0, 1, 0.5), Color32(255, 0, 0));
    // -2/3 raised by 1 is 1/3, which is green.
    EXPECT_EQ(HSLToRGB(-2.0 / 3, 1, 0.5), Color32(0, 255, 0));
}

// The recolouring of the custom board tile: a grey custom colour (no saturation) gives
// channels round(L' x 255) with L' = L - Lr + Lc, so each pixel keeps its lightness
// offset from the reference pixel.
TEST(HSL, GreyCustomColourKeepsLightness) {
    const THSL custom = RGBToHSL(Color32(100, 100, 100));
    const THSL ref = RGBToHSL(Color32(120, 90, 60));
    const THSL px = RGBToHSL(Color32(140, 110, 80));  // 20 lighter than the reference
    // In units of 1/255 the lightnesses are 110 for the pixel, 90 for the reference and 100 for
    // the custom colour, so the result is 110 - 90 + 100 = 120. The clamp matters for pixels far
    // from the reference, whose sum could leave the range 0 to 1.
    const double l = std::clamp(px.L - ref.L + custom.L, 0.0, 1.0);
    EXPECT_EQ(HSLToRGB(custom.H, custom.S, l), Color32(120, 120, 120));
}

}  // namespace
