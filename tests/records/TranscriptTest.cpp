// Move transcripts ("f5d6c3d3c4") and GGF records: writing, reading, and the round trip
// of played games from each start variant.
#include <gtest/gtest.h>

#include "Cp1250.h"
#include "GameDate.h"
#include "GameImport.h"
#include "Ggf.h"
#include "PlayedGames.h"
#include "Transcript.h"

namespace {

std::vector<TSquare> Squares(std::string_view text) { return ReadTranscript(text).Moves; }

// A side moved twice running: the other one had to pass.
bool HasPass(const TPlayedGame& game) {
    for (std::size_t k = 1; k < game.Sides.size(); ++k)
        if (game.Sides[k] == game.Sides[k - 1]) return true;
    return false;
}

// Random games of a variant: three, and the first one with a pass.
std::vector<TPlayedGame> GamesOf(uint8_t variant) {
    std::vector<TPlayedGame> games;
    for (unsigned seed = 1; seed <= 3; ++seed)
        games.push_back(PlayRandomGame(variant, 600 + 10 * variant + seed));
    for (unsigned seed = 1000; seed < 1500; ++seed) {
        TPlayedGame game = PlayRandomGame(variant, seed);
        if (HasPass(game)) {
            games.push_back(std::move(game));
            break;
        }
    }
    return games;
}

TEST(Transcript, WritesColumnLetterAndRowNumber) {
    EXPECT_EQ(WriteTranscript({{5, 4}, {3, 5}, {2, 2}, {3, 2}, {2, 3}}), "f5d6c3d3c4");
    EXPECT_EQ(WriteTranscript({{0, 0}, {7, 7}}), "a1h8");
    EXPECT_EQ(WriteTranscript({}), "");
}

struct ReadRow {
    const char* name;
    const char* text;
    bool ok;
    std::size_t errorAt;
    const char* moves;  // as written back
};

class TranscriptRead : public ::testing::TestWithParam<ReadRow> {};

TEST_P(TranscriptRead, AcceptsTheUsualFormsAndStopsAtAnythingElse) {
    const TTranscriptRead read = ReadTranscript(GetParam().text);
    EXPECT_EQ(read.Ok, GetParam().ok);
    if (!read.Ok) {
        EXPECT_EQ(read.ErrorAt, GetParam().errorAt);
    } else {
        EXPECT_EQ(WriteTranscript(read.Moves), GetParam().moves);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranscriptRead,
    ::testing::Values(
        ReadRow{"plain", "f5d6c3d3c4", true, 0, "f5d6c3d3c4"},
        ReadRow{"capitals_and_separators", "F5 D6, c3;\n d3\tC4", true, 0, "f5d6c3d3c4"},
        ReadRow{"move_numbers", "1. f5 2. d6 3.c3", true, 0, "f5d6c3"},
        ReadRow{"explicit_passes", "f5 pass d6 PA c3 ps d3 -- c4", true, 0, "f5d6c3d3c4"},
        ReadRow{"empty", "  \n", true, 0, ""}, ReadRow{"row_nine", "f5f9", false, 2, ""},
        ReadRow{"column_i", "i5", false, 0, ""}, ReadRow{"letter_alone", "f5 d", false, 3, ""},
        ReadRow{"number_without_stop", "f5 7 d6", false, 3, ""},
        ReadRow{"pass_glued_to_a_move", "f5 pad6", false, 3, ""},
        ReadRow{"other_text", "f5 (d6)", false, 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every start variant: a whole game and an unfinished one, out as a transcript and back,
// with the variant given and found from the moves.
TEST(TranscriptRoundTrip, EachStartVariant) {
    for (uint8_t variant = 0; variant <= 3; ++variant) {
        for (int length : {60, 24}) {
            SCOPED_TRACE(testing::Message() << "variant " << int(variant) << " length " << length);
            const TPlayedGame game = PlayRandomGame(variant, 500 + variant, length);
            const TMoveList list{variant, game.Moves};
            const std::string text = ExportTranscript(list);
            EXPECT_EQ(text.size(), 2 * game.Moves.size());
            const TImportedGame given = ImportGame(text, variant);
            EXPECT_EQ(given.Error, TImportError::None);
            EXPECT_EQ(given.List, list);
            const TImportedGame found = ImportGame(text);
            EXPECT_EQ(found.Error, TImportError::None);
            EXPECT_EQ(found.List, list);
            EXPECT_FALSE(found.Ggf);
        }
    }
}

TEST(Ggf, StartPositionAndMovesOfVariant0) {
    const TMoveList list{0, Squares("f5d6c3")};
    const std::string ggf = ExportGgf(list, Utf8ToCp1250Text("Łucja"), TCp1250Text("Computer"),
                                      DaysFromCivil({2024, 5, 1, 14, 3, 7}));
    EXPECT_EQ(ggf,
              "(;GM[Othello]PC[Quorvel]DT[2024.05.01_14:03:07]PB[Łucja]PW[Computer]TY[8]RE[?]"
              "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]"
              "B[f5]W[d6]B[c3];)");
}

// Every start variant: out as GGF and back gives the variant, the moves (passes
// included), the names and the date; a finished game carries its result.
TEST(GgfRoundTrip, EachStartVariant) {
    int passes = 0;
    for (uint8_t variant = 0; variant <= 3; ++variant) {
        const std::vector<TPlayedGame> games = GamesOf(variant);
        for (std::size_t g = 0; g < games.size(); ++g) {
            SCOPED_TRACE(testing::Message() << "variant " << int(variant) << " game " << g);
            const TPlayedGame& game = games[g];
            const TMoveList list{variant, game.Moves};
            const TCp1250Text black = Utf8ToCp1250Text("Żaneta ]\\["), white("Computer");
            const double start = DaysFromCivil({2023, 12, 31, 23, 59, 58});
            const std::string ggf = ExportGgf(list, black, white, start);
            passes += ggf.find("[pa]") != std::string::npos;
            const int margin = int(game.Positions.back().Counts().Black) -
                               int(game.Positions.back().Counts().White);
            EXPECT_NE(ggf.find("RE[" + std::string(margin >= 0 ? "+" : "") +
                               std::to_string(margin) + ".000]"),
                      std::string::npos);
            const TImportedGame back = ImportGame(ggf);
            EXPECT_EQ(back.Error, TImportError::None);
            EXPECT_TRUE(back.Ggf);
            EXPECT_EQ(back.List, list);
            EXPECT_EQ(back.BlackName, black);
            EXPECT_EQ(back.WhiteName, white);
            ASSERT_TRUE(back.Start.has_value());
            EXPECT_EQ(CivilFromDays(*back.Start), CivilFromDays(start));
        }
    }
    EXPECT_GE(passes, 4);  // a game of each variant has a side that had to pass
}

TEST(Ggf, ReadsWhatOtherProgramsWrite) {
    // Capital squares, evaluations and times after the square, tags this program does not
    // write, line breaks, and a game in a file with more text around it.
    const char* text =
        "some header\n(;GM[Othello]PC[GGS/os]DT[2003.05.11_03:28:58.MDT]PB[Saio]PW[Zebra]"
        "RB[2197.00]RW[2210.92]TI[15:00//02:00]TY[8]RE[?]\n"
        "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]\n"
        "B[F5//2.05]W[d6/-1.50/0.01]B[C3];)\n(;GM[Othello]B[a1];)";
    const TImportedGame game = ImportGame(text);
    EXPECT_EQ(game.Error, TImportError::None);
    EXPECT_EQ(WriteTranscript(game.List.Moves), "f5d6c3");
    EXPECT_EQ(game.BlackName.Bytes(), "Saio");
    EXPECT_EQ(FormatGameDate(game.Start.value()), "2003-05-11 03:28");
}

}  // namespace
