// Practising a named opening's line: how far a game follows it, in each image of the line
// under the symmetries that keep the usual start, the line's next move, and the move that
// left it (its number, mover and the line's square in the image the game followed).
#include <gtest/gtest.h>

#include "OpeningPractice.h"
#include "Transcript.h"

namespace {

std::vector<TSquare> Moves(const char* transcript) {
    const TTranscriptRead read = ReadTranscript(transcript);
    EXPECT_TRUE(read.Ok) << transcript;
    return read.Moves;
}

}  // namespace

TEST(OpeningPractice, FollowsTheLineInEachImageOfTheUsualStart) {
    // The Tiger, f5 d6 c3 d3 c4, and its images under the four symmetries that keep the
    // usual start: the line as written, the half turn and the two diagonal mirrors.
    const TOpeningPractice tiger(Moves("f5d6c3d3c4"));
    const struct {
        const char* game;
        TLineStage stage;
        int played;
        const char* next;  // "" for none
    } rows[] = {
        {"", TLineStage::Following, 0, "f5"},
        {"f5", TLineStage::Following, 1, "d6"},
        {"f5d6c3d3", TLineStage::Following, 4, "c4"},
        {"f5d6c3d3c4", TLineStage::Completed, 5, ""},
        {"f5d6c3d3c4f4", TLineStage::Completed, 5, ""},
        {"d3c5f6f5e6", TLineStage::Completed, 5, ""},  // d3 first: the mirror in the diagonal
        {"d3", TLineStage::Following, 1, "c5"},
        {"e6", TLineStage::Following, 1, "f4"},
        {"c4e3f6e6f5", TLineStage::Completed, 5, ""},  // the half turn
        {"e6f4c3c4d3", TLineStage::Completed, 5, ""},
        {"f5d6c5", TLineStage::Left, 2, ""},
    };
    for (const auto& row : rows) {
        const std::vector<TSquare> game = Moves(row.game);
        const TLineState state = tiger.StateOf(game);
        EXPECT_EQ(state.Stage, row.stage) << row.game;
        EXPECT_EQ(state.Played, row.played) << row.game;
        const std::optional<TSquare> next = tiger.NextMove(game);
        if (*row.next) {
            ASSERT_TRUE(next) << row.game;
            EXPECT_EQ(SquareText(*next), row.next) << row.game;
        } else {
            EXPECT_FALSE(next) << row.game;
        }
    }
}

TEST(OpeningPractice, TheMoveThatLeftTheLineWithItsMoverAndTheLinesSquare) {
    const TOpeningPractice rose(Moves("f5d6c5f4e3c6d3f6e6d7"));
    const struct {
        const char* game;
        int number;
        TSide mover;
        const char* played;
        const char* line;
    } rows[] = {
        {"f5d6c3", 3, kBlack, "c3", "c5"},
        {"f5f6", 2, kWhite, "f6", "d6"},
        {"f5d6c5f4e3c6d3f6e6f7", 10, kWhite, "f7", "d7"},
        // In the image the game followed: d3 c5 e6 ... is the diagonal mirror of the Rose.
        {"d3c5d6f5", 4, kWhite, "f5", "e3"},
        // Moves after the one that left the line don't change where it was left.
        {"f5d6c3d3c4", 3, kBlack, "c3", "c5"},
    };
    for (const auto& row : rows) {
        const TLineState state = rose.StateOf(Moves(row.game));
        ASSERT_EQ(state.Stage, TLineStage::Left) << row.game;
        EXPECT_EQ(state.MoveNumber, row.number) << row.game;
        EXPECT_EQ(state.Mover, row.mover) << row.game;
        EXPECT_EQ(SquareText(state.Square), row.played) << row.game;
        EXPECT_EQ(SquareText(state.LineSquare), row.line) << row.game;
        EXPECT_FALSE(rose.NextMove(Moves(row.game))) << row.game;
    }
}
