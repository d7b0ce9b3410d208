// Games from a given start: any playable position with a side to move begins a game
// through the turn flow, is replayed from its move list, and takes moves back to its
// start; positions that can't be played are refused.
#include <gtest/gtest.h>

#include <random>

#include "PlayedGames.h"
#include "StartPosition.h"
#include "Undo.h"

namespace {

TNewGameChoice BothLocal() {
    TNewGameChoice choice;
    choice.Name[0] = Utf8ToCp1250Text("White");
    choice.Name[1] = Utf8ToCp1250Text("Black");
    return choice;
}

struct StartRow {
    const char* name;
    TStartPosition start;
};

class GivenStart : public ::testing::TestWithParam<StartRow> {};

// Played through the turn flow with random squares, replayed from the move list, and
// taken back move by move to the very start.
TEST_P(GivenStart, PlaysReplaysAndUndoes) {
    const TStartPosition& start = GetParam().start;
    ASSERT_EQ(CheckStart(start), TStartProblem::None);
    GameRig rig;
    ASSERT_TRUE(rig.turn.StartFromPosition(BothLocal(), start));
    const TSide first = FirstMover(start);
    EXPECT_EQ(rig.game.Position().FSideToMove, first);
    EXPECT_EQ(rig.game.Position().FTurn, 1);
    EXPECT_EQ(rig.game.Position().FBoard, start.Board);
    ExpectSamePosition(rig.game.Position(), PositionOfStart(start));

    std::mt19937 rng(7);
    std::vector<TSquare> moves;
    std::vector<TPosition> positions{rig.game.Position()};
    while (moves.size() < 12 && !rig.game.GameEnded()) {
        const auto legal = rig.game.Position().LegalMoves(rig.game.Position().FSideToMove);
        ASSERT_FALSE(legal.empty());
        const TSquare sq = legal[rng() % legal.size()];
        rig.turn.LocalMove(sq);
        rig.FinishAnimation();
        moves.push_back(sq);
        positions.push_back(rig.game.Position());
    }
    ASSERT_FALSE(moves.empty());

    // The replay of the list meets every position the game went through.
    const TReplay replay(TMoveList{kGivenStart, moves, start});
    ASSERT_TRUE(replay.Complete());
    ASSERT_EQ(replay.Steps(), int(moves.size()));
    for (int n = 0; n <= replay.Steps(); ++n) {
        SCOPED_TRACE(n);
        ExpectSamePosition(replay.At(n), positions[size_t(n)]);
    }
    // The game's own move order tells its start and moves.
    const auto read = MovesOfGame(rig.game);
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->Start.has_value());
    EXPECT_EQ(read->Start->Board, start.Board);
    EXPECT_EQ(FirstMover(*read->Start), first);
    EXPECT_EQ(read->Moves, moves);

    // Undo, one local move at a time, back to the start.
    for (std::size_t keep = moves.size(); keep-- > 0;) {
        SCOPED_TRACE(keep);
        ASSERT_TRUE(UndoLastLocalMove(rig.game));
        ExpectSamePosition(rig.game.Position(), positions[keep]);
    }
    EXPECT_FALSE(UndoLastLocalMove(rig.game));
}

INSTANTIATE_TEST_SUITE_P(Table, GivenStart,
                         ::testing::Values(StartRow{"random_start_black", RandomStart(11, 8)},
                                           StartRow{"random_start_white", RandomStart(12, 9)},
                                           StartRow{"layout_with_white_to_move",
                                                    WhiteToMoveOnLayout0()},
                                           StartRow{"pass_at_the_first_move", PassingStart()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GivenStart, ComputerOpeningWithWhiteIsAskedForTheBoardAsItStands) {
    GameRig rig;
    TNewGameChoice choice = BothLocal();
    choice.Kind[TNewGameChoice::kWhite] = kComputer;
    const TStartPosition start = WhiteToMoveOnLayout0();
    ASSERT_TRUE(rig.turn.StartFromPosition(choice, start));
    // The computer answered at once for white, in turn 1, with the first legal square of
    // the board it was shown (row-major: e3); black is to move in turn 2.
    EXPECT_EQ(rig.computer.requests, 1);
    EXPECT_EQ(rig.game.Position().FSideToMove, kBlack);
    EXPECT_EQ(rig.game.Position().FTurn, 2);
    EXPECT_EQ(rig.game.Position().FMoveOrder[size_t(TSquare(4, 2).RowMajor())], 1);
    EXPECT_EQ(rig.game.DiscCount(kWhite), 4);
}

TEST(GivenStart, UnplayablePositionsAndRemoteSidesAreRefused) {
    struct Row {
        const char* name;
        TStartPosition start;
        TStartProblem problem;
    };
    TStartPosition allBlack;
    for (const TSquare& sq : kAllSquares) {
        const bool centre = (sq.Col == 3 || sq.Col == 4) && (sq.Row == 3 || sq.Row == 4);
        allBlack.Board[sq] = centre || (sq.Col + sq.Row) % 3 != 0 ? kBlack : kNone;
    }
    TStartPosition centreEmpty = StartOf(TPosition::Start(0));
    centreEmpty.Board[TSquare(3, 3)] = kNone;
    TStartPosition nobody = StartOf(TPosition::Start(0));
    nobody.ToMove = kNone;
    TStartPosition full;
    for (const TSquare& sq : kAllSquares) full.Board[sq] = sq.Col < 4 ? kBlack : kWhite;
    const Row rows[] = {
        {"one_colour_only", allBlack, TStartProblem::NoMove},
        {"full_board", full, TStartProblem::NoMove},
        {"centre_empty", centreEmpty, TStartProblem::CentreEmpty},
        {"nobody_to_move", nobody, TStartProblem::NoSideToMove},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CheckStart(row.start), row.problem);
        GameRig rig;
        EXPECT_FALSE(rig.turn.StartFromPosition(BothLocal(), row.start));
        EXPECT_FALSE(rig.computer.loaded);
    }
    // The session's packets carry only the four start layouts.
    GameRig rig;
    TNewGameChoice remote = BothLocal();
    remote.Kind[TNewGameChoice::kWhite] = kRemote;
    EXPECT_FALSE(rig.turn.StartFromPosition(remote, WhiteToMoveOnLayout0()));
}

TEST(GivenStart, StartLayoutWithBlackToMoveStaysThatLayout) {
    for (uint8_t v = 0; v <= 3; ++v) {
        const TMoveList list = ListFromStart(StartOf(TPosition::Start(v)), {});
        EXPECT_EQ(list.Variant, v);
        EXPECT_FALSE(list.Start.has_value());
        EXPECT_EQ(WriteMoveOrder(list), StartMarks(v));
    }
    const TMoveList given = ListFromStart(WhiteToMoveOnLayout0(), {});
    EXPECT_EQ(given.Variant, kGivenStart);
    EXPECT_TRUE(given.Start.has_value());
}

}  // namespace
