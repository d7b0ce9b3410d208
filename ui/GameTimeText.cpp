#include "GameTimeText.h"

#include <cstdio>

#include "LangText.h"

std::string GameTimeText(uint32_t ms) {
    const unsigned hours = ms / 3600000u;
    const unsigned minutes = (ms % 3600000u) / 60000u;
    const unsigned seconds = (ms % 60000u) / 1000u;
    char buf[64];
    std::snprintf(buf, sizeof buf, ":  %.2u:%.2u:%.2u", hours, minutes, seconds);
    return LanguageText("GAMETIME") + buf;
}
