#pragma once
// The fixed colours of the game's own look, as window-system values (0x00BBGGRR, red in
// the lowest byte), for the ones more than one window uses. A skin replaces the colours
// of the controls it names; these stay.
#include <cstdint>

constexpr uint32_t kCream = 0xAEF2F4;       // #F4F2AE: light texts, light name boxes
constexpr uint32_t kSlate = 0x676767;       // #676767: dark name boxes
constexpr uint32_t kInkGrey = 0x484848;     // #484848: texts on the popup's pages
constexpr uint32_t kCharcoal = 0x373737;    // #373737: dark texts on the status column
constexpr uint32_t kSelectBlue = 0xD16865;  // #6568D1: selected entries, focused buttons
