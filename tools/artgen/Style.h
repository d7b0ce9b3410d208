// Shared drawing helpers for panels, plates and window shapes.
#pragma once

#include "Image.h"

namespace art {

// A raised (strength > 0) or sunken (strength < 0) panel with lit edges.
void panel(Image& img, const Sdf& shape, const Paint& paint, float bevelWidth, float strength,
           float dropShadow = 0);

// Cuts the picture to a window shape: magenta outside, opaque colour inside,
// with a dark outline and a light inner line along the edge.
void cutToShape(Image& img, const Sdf& shape, Color outline, Color innerLight);

}  // namespace art
