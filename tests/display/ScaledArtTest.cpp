// Pictures for screens at higher scales: the names, the art scale for a device pixel ratio,
// smooth enlargement and the scaled window backgrounds of a collection.
#include "ScaledArt.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaledArtTest, NamesAndTheArtScaleOfAScreen) {
    EXPECT_EQ(ScaledPictureName("main", 1), "main");
    EXPECT_EQ(ScaledPictureName("main", 2), "main@2x");
    EXPECT_EQ(ScaledPictureName("game_disk_marked", 3), "game_disk_marked@3x");
    struct Row {
        double dpr;
        int scale;
    };
    for (const Row& row : {Row{0.5, 1}, Row{1.0, 1}, Row{1.25, 2}, Row{1.5, 2}, Row{2.0, 2},
                           Row{2.5, 3}, Row{3.0, 3}, Row{4.0, 3}}) {
        SCOPED_TRACE(row.dpr);
        EXPECT_EQ(ArtScaleFor(row.dpr), row.scale);
    }
}

TEST(ScaledArtTest, EnlargingKeepsFlatAreasAndLendsNoColourFromTransparentPixels) {
    // Left half opaque red, right half fully transparent (black with alpha 0).
    TBitmap32 src(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) src.SetPixel(x, y, Color32(200, 10, 10));
    TBitmap32 big;
    EnlargeSmoothly(src, 3, big);
    ASSERT_EQ(big.Width(), 12);
    ASSERT_EQ(big.Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const TColor32 c = big.Pixel(x, y);
            if (AlphaOf(c) == 0) continue;
            // Wherever it is partly covered the colour is red, never darkened toward black.
            EXPECT_EQ(c & 0xFFFFFF, Color32(200, 10, 10) & 0xFFFFFF);
        }
    EXPECT_EQ(AlphaOf(big.Pixel(0, 0)), 255);
    EXPECT_EQ(AlphaOf(big.Pixel(11, 0)), 0);
    EXPECT_GT(AlphaOf(big.Pixel(6, 0)), 0) << "the edge is soft";
    EXPECT_LT(AlphaOf(big.Pixel(6, 0)), 255);
}

TEST(ScaledArtTest, ScaledBackgroundsOfTheRightSizeOnly) {
    TBitmap32 base(4, 3);
    TPictureCollection pictures;
    auto add = [&](const std::string& name, int w, int h) {
        TPictureCollectionItem& item = pictures.Add();
        item.SetName(name);
        TBitmap32 px(w, h);
        px.Clear(Color32(1, 2, 3));
        item.Picture.AssignPixels(px);
    };
    add("main", 4, 3);
    add("main@2x", 8, 6);
    add("main@3x", 12, 10);  // not three times the base: counts as missing
    TScaledBackground scaled;
    scaled.Load(pictures, "main", base);
    ASSERT_NE(scaled.At(2), nullptr);
    EXPECT_EQ(scaled.At(2)->Width(), 8);
    EXPECT_EQ(scaled.At(3), nullptr);
    EXPECT_EQ(scaled.At(1), nullptr);
    // A skin without them leaves none of the last skin's.
    TPictureCollection plain;
    scaled.Load(plain, "main", base);
    EXPECT_EQ(scaled.At(2), nullptr);
}

}  // namespace
