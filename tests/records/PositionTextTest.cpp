// Positions as the text analysis programs exchange (64 squares and the side to move) and
// as a GGF BO tag: what reads, what is refused and why, and that writing reads back.
#include <gtest/gtest.h>

#include <string>

#include "Ggf.h"
#include "PositionText.h"

namespace {

// Square k is column k % 8 of row k / 8: O at 27 is d4 and X at 28 is e4, then X at 35 is d5 and O
// at 36 is e5. O stands for white and X for black.
const std::string kStartSquares =
    "---------------------------OX------XO---------------------------";

// The same four discs as kStartSquares, built without the reader so that they can serve as its
// expected result.
TStartPosition Usual(TSide toMove) {
    TStartPosition s;
    s.Board[TSquare(3, 3)] = kWhite;
    s.Board[TSquare(4, 4)] = kWhite;
    s.Board[TSquare(4, 3)] = kBlack;
    s.Board[TSquare(3, 4)] = kBlack;
    s.ToMove = toMove;
    return s;
}

struct TTextRow {
    const char* name;
    std::string text;
    TPositionTextError error;
    TSide toMove = kNone;  // for a text that reads: the side, on the usual start's discs
    // Offset of the character or opening bracket at fault. It stays 0 for BadSide, where only the
    // character itself is reported.
    int at = 0;
    char found = 0;
    // Set for a Length error only: the characters found, squares and side together, without white
    // space.
    int count = 0;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TTextRow.
// Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const TTextRow& row, std::ostream* os) { *os << row.name; }

class PositionTextRead : public ::testing::TestWithParam<TTextRow> {};

// The position is compared only when the text reads. At, Found and Count are compared in every
// row, so a successful read must leave them at 0, and an error must not fill in a detail that
// belongs to another error.
TEST_P(PositionTextRead, ReadsOrNamesWhy) {
    const TTextRow& row = GetParam();
    const TPositionText read = ReadPositionText(row.text);
    EXPECT_EQ(read.Error, row.error);
    if (row.error == TPositionTextError::None) { EXPECT_EQ(read.Position, Usual(row.toMove)); }
    EXPECT_EQ(read.At, row.at);
    EXPECT_EQ(read.Found, row.found);
    EXPECT_EQ(read.Count, row.count);
}

// Ends just before the side to move, so that a row can add "*]" or "O]", or leave the bracket out.
// The value opens at byte 2, the offset expected for the tag that is not closed.
const std::string kBo =
    "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- ";

// A complete text has 65 characters that are not white space. Two squares short gives 62 + 1 = 63,
// and two sides give 64 + 2 = 66; exactly 64 is reported as NoSide instead of Length. The star is
// black only inside a GGF tag and is a bad square in the plain form. The row names contain spaces,
// so they are not used as gtest names and show up only through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Table, PositionTextRead,
    ::testing::Values(
        TTextRow{"squares space side", kStartSquares + " X", TPositionTextError::None, kBlack},
        TTextRow{"squares then side at once", kStartSquares + "O", TPositionTextError::None,
                 kWhite},
        TTextRow{"lower case and line breaks",
                 "\n" + std::string(27, '-') + "ox\n------xo" + std::string(27, '-') + "\to\r\n",
                 TPositionTextError::None, kWhite},
        TTextRow{"GGF tag alone", kBo + "*]", TPositionTextError::None, kBlack},
        TTextRow{"GGF tag, white to move", kBo + "O]", TPositionTextError::None, kWhite},
        TTextRow{"whole GGF record", "(;GM[Othello]PC[x]PB[a]PW[b]TY[8]" + kBo + "O]B[pa];)",
                 TPositionTextError::None, kWhite},
        TTextRow{"nothing", "  \n ", TPositionTextError::Empty},
        TTextRow{"no side", kStartSquares, TPositionTextError::NoSide},
        TTextRow{"two squares short", kStartSquares.substr(2) + " X", TPositionTextError::Length,
                 kNone, 0, 0, 63},
        TTextRow{"two sides", kStartSquares + " X O", TPositionTextError::Length, kNone, 0, 0, 66},
        TTextRow{"a star for black", "*" + kStartSquares.substr(1) + " X",
                 TPositionTextError::BadSquare, kNone, 0, '*'},
        TTextRow{"a dot on d4", kStartSquares.substr(0, 27) + "." + kStartSquares.substr(28) + "X",
                 TPositionTextError::BadSquare, kNone, 27, '.'},
        TTextRow{"a digit for the side", kStartSquares + " 1", TPositionTextError::BadSide, kNone,
                 0, '1'},
        TTextRow{"GGF of another game", "(;GM[Chess]" + kBo + "*];)",
                 TPositionTextError::GgfNotOthello},
        TTextRow{"GGF board of 10", "BO[10 ----------]", TPositionTextError::GgfNotOthello},
        // (where the value that is never closed opens)
        TTextRow{"GGF tag not closed", kBo + "*", TPositionTextError::GgfUnreadable, kNone, 2}));

// What is written reads back as the same position, in both forms, for either side and for
// boards that no game reaches (every square full, none).
TEST(PositionText, WritingReadsBack) {
    TStartPosition full;
    // Every third diagonal is white and the rest black: a1 (0) is white, b1 (1) and c1 (2) are
    // black, d1 (3) is white again. Both colours occur and no square is left empty.
    for (const TSquare& sq : kAllSquares) full.Board[sq] = (sq.Col + sq.Row) % 3 ? kBlack : kWhite;
    full.ToMove = kWhite;
    for (const TStartPosition& s : {Usual(kBlack), Usual(kWhite), full, TStartPosition{}}) {
        const std::string text = WritePositionText(s);
        // 64 squares, a space and the side letter, with no line break at the end.
        EXPECT_EQ(text.size(), 66u);
        EXPECT_EQ(text[64], ' ');
        const TPositionText plain = ReadPositionText(text);
        EXPECT_EQ(plain.Error, TPositionTextError::None) << text;
        EXPECT_EQ(plain.Position, s) << text;
        const std::string ggf = WriteGgfBoard(s);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(ggf.rfind("BO[8 ", 0), 0u) << ggf;
        const TPositionText tag = ReadPositionText(ggf);
        EXPECT_EQ(tag.Error, TPositionTextError::None) << ggf;
        EXPECT_EQ(tag.Position, s) << ggf;
    }
    // Exact texts are pinned as well, because a round trip alone would still pass if writer and
    // reader agreed on a wrong form.
    EXPECT_EQ(WritePositionText(Usual(kBlack)), kStartSquares + " X");
    EXPECT_EQ(WriteGgfBoard(Usual(kWhite)), kBo + "O]");
}

}  // namespace
