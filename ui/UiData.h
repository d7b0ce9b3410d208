#pragma once
// The pictures the windows carry themselves (logos, icons, the score background, page
// icons, the splash picture), read by name from Data/ui.dat.
#include <QImage>
#include <QPixmap>
#include <string_view>

// The picture of this name, or a null image when the file or the picture is missing
// (the window then draws nothing in its place). The file is read once. The picture is made
// for the finest screen (ScreenPicture at PictureRatio()): on a screen at a higher scale
// it has more pixels and that device pixel ratio, and its deviceIndependentSize() is the
// size it takes in the window.
QImage UiPicture(std::string_view name);
// Frame `index` of a picture laid out as a strip of equal frames (its pattern size).
QImage UiPictureFrame(std::string_view name, int index);
// The size a picture takes in the window: its size at scale 1.
QSize UiPictureSize(const QImage& picture);
QSize UiPictureSize(const QPixmap& picture);
// Forgets the pictures read so far (tests that change the program folder).
void ResetUiPictures();
