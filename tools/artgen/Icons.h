// Small icons shared by the windows.
#pragma once

#include "Image.h"

namespace art {

Image playerKinds();       // 48 x 16: local person, computer, remote person
Image pageIcon(int page);  // 16 x 16, pages 0..13 of the popup
Image saveImages();        // 64 x 16: don't save, save, always save, AI module
Image volumeIcons();       // 32 x 13: mute, loudest
Image chatGlyph();         // 16 x 16
Image replayGlyphs();      // 96 x 16: to the start, back, play on, pause, on, to the end
Image undoGlyph();         // 16 x 16
Image hintGlyph();         // 16 x 16

}  // namespace art
