#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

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

// The Windows-1250 text type never mixes with UTF-8 text by itself: only the named
// functions lead from one to the other.
static_assert(!std::is_convertible_v<std::string, TCp1250Text>);
static_assert(!std::is_convertible_v<const char*, TCp1250Text>);
static_assert(!std::is_convertible_v<TCp1250Text, std::string>);
static_assert(!std::is_convertible_v<TCp1250Text, std::string_view>);
static_assert(!std::is_constructible_v<TCp1250Text, std::string>);

TEST(Cp1250, TextTypeConvertsOnlyThroughItsNamedFunctions) {
    const TCp1250Text polish = Utf8ToCp1250Text("Zażółć");
    EXPECT_EQ(polish.Bytes(), "Za\xBF\xF3\xB3\xE6");
    EXPECT_EQ(Cp1250ToUtf8(polish), "Zażółć");
    EXPECT_EQ(TCp1250Text::FromBytes("Za\xBF\xF3\xB3\xE6"), polish);
    EXPECT_TRUE(TCp1250Text().empty());
}
