// The text table: how the lines of a language file become entries, and how lookups and
// formats behave.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LangText.h"

namespace {

// Covers the path from the raw bytes of a language file to a looked-up text, and then the
// formatting of such texts. SplitLanguageLines or SplitUtf8LanguageLines cuts the bytes into
// lines, SetLanguageLines replaces the shared table with them, and LanguageText searches it by
// key. The table outlives a test, so each test that reads it sets its own lines first. FormatText
// works on its arguments alone, without the table.
struct LineCase {
    const char* name;
    std::string file;      // contents of a language file
    const char* key;       // looked up
    const char* expected;  // its text
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, LookupAfterLoadingFileText) {
    const LineCase& c = GetParam();
    const std::vector<TCp1250Text> lines = SplitLanguageLines(c.file);
    // The split gives Windows-1250 lines while the table takes TUiText, so the range constructor
    // converts them one by one.
    SetLanguageLines(std::vector<TUiText>(lines.begin(), lines.end()));
    EXPECT_EQ(LanguageText(c.key).LossyCp1250().Bytes(), c.expected);
}

using namespace std::string_literals;

// The rows with a zero byte need the s suffix, since a plain literal would end at that byte when
// turned into a string. Text after the zero is dropped, so C is not found. Case folding covers
// Polish letters too: B3 B9 in the file answers A3 A5. An empty first entry still wins over a
// later one with the same key.
INSTANTIATE_TEST_SUITE_P(
    LanguageFile, LineRules,
    ::testing::Values(
        LineCase{"PlainEntry", "MOVE=Ruch\r\n", "MOVE", "Ruch"},
        LineCase{"SpaceBeforeEqualsBelongsToKey", "MOVE =Ruch\r\n", "MOVE", ""},
        LineCase{"KeyWithItsSpaceIsFound", "MOVE =Ruch\r\n", "MOVE ", "Ruch"},
        LineCase{"SpacesAroundTextKept", "MOVE=  Ruch  \r\n", "MOVE", "  Ruch  "},
        LineCase{"LeadingSpaceOfKeyKept", " MOVE=Ruch\r\n", "MOVE", ""},
        LineCase{"SmallLettersInFileAnswerCapitals", "move=Ruch\r\n", "MOVE", "Ruch"},
        LineCase{"CapitalsInFileAnswerSmallLetters", "MOVE=Ruch\r\n", "Move", "Ruch"},
        LineCase{"PolishLettersFoldCase", "\xB3\xB9KA=meadow\r\n", "\xA3\xA5KA", "meadow"},
        LineCase{"OnlyFirstEqualsSeparates", "EQ=a=b==c\r\n", "EQ", "a=b==c"},
        LineCase{"FirstOfTwoLinesWins", "MOVE=first\r\nmove=second\r\n", "MOVE", "first"},
        LineCase{"EmptyTextIsEmpty", "MOVE=\r\nMOVE=later\r\n", "MOVE", ""},
        LineCase{"LineWithoutEqualsNeverFound", "MOVE\r\n", "MOVE", ""},
        LineCase{"EmptyKeyEntry", "=orphan\r\n", "", "orphan"},
        LineCase{"LineFeedOnly", "A=1\nB=2\n", "B", "2"},
        LineCase{"CarriageReturnOnly", "A=1\rB=2\r", "B", "2"},
        LineCase{"LastLineWithoutBreak", "A=1\r\nB=2", "B", "2"},
        LineCase{"LineFeedThenCarriageReturnIsTwoBreaks", "A=1\n\rB=2", "B", "2"},
        LineCase{"ZeroByteEndsText", "A=1\r\nB=2\0\r\nC=3\r\n"s, "C", ""},
        LineCase{"ZeroByteCutsLine", "B=2\0tail"s, "B", "2"},
        LineCase{"TabsAndHighBytesAsTheyAre", "T=\t\xEA\xB3\r\n", "T", "\t\xEA\xB3"},
        LineCase{"MissingKey", "A=1\r\n", "B", ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LanguageLines, KeepEveryLineOfTheFile) {
    const std::vector<TCp1250Text> expected{TCp1250Text("# heading"), TCp1250Text("A=1"),
                                            TCp1250Text(""), TCp1250Text("plain text"),
                                            TCp1250Text("B=2")};
    // CR LF is one break, and a blank line is kept as an empty entry. A break at the very end adds
    // no further line, so "\r\n" gives one empty line while an empty file gives none.
    EXPECT_EQ(SplitLanguageLines("# heading\r\nA=1\r\n\r\nplain text\nB=2\r\n"), expected);
    EXPECT_TRUE(SplitLanguageLines("").empty());
    EXPECT_EQ(SplitLanguageLines("\r\n"), std::vector<TCp1250Text>{TCp1250Text()});
}

TEST(LanguageTable, ReplacingLinesForgetsOldEntries) {
    SetLanguageLines({"A=1", "B=2"});
    SetLanguageLines({"B=3"});
    EXPECT_EQ(LanguageText("A").LossyCp1250().Bytes(), "");
    EXPECT_EQ(LanguageText("B").LossyCp1250().Bytes(), "3");
    ClearLanguageTexts();
    EXPECT_EQ(LanguageText("B").LossyCp1250().Bytes(), "");
    EXPECT_TRUE(LanguageLines().empty());
}

TEST(LanguageTable, SetTextChangesFirstEntryOrAddsOne) {
    SetLanguageLines({"a=1", "A=2"});
    // The key matches "a=1" regardless of case, and that line is changed while "A=2" stays behind
    // it. With NEW appended the table has 3 lines.
    SetLanguageText("A", "changed");
    SetLanguageText("NEW", "added");
    EXPECT_EQ(LanguageText("a").LossyCp1250().Bytes(), "changed");
    EXPECT_EQ(LanguageText("NEW").LossyCp1250().Bytes(), "added");
    EXPECT_EQ(LanguageLines().size(), 3u);
}

// The result is computed while the parameter list is built, before the test body runs, so a
// breakpoint for FormatText inside Fill comes too late.
struct FormatCase {
    const char* name;
    TUiText result;
    const char* expected;  // Windows-1250
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, Fill) { EXPECT_EQ(GetParam().result.LossyCp1250().Bytes(), GetParam().expected); }

// A precision on a number sets the least count of digits, padded with zeros and not counting the
// sign, so -7 with %.3d gives -007; on text it is the greatest length. Unknown conversions are
// copied and use up no argument, so in "%n%p%x %s" the "a" still goes to %s. The huge width row
// checks only that the result stops at 1000 bytes.
INSTANTIATE_TEST_SUITE_P(
    LanguageFormats, Formats,
    ::testing::Values(
        FormatCase{"ListItem", FormatText("%s %d", {"Poziom", 3}), "Poziom 3"},
        FormatCase{"VariantWithDefault",
                   FormatText("%s %d (%s)", {"Wariant", 1, Utf8ToCp1250Text("domyślny")}),
                   "Wariant 1 (domy\x9Clny)"},
        FormatCase{
            "FormatFromLanguageFile",
            FormatText(Utf8ToCp1250Text("Ruch %d z %d, %s"), {3, 60, Utf8ToCp1250Text("Łódź")}),
            "Ruch 3 z 60, \xA3\xF3"
            "d\x9F"},
        FormatCase{"TwoDigitTime", FormatText("%s:  %.2d:%.2d:%.2d", {"Czas", 1, 2, 35}),
                   "Czas:  01:02:35"},
        FormatCase{"PrecisionDoesNotCut", FormatText("%.2d", {123}), "123"},
        FormatCase{"NegativeWithPrecision", FormatText("%.3d", {-7}), "-007"},
        FormatCase{"Percent", FormatText("100%% %s", {"ok"}), "100% ok"},
        FormatCase{"WidthRightAligns", FormatText("[%4d]", {7}), "[   7]"},
        FormatCase{"MinusLeftAligns", FormatText("[%-4s]", {"ab"}), "[ab  ]"},
        FormatCase{"TextPrecisionCuts", FormatText("%.3s", {"abcdef"}), "abc"},
        FormatCase{"MissingArgumentGivesNothing", FormatText("%s and %s", {"one"}), "one and "},
        FormatCase{"NumberForText", FormatText("%s", {42}), "42"},
        FormatCase{"TextForNumber", FormatText("%d", {"x"}), "x"},
        FormatCase{"UnknownConversionCopied", FormatText("%n%p%x %s", {"a"}), "%n%p%x a"},
        FormatCase{"TrailingPercentCopied", FormatText("50%", {}), "50%"},
        FormatCase{"HugeWidthBounded",
                   FormatText("%99999999999999999999s", {"a"}).Utf8().size() == 1000
                       ? TUiText("ok")
                       : TUiText("bad"),
                   "ok"},
        FormatCase{"ExtraArgumentsIgnored", FormatText("%s", {"a", "b"}), "a"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Formats and texts of a UTF-8 language: widths and precisions count characters, a
// Windows-1250 argument (a player's name) joins without loss, and a Windows-1250 format
// (a record's text) takes an interface text with '?' for what it cannot hold.
TEST(Utf8Formats, CountCharactersAndJoinBothEncodings) {
    const TUiText level = TUiText::FromUtf8("Уровень");
    EXPECT_EQ(FormatText("%s %d", {level, 2}).Utf8(), "Уровень 2");
    // The word has 7 characters but 14 bytes in UTF-8: counting characters leaves 2 spaces to fill
    // a width of 9, while counting bytes would leave none.
    EXPECT_EQ(FormatText(TUiText::FromUtf8("[%9s]"), {level}).Utf8(), "[  Уровень]");
    EXPECT_EQ(FormatText(TUiText::FromUtf8("[%-4s]"), {TUiText::FromUtf8("日本")}).Utf8(),
              "[日本  ]");
    // A cut after three bytes would split the second letter.
    EXPECT_EQ(FormatText("%.3s", {level}).Utf8(), "Уро");
    EXPECT_EQ(FormatText(TUiText::FromUtf8("勝者は%sです"), {Utf8ToCp1250Text("Łucja")}).Utf8(),
              "勝者はŁucjaです");
    // The result takes the encoding of the format, not of the arguments, so the three Cyrillic
    // letters become three question marks.
    EXPECT_EQ(FormatText(Utf8ToCp1250Text("%s: %s"), {TUiText::FromUtf8("Ход"), "ok"}).Bytes(),
              "???: ok");
}

TEST(Utf8Lines, ByteOrderMarkAndMalformedBytes) {
    SetLanguageLines(
        SplitUtf8LanguageLines("\xEF\xBB\xBFMOVE=Ход\r\nBAD=a\xC3(\xE6\x97\r\nLAST=末"));
    EXPECT_EQ(LanguageText("MOVE").Utf8(), "Ход") << "the byte-order mark is no part of the key";
    EXPECT_EQ(LanguageText("BAD").Utf8(), "a\uFFFD(\uFFFD\uFFFD");
    EXPECT_EQ(LanguageText("last").Utf8(), "末");
    EXPECT_FALSE(LanguageText("MOVE").FitsCp1250());
    EXPECT_TRUE(TUiText::FromUtf8("Żółw").FitsCp1250());
}

}  // namespace
