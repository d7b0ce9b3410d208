/*
 * Splits milliseconds into hours, minutes and seconds, dropping the remainder: 3725999 shows as
 * 01:02:05.
 */
#include "GameTimeText.h"

#include "LangText.h"

TUiText GameTimeText(uint32_t ms) {
    const unsigned hours = ms / 3600000u;
    const unsigned minutes = (ms % 3600000u) / 60000u;
    const unsigned seconds = (ms % 60000u) / 1000u;
    return FormatText("%s:  %.2d:%.2d:%.2d", {LanguageText("GAMETIME"), hours, minutes, seconds});
}
