// The exact endgame solver against plain searches written out here: a minimax over the
// slow rules for the last eight empty squares (a table of chosen positions, then
// positions from random games), a plain alpha-beta over the bitboards where the
// solver's table, its cut-offs and its move ordering come in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Endgame.h"
#include "Evaluation.h"
#include "Midgame.h"
#include "SlowReference.h"

namespace {

using master::Bit;
using master::TBits;
using randomgames::TBoard;

class EndgameTest : public ::testing::Test {
protected:
    master::TEvaluation eval_;
    master::TTranspositionTable table_{16};
    master::TSearchControl control_;
    master::TTranspositionTable midTable_{14};
    master::TMidgameSearch midgame_{midTable_, control_, eval_};
    master::TEndgameSolver solver_{table_, control_, midgame_};

    int Score(TBits P, TBits O) {
        table_.Clear();
        return solver_.Score(P, O);
    }
    master::TEndgameSolver::TResult Solve(TBits P, TBits O) {
        table_.Clear();
        control_.Unlimit();
        return solver_.Solve(P, O);
    }
};

// 'X' the side to move, 'O' the other side, '-' empty; rows from the top.
TBoard Parse(const char* text) {
    TBoard b{};
    for (int i = 0; i < 64; ++i) b[i] = text[i] == 'X' ? 1 : text[i] == 'O' ? 2 : 0;
    return b;
}

int Empties(const TBoard& b) {
    int n = 0;
    for (uint8_t v : b) n += v == 0;
    return n;
}

TEST_F(EndgameTest, TableOfSmallPositions) {
    const struct {
        const char* Name;
        const char* Board;
    } rows[] = {
        {"one empty, the side to move takes it",
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOX-"},
        {"one empty that only the other side can take",
         "OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX-"},
        {"one empty that nobody can take: it goes to the winner",
         "XOOOOOOXOXOOOOOXOOXOOOOXOOOXOOOXOOOOXOOXOOOOOXOXOOOOOOXXXXXXXXX-"},
        {"the other side wiped out with five empties left",
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX--X---"},
        {"the side to move must pass, three empties",
         "OXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX---"},
        {"the side to move must pass, six empties",
         "XXXXX---XXXXXXXXXXXXXXXXXXXXXXXXOXXXXXXXOXXXXXXXOXXXXXXXXXXXX---"},
        {"two empties in opposite corners",
         "-OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX-"},
        {"four empties, one in each quadrant",
         "OOOOOO-XOOO-OOXXOXXOXXXXOXOOXXXXOOXXOXXXOOXXXXXXOXXXXXXXOOX-XO-X"},
        {"five empties in one quadrant",
         "OOOOOOOOOXOOOXOOOOOOOOXOOOXXOOXOOOOXOXXOXOOOOXXO--OOOOOO---XOOOO"},
        {"six empties in one quadrant, the other side without a move",
         "XXXXXXXXXOXXXOXXXXXXXXOXXXOOXXOXXXXOOOOXOOOOXOOX---OOOOX---OXXXX"},
        {"seven empties, many moves",
         "-XXXXXXXXOOOOXOO-OOXXOOOOOXOXXOOXOOOOX-OXOOOOOOO-OXOOOXXOX-O-XO-"},
        {"eight empties, one move",
         "X-OOOOOOXXXXXOOOOXOXOOXOOOOOOXXOOOOOXXXXOOOO--X-OOOOOX--OOOOOO--"},
        {"eight empties, a large win",
         "OO--X-OXOOOOOOOXOOOOOOOX-OOXOOOXOOOOXOOX-OOXXXOX-OXXXXXX--OXXXXX"},
        {"eight empties, a draw",
         "OOO-XO-XOOO-OOOXOXXOX-OXOXOOOOOXOOXOOOXXXO-OXOXXXXOXXXXX-OX-XO-X"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const TBoard b = Parse(row.Board);
        TBits P, O;
        slow::ToBits(b, P, O);
        const int want = slow::Minimax(b);
        EXPECT_EQ(Score(P, O), want);
        const auto r = Solve(P, O);
        EXPECT_TRUE(r.Complete);
        EXPECT_EQ(r.Score, want);
        if (r.Move >= 0) { EXPECT_EQ(-slow::Minimax(slow::AfterMove(b, r.Move)), want); }
    }
}

TEST_F(EndgameTest, RandomPositionsAgainstMinimax) {
    int counts[9] = {};
    for (const TBoard& b : randomgames::Positions(801, 40000)) {
        const int empties = Empties(b);
        if (empties > 8 || counts[empties] >= 60) continue;
        ++counts[empties];
        TBits P, O;
        slow::ToBits(b, P, O);
        const int want = slow::Minimax(b);
        ASSERT_EQ(Score(P, O), want) << empties << " empties, P " << std::hex << P << " O " << O;
        const auto r = Solve(P, O);
        ASSERT_EQ(r.Score, want);
        ASSERT_EQ(-slow::Minimax(slow::AfterMove(b, r.Move)), want) << "move " << r.Move;
    }
    for (int e = 1; e <= 8; ++e) EXPECT_EQ(counts[e], 60) << e << " empties";
}

// Where the table, the stable-disc cut-off, the look-ups of children and the ordering
// by a short search all take part.
TEST_F(EndgameTest, RandomPositionsAgainstAlphaBeta) {
    int counts[15] = {};
    for (const TBoard& b : randomgames::Positions(802, 20000)) {
        const int empties = Empties(b);
        if (empties < 9 || empties > 14 || counts[empties] >= (empties > 12 ? 6 : 12)) continue;
        ++counts[empties];
        TBits P, O;
        slow::ToBits(b, P, O);
        const int want = slow::AlphaBeta(P, O, -65, 65);
        const auto r = Solve(P, O);
        ASSERT_EQ(r.Score, want) << empties << " empties, P " << std::hex << P << " O " << O;
        const TBits f = master::Flips(r.Move, P, O);
        ASSERT_EQ(-slow::AlphaBeta(O & ~f, P | f | Bit(r.Move), -65, 65), want)
            << "move " << r.Move;
    }
}

// Outside the window the result is a bound on the right side, inside it is exact;
// the table keeps what earlier windows found.
TEST_F(EndgameTest, WindowsGiveBoundsOnTheRightSide) {
    int checked = 0;
    for (const TBoard& b : randomgames::Positions(803, 6000)) {
        const int empties = Empties(b);
        if (empties < 6 || empties > 12 || checked >= 60) continue;
        ++checked;
        TBits P, O;
        slow::ToBits(b, P, O);
        const int want = slow::AlphaBeta(P, O, -65, 65);
        table_.Clear();
        control_.Unlimit();
        for (int alpha = -64; alpha <= 62; alpha += 6) {
            const int beta = alpha + 2 + (alpha & 4);
            const int v = solver_.SolveRoot(P, O, alpha, beta).Score;
            if (want <= alpha) ASSERT_TRUE(v <= alpha && v >= want) << v << " for " << want;
            else if (want >= beta) ASSERT_TRUE(v >= beta && v <= want) << v << " for " << want;
            else ASSERT_EQ(v, want);
        }
    }
}

// After the selective searches, from their guess and move, whether right or wrong: the
// exact score and a move that reaches it, or for the best move alone a move that reaches
// the exact score and a score that is it, or at most it where the result says so.
TEST_F(EndgameTest, FromAnyGuessAndMoveAScoreAndABestMove) {
    using TGoal = master::TEndgameSolver::TGoal;
    int checked = 0, bounds = 0;
    for (const TBoard& b : randomgames::Positions(805, 6000)) {
        const int empties = Empties(b);
        if (empties < 9 || empties > 12 || checked >= 24) continue;
        TBits P, O;
        slow::ToBits(b, P, O);
        const TBits legal = master::Moves(P, O);
        if (!legal) continue;
        ++checked;
        const int want = slow::AlphaBeta(P, O, -65, 65);
        int value[64];
        std::vector<int> firsts{-1};  // no move first, then each legal one
        for (TBits m = legal; m; m &= m - 1) {
            const int x = master::FirstSquare(m);
            const TBits f = master::Flips(x, P, O);
            value[x] = -slow::AlphaBeta(O & ~f, P | f | Bit(x), -65, 65);
            firsts.push_back(x);
        }
        for (const int guess : {want - 6, want - 1, want, want + 3, want + 8}) {
            for (const int first : firsts) {
                for (const TGoal goal : {TGoal::Score, TGoal::BestMove}) {
                    SCOPED_TRACE(std::to_string(empties) + " empties, guess " +
                                 std::to_string(guess) + ", first " + std::to_string(first) +
                                 (goal == TGoal::Score ? ", score" : ", best move"));
                    table_.Clear();
                    control_.Unlimit();
                    const auto r = solver_.SolveNear(P, O, guess, first, goal);
                    ASSERT_TRUE(r.Complete);
                    ASSERT_TRUE(legal & Bit(r.Move)) << r.Move;
                    EXPECT_EQ(value[r.Move], want) << "move " << r.Move;
                    if (r.AtLeast) {
                        EXPECT_EQ(goal, TGoal::BestMove);
                        EXPECT_LE(r.Score, want);
                        ++bounds;
                    } else {
                        EXPECT_EQ(r.Score, want);
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, 24);
    EXPECT_GT(bounds, 0);  // some proofs left the margin open
}

// From 14 empties the root runs selective searches before the exact one and then searches
// in a window around their score: the same score as the plain exact search, reached by
// the move chosen; and the published score and best move of FFO endgame test #40.
TEST_F(EndgameTest, SelectiveSearchesFirstSameScore) {
    int checked = 0;
    for (const TBoard& b : randomgames::Positions(804, 4000)) {
        const int empties = Empties(b);
        if (empties < 14 || empties > 17 || checked >= 12) continue;
        TBits P, O;
        slow::ToBits(b, P, O);
        if (!master::Moves(P, O)) continue;
        ++checked;
        const int want = Score(P, O);
        const auto r = Solve(P, O);
        ASSERT_TRUE(r.Complete);
        ASSERT_EQ(r.Score, want) << empties << " empties, P " << std::hex << P << " O " << O;
        const TBits f = master::Flips(r.Move, P, O);
        ASSERT_EQ(-Score(O & ~f, P | f | Bit(r.Move)), want) << "move " << r.Move;
    }
    EXPECT_EQ(checked, 12);

    // FFO #40, black to move: +38 by A2 (square 8).
    const TBoard ffo40 = Parse("O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------");
    TBits P, O;
    slow::ToBits(ffo40, P, O);
    const auto r = Solve(P, O);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Score, 38);
    EXPECT_EQ(r.Move, 8);
}

TEST_F(EndgameTest, BudgetEndsTheSearchUnfinished) {
    // FFO endgame test #40 (20 empties) with a budget far too small.
    const TBoard b = Parse("O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------");
    TBits P, O;  // black (X) is to move
    slow::ToBits(b, P, O);
    table_.Clear();
    control_.Limit(control_.Nodes + 20000,
                   master::TSearchControl::TClock::now() + std::chrono::hours(1));
    const auto r = solver_.Solve(P, O);
    EXPECT_FALSE(r.Complete);
    EXPECT_LT(control_.Remaining(), 1u);
}

}  // namespace
