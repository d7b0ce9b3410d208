// Games brought in from text that is not what it should be: each problem is told apart,
// an illegal move is reported with its number, and the moves before it can be replayed.
#include <gtest/gtest.h>

#include "Cp1250.h"
#include "GameImport.h"
#include "Replay.h"
#include "Transcript.h"

namespace {

// This tag is 79 bytes long and Ggf puts 18 bytes before it, so in a record built from the two the
// first move tag starts at byte 97. The offset expected in the row move_not_a_square depends on
// both lengths.
const char* const kStart0 =
    "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]";

// The body is put in as it stands, with no escaping or check, so a row can place a malformed tag
// inside an otherwise complete record.
std::string Ggf(const std::string& body) { return "(;GM[Othello]TY[8]" + body + ";)"; }

struct ErrorRow {
    const char* name;
    std::string text;
    TImportError error;
    // The meaning depends on error: a 1-based move number or a 0-based byte offset. For the other
    // errors the test does not look at it, and the rows give 0.
    int move;              // IllegalMove: its number; Unreadable: the byte offset
    const char* moveText;  // IllegalMove
    // Compared in every row, so an error that comes before the first legal move needs an empty
    // string here.
    const char* prefix;    // the moves that can still be replayed
};

class ImportErrors : public ::testing::TestWithParam<ErrorRow> {};

// Each row's text goes through ImportGame without a variant, so the start has to come from the
// text. The error is compared first, then the details that belong to that error, and last the
// moves that were kept, which must also form a list that TReplay can play to its end.
TEST_P(ImportErrors, AreToldApart) {
    const ErrorRow& row = GetParam();
    const TImportedGame game = ImportGame(row.text);
    EXPECT_EQ(game.Error, row.error);
    if (row.error == TImportError::Unreadable) { EXPECT_EQ(game.ErrorAt, std::size_t(row.move)); }
    if (row.error == TImportError::IllegalMove) {
        EXPECT_EQ(game.Move, row.move);
        EXPECT_EQ(game.MoveText, row.moveText);
    }
    EXPECT_EQ(WriteTranscript(game.List.Moves), row.prefix);
    // What is left can be replayed to its end.
    EXPECT_TRUE(TReplay(game.List).Complete());
}

// Offsets point at the byte where reading fails: in "f5 d6 z1" the z is byte 6, and in the
// unfinished record byte 19 is the bracket that opens W's value. For z9, 97 bytes of opening and
// board, 5 of B[f5] and 2 of W[ give 104. The third argument builds test names, which gtest limits
// to letters, digits and underscores, hence the row names without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportErrors,
    ::testing::Values(
        ErrorRow{"plain_text", "hello", TImportError::Unreadable, 0, "", ""},
        ErrorRow{"stray_character", "f5 d6 z1", TImportError::Unreadable, 6, "", ""},
        ErrorRow{"nothing", " \r\n", TImportError::NoMoves, 0, "", ""},
        ErrorRow{"occupied_square", "f5d6c3 f5 c4", TImportError::IllegalMove, 4, "f5", "f5d6c3"},
        ErrorRow{"first_move_illegal", "a1f5", TImportError::IllegalMove, 1, "a1", ""},
        ErrorRow{"other_game", "(;GM[Chess]B[e4];)", TImportError::NotOthello, 0, "", ""},
        ErrorRow{"other_board_size", "(;GM[Othello]TY[10]B[e4];)", TImportError::NotOthello, 0, "",
                 ""},
        ErrorRow{"board_not_8_wide", Ggf("BO[6 ------ ------ --O*-- --*O-- ------ ------ *]"),
                 TImportError::NotOthello, 0, "", ""},
        ErrorRow{"white_to_move_plays_a_black_move",
                 Ggf("BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- "
                     "-------- O]W[f5]"),
                 TImportError::IllegalMove, 1, "f5", ""},
        ErrorRow{"start_no_game_reaches",
                 Ggf("BO[8 -------- -------- -------- ----O--- ---*O--- -------- -------- "
                     "-------- *]B[f5]"),
                 TImportError::StartPosition, 0, "", ""},
        ErrorRow{"unfinished_record", "(;GM[Othello]B[f5]W[d6", TImportError::Unreadable, 19, "",
                 ""},
        ErrorRow{"move_not_a_square", Ggf(std::string(kStart0) + "B[f5]W[z9]"),
                 TImportError::Unreadable, 104, "", ""},
        ErrorRow{"wrong_colour", Ggf(std::string(kStart0) + "B[f5]B[d6]"),
                 TImportError::IllegalMove, 2, "d6", "f5"},
        ErrorRow{"pass_with_a_move_at_hand", Ggf(std::string(kStart0) + "B[f5]W[pa]B[d6]"),
                 TImportError::IllegalMove, 2, "pass", "f5"},
        ErrorRow{"ggf_illegal_square", Ggf(std::string(kStart0) + "B[f5]W[d6]B[h8]"),
                 TImportError::IllegalMove, 3, "h8", "f5d6"},
        ErrorRow{"ggf_without_moves", Ggf(kStart0), TImportError::NoMoves, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Import, RecordAsSavingStoresIt) {
    // Not const, because the last check removes the start date and converts the same game again.
    TImportedGame game = ImportGame("(;GM[Othello]PB[" + std::string(40, 'x') +
                                    "]PW[Łucja]DT[2020.02.29_12:00:00]" + kStart0 + "B[f5]W[d6];)");
    ASSERT_EQ(game.Error, TImportError::None);
    const TArchiveRecord r = ImportedRecord(game, 50000.0);
    // The 40 letters given are cut to 30 bytes in the record.
    EXPECT_EQ(r.BlackName.Bytes(), std::string(30, 'x'));
    EXPECT_EQ(r.WhiteName.Bytes(), Utf8ToCp1250("Łucja"));
    EXPECT_EQ(r.Category.Bytes(), "");
    EXPECT_EQ(r.Comment.Bytes(), "");
    EXPECT_EQ(r.Duration, 0);
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, so noon
    // gives .5.
    EXPECT_DOUBLE_EQ(r.Start, 43890.5);  // 2020-02-29 12:00
    // The index is row * 8 + column, both from 0: f5 is 4 * 8 + 5 = 37 and d6 is 5 * 8 + 3 = 43.
    EXPECT_EQ(r.MoveOrder[37], 1);       // f5
    EXPECT_EQ(r.MoveOrder[43], 2);       // d6
    EXPECT_EQ(r.MoveOrder[27], 101);     // the start marks of variant 0
    EXPECT_EQ(r.MoveOrder[28], 100);
    // Without a date, the time of the import.
    game.Start.reset();
    EXPECT_EQ(ImportedRecord(game, 50000.0).Start, 50000.0);
}

TEST(Import, FileTextIsUtf8OrWindows1250) {
    EXPECT_EQ(FileTextToUtf8("PB[\xC5\x81ucja]"), "PB[Łucja]");  // UTF-8 as it stands
    // A3 cannot begin a UTF-8 character, so the text is taken as Windows-1250, where that byte is
    // Ł.
    EXPECT_EQ(FileTextToUtf8("PB[\xA3ucja]"), "PB[Łucja]");      // Windows-1250
    // The literal is split because f, 5, d and 6 are hex digits and would otherwise be read as
    // part of the \xBF escape.
    EXPECT_EQ(FileTextToUtf8("\xEF\xBB\xBF"
                             "f5d6"),
              "f5d6");                                                // byte-order mark
    // C5 needs a continuation byte after it and finds a bracket, so the whole text falls back to
    // Windows-1250.
    EXPECT_EQ(FileTextToUtf8("PB[\xC5]"), Cp1250ToUtf8("PB[\xC5]"));  // cut UTF-8
    EXPECT_EQ(ImportGame("\xEF\xBB\xBF"
                         "f5d6")
                  .Error,
              TImportError::None);
}

}  // namespace
