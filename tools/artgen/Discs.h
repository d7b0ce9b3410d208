// The 3-D disc renderer: resting discs, flip frames, shadows.
#pragma once

#include "Image.h"

namespace art {

enum class Side { Black, White };

// Pose of a disc: turned by `angle` about a fixed axis in the board plane (pi, 3pi:
// its own face up; 0, 2pi: the other face up), lifted by `lift` (0..1).
struct Pose {
    float angle = 3.14159265f;
    float lift = 0;
};

Pose flipPose(int frame);  // frame 0..26 of a turn; 0 and 26 rest, 13 is the top

// Renders disc set `set` (0..2) whose new face is `side`, centred in a
// size x size image (logical pixels, at render scale `scale`); `radius` is the resting
// radius in logical pixels.
Image renderDisc(int set, Side side, Pose pose, int size, float radius, float scale = 1);

// Ground shadow of a disc in `pose`, centred in a size x size image at `scale`.
Image renderShadow(Pose pose, int size, float radius, float scale = 1);

void makeDiscs(const std::string& dir);

}  // namespace art
