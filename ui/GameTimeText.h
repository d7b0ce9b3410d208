#pragma once
// The game clock as the windows show it.
#include <cstdint>
#include <string>

// "GAMETIME:  hh:mm:ss" with the language text of "GAMETIME"; the hours grow past 99.
std::string GameTimeText(uint32_t ms);
