// Small icons shared by the windows, drawn at render scale `scale` (sizes in logical pixels).
#pragma once

#include "Image.h"

namespace art {

Image playerKinds(float scale);         // 48 x 16: local person, computer, remote person
Image pageIcon(int page, float scale);  // 16 x 16, pages 0..13 of the popup
Image saveImages(float scale);          // 64 x 16: don't save, save, always save, AI module
Image volumeIcons(float scale);         // 32 x 13: mute, loudest
Image chatGlyph(float scale);           // 16 x 16
Image replayGlyphs(float scale);  // 96 x 16: to the start, back, play on, pause, on, to the end
Image undoGlyph(float scale);     // 16 x 16
Image hintGlyph(float scale);     // 16 x 16

}  // namespace art
