#pragma once
// The game clock as the windows show it.
#include <cstdint>
#include <string>

#include "Cp1250.h"
#include "UiText.h"

// "GAMETIME:  hh:mm:ss" with the language text of "GAMETIME"; the hours grow past 99.
TUiText GameTimeText(uint32_t ms);
