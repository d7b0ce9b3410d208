#pragma once
// The pictures the windows carry themselves (logos, icons, the score background, page
// icons, the splash picture), read by name from Data/ui.dat.
#include <QImage>
#include <string_view>

// The picture of this name, or a null image when the file or the picture is missing
// (the window then draws nothing in its place). The file is read once.
QImage UiPicture(std::string_view name);
// Frame `index` of a picture laid out as a strip of equal frames (its pattern size).
QImage UiPictureFrame(std::string_view name, int index);
// Forgets the pictures read so far (tests that change the program folder).
void ResetUiPictures();
