#include <gtest/gtest.h>

#include "Cp1250.h"

TEST(Cp1250, PolishLettersRoundTrip) {
    const std::string utf8 = "Zażółć gęślą jaźń ŻÓŁĆ €";
    const std::string cp = Utf8ToCp1250(utf8);
    EXPECT_EQ(cp.size(), 24u);
    EXPECT_EQ(static_cast<unsigned char>(cp[2]), 0xBF);  // ż
    EXPECT_EQ(Cp1250ToUtf8(cp), utf8);
}

TEST(Cp1250, EveryAssignedByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1250ToUtf8(one);
        if (utf8 == "\xEF\xBF\xBD") continue;  // the five unassigned bytes
        EXPECT_EQ(Utf8ToCp1250(utf8), one) << b;
    }
}

TEST(Cp1250, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1250("日本"), "??");
    EXPECT_EQ(Utf8ToCp1250("a\xC3"), "a?");  // cut sequence
    EXPECT_EQ(Utf8ToCp1250("\xFF"
                           "b"),
              "?b");                           // invalid lead byte
    EXPECT_EQ(Utf8ToCp1250("\xC3(x"), "?(x");  // bad continuation
}
