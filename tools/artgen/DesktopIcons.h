// Icons for the desktop: the program's icon and the icons of the two add-on file types
// (AI modules and skins), each in the sizes of the hicolor icon theme.
#pragma once

#include <string>

#include "Image.h"

namespace art {

Image programIcon(int size);     // the game's logo, transparent around it
Image moduleFileIcon(int size);  // a page with a chip carrying two discs
Image skinFileIcon(int size);    // a page with a painter's palette

// Writes DIR/icons/hicolor/NxN/{apps,mimetypes}/NAME.png for every size.
void makeDesktopIcons(const std::string& dir);

}  // namespace art
