// A game's move order read back into a move list, and the game played again from it:
// every step must give the position the game core gave when the game was played.
#include <gtest/gtest.h>

#include "MoveList.h"
#include "PlayedGames.h"
#include "Replay.h"

namespace {

std::array<uint8_t, 64> Order(std::initializer_list<std::pair<int, uint8_t>> entries,
                              uint8_t variant = 0) {
    auto order = StartMarks(variant);
    for (auto [k, v] : entries) order[size_t(k)] = v;
    return order;
}

TEST(MoveOrder, StartMarksGiveTheVariant) {
    for (uint8_t v = 0; v <= 3; ++v) {
        SCOPED_TRACE(int(v));
        const TMoveOrderRead read = ReadMoveOrder(StartMarks(v));
        EXPECT_EQ(read.Fault, TMoveOrderFault::None);
        EXPECT_EQ(read.List.Variant, v);
        EXPECT_TRUE(read.List.Moves.empty());
    }
    // A game begun with a variant outside 0..3 leaves no marks.
    EXPECT_EQ(ReadMoveOrder({}).List.Variant, kUnmarkedStart);
}

struct FaultRow {
    const char* name;
    std::array<uint8_t, 64> order;
    TMoveOrderFault fault;
    int square;
};

class MoveOrderFaults : public ::testing::TestWithParam<FaultRow> {};

TEST_P(MoveOrderFaults, AreFoundAtTheirSquare) {
    const TMoveOrderRead read = ReadMoveOrder(GetParam().order);
    EXPECT_EQ(read.Fault, GetParam().fault);
    EXPECT_EQ(read.Square, GetParam().square);
    EXPECT_TRUE(read.List.Moves.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveOrderFaults,
    ::testing::Values(
        FaultRow{"number_above_60", Order({{19, 1}, {5, 61}}), TMoveOrderFault::BadValue, 5},
        FaultRow{"value_between_marks", Order({{0, 99}}), TMoveOrderFault::BadValue, 0},
        FaultRow{"value_above_marks", Order({{63, 102}}), TMoveOrderFault::BadValue, 63},
        FaultRow{"mark_off_the_centre", Order({{0, 100}}), TMoveOrderFault::StartMarks, 0},
        FaultRow{"centre_of_no_variant", Order({{27, 100}}), TMoveOrderFault::StartMarks, 27},
        FaultRow{"centre_partly_empty", Order({{36, 0}}), TMoveOrderFault::StartMarks, 36},
        FaultRow{"move_on_a_centre_square", Order({{28, 1}}), TMoveOrderFault::StartMarks, 28},
        FaultRow{"same_number_twice", Order({{19, 1}, {26, 2}, {44, 2}}),
                 TMoveOrderFault::Duplicate, 44},
        FaultRow{"number_missing", Order({{19, 1}, {26, 3}}), TMoveOrderFault::Gap, 26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, EveryStepIsThePositionTheGameCoreGave) {
    int passes = 0, finished = 0;
    for (uint8_t variant = 0; variant <= 3; ++variant) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "variant " << int(variant) << " seed " << seed);
            const TPlayedGame played = PlayRandomGame(variant, seed);
            // The archive keeps only the move order: read it back, play it again.
            const TMoveOrderRead read = ReadMoveOrder(played.FinalMoveOrder);
            ASSERT_EQ(read.Fault, TMoveOrderFault::None);
            EXPECT_EQ(read.List.Variant, variant);
            EXPECT_EQ(read.List.Moves, played.Moves);
            EXPECT_EQ(WriteMoveOrder(read.List), played.FinalMoveOrder);
            const TReplay replay(read.List);
            ASSERT_TRUE(replay.Complete());
            ASSERT_EQ(replay.Steps(), int(played.Moves.size()));
            for (int k = 0; k <= replay.Steps(); ++k) {
                SCOPED_TRACE(k);
                ExpectSamePosition(replay.At(k), played.Positions[size_t(k)]);
                if (k > 0) {
                    EXPECT_EQ(replay.SideOf(k), played.Sides[size_t(k - 1)]);
                    EXPECT_EQ(replay.LastMoveAt(k), played.Moves[size_t(k - 1)]);
                    passes += k > 1 && replay.SideOf(k) == replay.SideOf(k - 1);
                }
            }
            finished += replay.Final().GameOver();
        }
    }
    // The games cover passes and finished games, not only openings.
    EXPECT_GT(passes, 0);
    EXPECT_GT(finished, 0);
}

// Stepping back: each position set into a game, then played on by the rules, gives the
// next step again; and stepping back from the end reaches the start.
TEST(Replay, RestoredPositionsPlayOnAsTheGameDid) {
    for (uint8_t variant = 0; variant <= 3; ++variant) {
        SCOPED_TRACE(int(variant));
        const TPlayedGame played = PlayRandomGame(variant, 40 + variant);
        const TReplay replay(TMoveList{variant, played.Moves});
        TGame game;
        game.FBlack.Side = kBlack;
        game.FWhite.Side = kWhite;
        for (int k = replay.Steps(); k >= 1; --k) {
            SCOPED_TRACE(k);
            game.SetPosition(replay.At(k - 1));
            ExpectSamePosition(game.Position(), played.Positions[size_t(k - 1)]);
            const TSquare sq = replay.MoveAt(k);
            game.ApplyMove(sq, game.CurrentPlayer()->Side);
            ExpectSamePosition(game.Position(), played.Positions[size_t(k)]);
        }
        game.SetPosition(replay.At(0));
        EXPECT_EQ(game.Position().FBoard, played.Positions[0].FBoard);
        EXPECT_EQ(game.DiscCount(kBlack) + game.DiscCount(kWhite), 4);
    }
}

TEST(Replay, StopsBeforeTheFirstIllegalMove) {
    const TPlayedGame played = PlayRandomGame(0, 7, 12);
    std::vector<TSquare> moves = played.Moves;
    moves.insert(moves.begin() + 5, moves[2]);  // an occupied square as move 6
    moves.push_back(TSquare{9, 9});
    const TReplay replay(TMoveList{0, moves});
    EXPECT_FALSE(replay.Complete());
    EXPECT_EQ(replay.IllegalMove(), 6);
    EXPECT_EQ(replay.Steps(), 5);
    EXPECT_EQ(replay.Played().Moves, std::vector<TSquare>(moves.begin(), moves.begin() + 5));
    ExpectSamePosition(replay.Final(), played.Positions[5]);
    // A square off the board, and a move after the end of a finished game, are no moves.
    EXPECT_EQ(TReplay(TMoveList{0, {TSquare{8, 0}}}).IllegalMove(), 1);
    const TPlayedGame whole = PlayRandomGame(1, 3);
    ASSERT_TRUE(whole.Positions.back().GameOver());
    std::vector<TSquare> more = whole.Moves;
    more.push_back(more.front());
    EXPECT_EQ(TReplay(TMoveList{1, more}).IllegalMove(), int(more.size()));
}

TEST(Replay, UnmarkedStartPlaysFromTheDiscsOfVariant2) {
    const TPlayedGame played = PlayRandomGame(2, 11, 10);
    const TReplay unmarked(TMoveList{kUnmarkedStart, played.Moves});
    ASSERT_TRUE(unmarked.Complete());
    EXPECT_EQ(unmarked.Final().FBoard, played.Positions.back().FBoard);
    // Its move order keeps no start marks, as such a game's does.
    for (int k : {27, 28, 35, 36}) EXPECT_EQ(unmarked.Final().FMoveOrder[size_t(k)], 0);
}

}  // namespace
