/*
 * Checks how a millisecond count is written after the GAMETIME language text.
 */
#include <gtest/gtest.h>

#include "GameTimeText.h"
#include "LangText.h"

namespace {

TEST(GameTimeText, HoursMinutesSecondsAfterTheLanguageText) {
    ClearLanguageTexts();
    SetLanguageText("GAMETIME", "Czas gry");
    EXPECT_EQ(GameTimeText(3725000).LossyCp1250().Bytes(), "Czas gry:  01:02:05");
    EXPECT_EQ(GameTimeText(0).LossyCp1250().Bytes(), "Czas gry:  00:00:00");
    // Hours are not wrapped into days, and 59999 ms truncates to 59 seconds, not 60.
    EXPECT_EQ(GameTimeText(100 * 3600000u + 59999).LossyCp1250().Bytes(), "Czas gry:  100:00:59");
    ClearLanguageTexts();
    EXPECT_EQ(GameTimeText(61000).LossyCp1250().Bytes(), ":  00:01:01");
}

}  // namespace
