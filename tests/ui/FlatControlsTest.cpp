/*
 * Checks colours, painting and animation of the flat-styled controls without showing a window.
 * Progress bar tests set a size and a position, then read single pixels of the image from
 * Render(), so expected values follow from the one-pixel frame and the inner area. The animation
 * test needs the event loop to run, while the others get their results at once.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "FlatControls.h"

// In 0xD16865 the lowest byte 0x65 is red, 0x68 green and 0xD1 blue, the reverse of the usual RGB
// order. 13723749 is the same number in decimal.
TEST(FlatControls, WindowColourValuesKeepRedInTheLowestByte) {
    const QColor c = WinColor(0xD16865);  // focus colour of the buttons
    EXPECT_EQ(c, QColor(0x65, 0x68, 0xD1));
    EXPECT_EQ(ToWinColor(c), 0xD16865u);
    EXPECT_EQ(WinColor(13723749), QColor(0x65, 0x68, 0xD1));
}

// Contrast 0 keeps the filled part one flat colour, so counting non-white pixels along row 5 gives
// the fill width. Positions outside the range are clamped: 130 fills 100 pixels and -5 none.
TEST(FlatControls, ProgressBarFillsItsShareOfTheInnerWidth) {
    TFlatProgressBar bar;
    bar.resize(102, 11);  // inner width 100
    bar.SetRange(0, 100);
    bar.SetBackColor(Qt::white);
    bar.SetColor(QColor(0x37, 0x37, 0x37));
    bar.SetContrast(0);
    const struct { int pos, filled; } rows[] = {{0, 0}, {50, 50}, {100, 100}, {130, 100}, {-5, 0}};
    for (const auto& r : rows) {
        bar.SetPosition(r.pos);
        const QImage img = bar.Render();
        int filled = 0;
        for (int x = 1; x <= 100; ++x) filled += img.pixel(x, 5) != qRgb(255, 255, 255);
        EXPECT_EQ(filled, r.filled) << "position " << r.pos;
        EXPECT_EQ(img.pixel(0, 5), qRgb(255, 255, 255)) << "the frame keeps the back colour";
    }
}

TEST(FlatControls, ProgressBarShadesRowsAroundTheMiddleByUpToTheContrast) {
    // Height 11: inner rows 1..9, the middle one is row 5.
    const struct {
        const char* name;
        int contrast, top, middle, bottom;  // red of the bar colour 100 in rows 1, 5, 9
    } rows[] = {
        {"contrast 40 of the board gauge's kind", 40, 60, 100, 140},
        {"contrast 1 of the splash bar", 1, 99, 100, 101},
        {"contrast 255 clamps at black and white", 255, 0, 100, 255},
        {"no contrast", 0, 100, 100, 100},
    };
    // With contrast 40, row 1 has 100 - 40 = 60 and row 9 has 100 + 40 = 140. With 255 the sums
    // -155 and 355 are clamped to 0 and 255.
    for (const auto& r : rows) {
        TFlatProgressBar bar;
        bar.resize(20, 11);
        bar.SetColor(QColor(100, 100, 100));
        bar.SetContrast(r.contrast);
        bar.SetPosition(100);
        const QImage img = bar.Render();
        EXPECT_EQ(qRed(img.pixel(5, 1)), r.top) << r.name;
        EXPECT_EQ(qRed(img.pixel(5, 5)), r.middle) << r.name;
        EXPECT_EQ(qRed(img.pixel(5, 9)), r.bottom) << r.name;
    }
}

TEST(FlatControls, AnimatedProgressBarMovesInsteadOfJumping) {
    TFlatProgressBar bar;
    bar.resize(50, 11);
    bar.SetAnimated(true);
    bar.SetPosition(50);  // from 0
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_DOUBLE_EQ(bar.DrawnValue(), 0.0);
    QElapsedTimer guard;
    guard.start();
    // The drawn value advances only while events are processed. The ten-second limit makes a stuck
    // animation fail below instead of hanging.
    while (bar.DrawnValue() != 50.0 && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_DOUBLE_EQ(bar.DrawnValue(), 50.0);
    bar.SetAnimated(false);
    bar.SetPosition(12);
    EXPECT_DOUBLE_EQ(bar.DrawnValue(), 12.0);
}

TEST(FlatControls, ButtonFacePressedAndFont) {
    TFlatButton b;
    b.SetColor(QColor(0x80, 0x80, 0x80));
    b.SetColorDown(QColor(0x88, 0x88, 0xAA));
    EXPECT_EQ(b.CurrentFaceColor(), QColor(0x80, 0x80, 0x80));
    b.setDown(true);
    EXPECT_EQ(b.CurrentFaceColor(), QColor(0x88, 0x88, 0xAA));
    EXPECT_TRUE(b.font().bold());
    EXPECT_EQ(b.font().pixelSize(), 11);
}
