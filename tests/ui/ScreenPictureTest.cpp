// The windows' own pictures on screens at higher scales: the shipped files carry every one
// drawn at 2x and 3x, the same picture as at scale 1, and a window gets it at its screen's
// pixels, placed by its size at scale 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Folders.h"
#include "G32ImageList.h"
#include "PictureNames.h"
#include "ScaledArt.h"
#include "ScreenPicture.h"
#include "Shape.h"
#include "UiData.h"

namespace {

struct ShippedFile {
    const char* file;
    std::vector<std::string_view> names;
};

std::vector<ShippedFile> ShippedPictures() {
    std::vector<std::string_view> ui(pic::kUiData.begin(), pic::kUiData.end());
    ui.push_back("newgame_picture");
    std::vector<std::string_view> graphics(pic::kGraphicsData.begin(), pic::kGraphicsData.end());
    graphics.push_back("startup_types");
    return {{"ui.dat", ui}, {"graphics.dat", graphics}};
}

// Mean difference per channel (0..255, colour weighted by alpha) between `fine`, box-filtered
// down `scale` times, and `one` moved by (dx, dy) (its edge pixels repeated).
double Difference(const TBitmap32& fine, int scale, const TBitmap32& one, int dx = 0, int dy = 0) {
    double sum = 0;
    for (int y = 0; y < one.Height(); ++y)
        for (int x = 0; x < one.Width(); ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) {
                    const TColor32 c = fine.Pixel(x * scale + sx, y * scale + sy);
                    const double ca = AlphaOf(c) / 255.0;
                    a += AlphaOf(c);
                    r += RedOf(c) * ca;
                    g += GreenOf(c) * ca;
                    b += BlueOf(c) * ca;
                }
            const double n = scale * scale;
            const TColor32 c = one.Pixel(std::clamp(x + dx, 0, one.Width() - 1),
                                         std::clamp(y + dy, 0, one.Height() - 1));
            const double oa = AlphaOf(c) / 255.0;
            sum += std::fabs(a / n - AlphaOf(c)) + std::fabs(r / n - RedOf(c) * oa) +
                   std::fabs(g / n - GreenOf(c) * oa) + std::fabs(b / n - BlueOf(c) * oa);
        }
    return sum / (4.0 * one.Width() * one.Height());
}

// How far the picture is from itself moved by one pixel, the nearest way.
double DifferenceOfAMove(const TBitmap32& one) {
    double least = 1e9;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        least = std::min(least, Difference(one, 1, one, dx, dy));
    return least;
}

// Every picture the windows show is drawn at 2x and 3x: exactly that many times the size,
// as many frames, and the same picture at the same place: scaled down, nearer the scale-1
// picture than that is to itself moved by one pixel (a picture drawn a pixel off, cut or
// left empty is farther), or within a level on average where a move hardly shows (a smooth
// gradient).
TEST(ShippedPictures, EveryPictureOfTheWindowsIsDrawnForScalesTwoAndThree) {
    for (const ShippedFile& file : ShippedPictures()) {
        TPictureCollection pictures;
        pictures.LoadFile(std::string(QUORVEL_DIR) + "Data/" + file.file);
        for (std::string_view name : file.names) {
            const TPictureCollectionItem& one = pictures.FindPicture(name);
            TBitmap32 base;
            one.CopyToBitmap32(base);
            const double moved = DifferenceOfAMove(base);
            for (int scale : kArtScales) {
                const std::string scaledName = ScaledPictureName(std::string(name), scale);
                SCOPED_TRACE(std::string(file.file) + ": " + scaledName);
                const int index = pictures.PictureIndex(scaledName);
                ASSERT_GE(index, 0) << "missing";
                const TPictureCollectionItem& fine = pictures.Items(index);
                EXPECT_EQ(fine.FrameCount(), one.FrameCount());
                TBitmap32 bmp;
                fine.CopyToBitmap32(bmp);
                ASSERT_EQ(bmp.Width(), base.Width() * scale);
                ASSERT_EQ(bmp.Height(), base.Height() * scale);
                EXPECT_LT(Difference(bmp, scale, base), std::max(moved, 1.0));
            }
        }
    }
}

QImage PictureOf(const TPictureCollection& pictures, const std::string& name, int frame = -1) {
    TBitmap32 bmp;
    const TPictureCollectionItem& item = pictures.FindPicture(name);
    if (frame < 0) item.CopyToBitmap32(bmp);
    else item.CopyFrame(bmp, frame);
    return ImageFromBitmap(bmp, QImage::Format_ARGB32);
}

TEST(ScreenPicture, AtEachScaleThePictureDrawnForItAtTheScreensPixels) {
    TPictureCollection pictures;
    pictures.LoadFile(std::string(QUORVEL_DIR) + "Data/ui.dat");
    const QImage one = PictureOf(pictures, "score_back");
    const QSize size = one.size();
    // Scale 1 and below: the picture itself.
    for (qreal dpr : {0.75, 1.0}) {
        const QImage at = ScreenPicture(pictures, "score_back", -1, dpr);
        EXPECT_EQ(at, one);
        EXPECT_EQ(at.devicePixelRatio(), 1.0);
    }
    // Whole scales: the finer picture as it is.
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const QImage at = ScreenPicture(pictures, "score_back", -1, scale);
        EXPECT_EQ(at.devicePixelRatio(), scale);
        EXPECT_EQ(UiPictureSize(at), size);
        EXPECT_EQ(at, PictureOf(pictures, ScaledPictureName("score_back", scale))
                          .convertToFormat(at.format()))
            << "not the picture drawn for this scale";
        // A frame of a strip: the frame of the finer strip.
        const QImage frame = ScreenPicture(pictures, "page_icons", 4, scale);
        EXPECT_EQ(frame.size(), QSize(16, 16) * scale);
        EXPECT_EQ(frame, PictureOf(pictures, ScaledPictureName("page_icons", scale), 4)
                             .convertToFormat(frame.format()));
    }
    // 125 % and 150 %: the screen's pixels, the picture's size in the window.
    for (qreal dpr : {1.25, 1.5, 2.5}) {
        SCOPED_TRACE(dpr);
        const QImage at = ScreenPicture(pictures, "score_back", -1, dpr);
        EXPECT_EQ(at.size(), QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
        EXPECT_EQ(at.devicePixelRatio(), dpr);
        EXPECT_EQ(UiPictureSize(at), size);
    }
    EXPECT_TRUE(ScreenPicture(pictures, "no_such_picture", -1, 2).isNull());
    EXPECT_TRUE(ScreenPicture(pictures, "page_icons", 99, 2).isNull());
}

// A collection whose picture has no finer form (an older file) shows it enlarged smoothly,
// and the key colour lends nothing to its neighbours when a picture is scaled.
TEST(ScreenPicture, WithoutFinerArtThePictureEnlargedAndTheKeyColourTransparent) {
    TPictureCollection pictures;
    TPictureCollectionItem& item = pictures.Add();
    item.SetName("plate");
    TBitmap32 px(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            px.SetPixel(x, y, x < 2 ? Color32(200, 10, 10) : Color32(255, 0, 255));
    item.Picture.AssignPixels(px);
    for (qreal dpr : {2.0, 1.5}) {
        SCOPED_TRACE(dpr);
        const QImage at = ScreenPicture(pictures, "plate", -1, dpr);
        ASSERT_EQ(at.size(), QSize(qRound(4 * dpr), qRound(2 * dpr)));
        EXPECT_EQ(UiPictureSize(at), QSize(4, 2));
        for (int y = 0; y < at.height(); ++y)
            for (int x = 0; x < at.width(); ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const QRgb c = at.pixel(x, y);
                if (qAlpha(c) == 0) continue;
                EXPECT_GT(qRed(c), 150);
                EXPECT_LT(qBlue(c), 60) << "magenta bled into the picture";
            }
        EXPECT_EQ(qAlpha(at.pixel(0, 0)), 255);
        EXPECT_EQ(qAlpha(at.pixel(at.width() - 1, 0)), 0);
    }
}

}  // namespace
