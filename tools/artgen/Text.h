// Text rendered through FreeType into coverage masks.
#pragma once

#include "Image.h"

#include <string>

namespace art {

enum class Face { Sans, SansBold, SansCondensedBold, SerifBold, SerifItalic };

// White text in the alpha channel, cropped to the ink's bounding box, at render scale
// `scale` (`pixelSize` and `tracking`, the pixels added between letters, are logical).
Image textMask(Face face, float pixelSize, const std::string& utf8, float tracking = 0,
               float scale = 1);

// Paints the text mask (of dst's scale) with its top left at logical (x, y) with a paint.
void drawMask(Image& dst, const Image& mask, int x, int y, const Paint& paint, float opacity = 1);

// Sets the folder where the font files live.
void setFontFolder(const std::string& folder);

}  // namespace art
