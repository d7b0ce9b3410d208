/*
 * Checks case mapping and case-blind comparison of Windows-1250 text, first on single bytes, then
 * on whole strings. A table of letter pairs drives the mapping in both directions, and a list of
 * caseless bytes covers what must stay unchanged.
 */
#include <gtest/gtest.h>

#include "TextCase.h"

namespace {

// Windows-1250 bytes of the letters that have both cases in the code page.
struct CasePair {
    uint8_t upper, lower;
    const char* letter;
};

// The distance between the cases varies: 0x20 for A/a, 0x10 for 0x8A/0x9A, 0x14 for 0xA5/0xB9, 2
// for 0xBC/0xBE, so no single offset maps them all.
constexpr CasePair kPairs[] = {
    {'A', 'a', "a"},    {'Z', 'z', "z"},    {0x8A, 0x9A, "š"}, {0x8C, 0x9C, "ś"},
    {0x8D, 0x9D, "ť"},  {0x8E, 0x9E, "ž"},  {0x8F, 0x9F, "ź"}, {0xA3, 0xB3, "ł"},
    {0xA5, 0xB9, "ą"},  {0xAA, 0xBA, "ş"},  {0xAF, 0xBF, "ż"}, {0xBC, 0xBE, "ľ"},
    {0xC0, 0xE0, "ŕ"},  {0xC6, 0xE6, "ć"},  {0xCA, 0xEA, "ę"}, {0xD1, 0xF1, "ń"},
    {0xD3, 0xF3, "ó"},  {0xDE, 0xFE, "ţ"},
};

TEST(TextCase, EveryLetterPairMapsBothWays) {
    for (const CasePair& p : kPairs) {
        SCOPED_TRACE(p.letter);
        EXPECT_EQ(UpperCp1250(p.lower), p.upper);
        EXPECT_EQ(LowerCp1250(p.upper), p.lower);
        EXPECT_EQ(UpperCp1250(p.upper), p.upper);
        EXPECT_EQ(LowerCp1250(p.lower), p.lower);
    }
}

TEST(TextCase, BytesThatAreNoLettersStayThemselves) {
    // × and ÷ sit inside the accented blocks; ß and ˙ have no other case here.
    for (int c : {int('0'), int('@'), int('['), int('`'), int('{'), 0x00, 0x7F, 0x80, 0x9B, 0xA0, 0xD7, 0xF7, 0xDF, 0xFF}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(UpperCp1250(uint8_t(c)), c);
        EXPECT_EQ(LowerCp1250(uint8_t(c)), c);
    }
}

TEST(TextCase, ComparesAndOrdersWithoutCase) {
    // The literals are split before d because a hex escape swallows every hex digit after it:
    // \xF3d would be one oversized value.
    const std::string lodz = "\xA3\xF3" "d\x9F", lodzLower = "\xB3\xF3" "d\x9F";  // Łódź, łódź
    EXPECT_TRUE(SameTextIgnoringCase(lodz, lodzLower));
    EXPECT_TRUE(SameTextIgnoringCase("Picture.Data", "picture.DATA"));
    EXPECT_FALSE(SameTextIgnoringCase("Name", "Names"));
    EXPECT_FALSE(SameTextIgnoringCase("a", "b"));
    EXPECT_EQ(UpperCase(lodzLower), "\xA3\xD3" "D\x8F");
    EXPECT_EQ(LowerCase("Polski.QLG"), "polski.qlg");

    // Raw bytes would put Banana first, as B is 0x42 and a is 0x61.
    EXPECT_TRUE(LessIgnoringCase("apple", "Banana"));
    EXPECT_FALSE(LessIgnoringCase("Banana", "apple"));
    EXPECT_TRUE(LessIgnoringCase("Eng", "english"));     // a prefix first
    // Without case these tie, so E (0x45) against e (0x65) decides.
    EXPECT_TRUE(LessIgnoringCase("English", "english"));  // then the bytes themselves
    EXPECT_FALSE(LessIgnoringCase("english", "English"));
}

}  // namespace
