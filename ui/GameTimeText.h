#pragma once
// The game clock as the windows show it.
#include <cstdint>
#include <string>

#include "Cp1250.h"

// "GAMETIME:  hh:mm:ss" with the language text of "GAMETIME"; the hours grow past 99.
TCp1250Text GameTimeText(uint32_t ms);
