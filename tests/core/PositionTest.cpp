// The position as a value: squares in one order, copies that play on independently,
// passes and the end of the game without a TGame around it.
#include <gtest/gtest.h>

#include <random>

#include "FakeHost.h"
#include "Position.h"

namespace {

TEST(Square, RowMajorIsTheOnlyNumbering) {
    for (int i = 0; i < 64; ++i) {
        const TSquare sq = TSquare::FromRowMajor(i);
        EXPECT_TRUE(sq.Valid());
        EXPECT_EQ(sq.RowMajor(), i);
        EXPECT_EQ(kAllSquares[size_t(i)], sq);
    }
    EXPECT_EQ(TSquare::FromRowMajor(8), TSquare(0, 1));  // A2: column 0, row 1
    EXPECT_EQ(SquareName(TSquare(2, 4)), "C5");
    EXPECT_EQ(SquareName(TSquare{}), "");
    EXPECT_FALSE(TSquare(8, 0).Valid());
    EXPECT_FALSE(TSquare(0, -1).Valid());
}

TEST(Position, StartIsTheGamesStart) {
    for (uint8_t variant : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(int(variant));
        GameRig rig;
        rig.game.Settings().FStartupType = variant;
        rig.game.ResetGame();
        ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kLocal)));
        EXPECT_EQ(TPosition::Start(variant), rig.game.Position());
        EXPECT_EQ(TPosition::Start(variant).FSideToMove, kBlack);
        EXPECT_EQ(TPosition::Start(variant).FTurn, 1);
    }
}

// A copy plays on alone; the original is untouched, and both follow the same rules as
// the running game's moves.
TEST(Position, CopiesPlayOnIndependently) {
    std::mt19937 rng(99);
    for (int game = 0; game < 20; ++game) {
        TPosition pos = TPosition::Start(uint8_t(game % 4));
        while (!pos.GameOver()) {
            const std::vector<TSquare> legal = pos.LegalMoves(pos.FSideToMove);
            ASSERT_FALSE(legal.empty()) << "the side to move always has a move until the end";
            const TSquare sq = legal[rng() % legal.size()];
            const TPosition before = pos;
            TPosition copy = pos;
            ASSERT_TRUE(copy.Play(sq));
            EXPECT_EQ(pos, before);
            EXPECT_FALSE(copy.Play(sq)) << "an occupied square is no move";
            const TDiscCounts a = before.Counts(), b = copy.Counts();
            EXPECT_EQ(a.Black + a.White + 1, b.Black + b.White);
            pos = copy;
        }
        // At the end the turn is with the side that moved last, which has no square.
        EXPECT_FALSE(pos.SideHasMove(pos.FSideToMove));
        EXPECT_FALSE(pos.Pass());
    }
}

TEST(Position, PassOnlyForASideWithoutAMove) {
    TPosition pos;
    // After black's G8 (turning G7), white's only disc B1 has no move; black keeps C1.
    const char* rows[8] = {"BW......", "........", "........", "........",
                           "........", ".....BBB", ".....BWB", ".....B.B"};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            pos.FBoard[TSquare(c, r)] = rows[r][c] == 'B'   ? kBlack
                                        : rows[r][c] == 'W' ? kWhite
                                                            : kNone;
    pos.SetTurn(kBlack);
    EXPECT_FALSE(pos.Pass()) << "black has G8 and C1";
    ASSERT_TRUE(pos.Play(TSquare(6, 7)));  // G8 turns G7; white cannot answer
    EXPECT_EQ(pos.FSideToMove, kBlack);
    EXPECT_EQ(pos.FTurn, 2);
    pos.FSideToMove = kWhite;
    EXPECT_TRUE(pos.Pass());
    EXPECT_EQ(pos.FSideToMove, kBlack);
    EXPECT_EQ(pos.FTurn, 3);
}

}  // namespace
