// The engine's static evaluation, final score and weight tables, driven directly on
// boards loaded the way a search loads them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ReferenceEngine.h"
#include "TQuorvel.h"

namespace {

// An engine with Boards[0] loaded from interface squares of the module's side (own,
// engine colour 2) and of the other side (engine colour 1), viewed from `mover`.
struct TEngineFixture {
    TQuorvel Engine;
    TEngineFixture(std::initializer_list<int> own, std::initializer_list<int> other, int mover,
                   uint8_t grade) {
        uint8_t board[64] = {};
        for (int sq : own) board[sq] = 1;
        for (int sq : other) board[sq] = 2;
        Engine.Ply = 0;
        Engine.LoadBoard(board);
        Engine.Mover = mover;
        Engine.Opponent = 3 - mover;
        Engine.Grade = grade;
    }
};

std::initializer_list<int> kNone = {};

TEST(Evaluate, ValuesOfKnownBoards) {
    const struct {
        const char* Name;
        std::initializer_list<int> Own, Other;
        int Mover;
        uint8_t Grade;
        int32_t Expected;
    } rows[] = {
        {"opponent without discs is a win", {0, 9, 10}, kNone, 2, 2, 32000},
        {"empty board is a win for either side", kNone, kNone, 1, 0, 32000},
        {"mover without discs but opponent present", kNone, {5}, 2, 2, -10},
        {"grade 0 counts discs", {0, 1, 2}, {9, 27}, 2, 0, 1},
        {"grade 0 seen from the other side", {0, 1, 2}, {9, 27}, 1, 0, -1},
        {"table A while every corner is empty",
         {9, 27, 2},
         {1, 17},
         2,
         2,
         -30 + 0 + 10 - (-10 - 4)},
        {"table B weights one corner's neighbours up",
         {56, 19},
         {48, 57, 49, 1, 9},
         2,
         3,
         50 + 4 - (12 + 12 + 8 - 8 - 24)},
        {"table B: square 46 weighs 1, its mirror 17 weighs 0", {63, 46}, {17}, 2, 2, 50 + 1 - 0},
        {"grade 2 and grade 3 weigh alike", {63, 46}, {17}, 2, 3, 51},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TEngineFixture f(row.Own, row.Other, row.Mover, row.Grade);
        EXPECT_EQ(f.Engine.Evaluate(), row.Expected);
    }
}

// Only corner 56 taken: its neighbours 48, 57 weigh 12 and 49 weighs 8, the other
// corners' edge neighbours -8 and diagonal neighbours -24. The table keeps these
// weights until the next evaluation with a taken corner rewrites them.
TEST(Evaluate, CornerRuleRewritesTableB) {
    TEngineFixture f({56}, {27}, 2, 2);
    f.Engine.Evaluate();
    const auto weight = [](int sq) { return TQuorvel::TableBWeight(TQuorvel::SquareCell(sq)); };
    for (int sq : {48, 57}) EXPECT_EQ(weight(sq), 12) << sq;
    EXPECT_EQ(weight(49), 8);
    for (int sq : {1, 8, 6, 15, 55, 62}) EXPECT_EQ(weight(sq), -8) << sq;
    for (int sq : {9, 14, 54}) EXPECT_EQ(weight(sq), -24) << sq;

    TEngineFixture g({0, 63}, {27}, 2, 2);
    g.Engine.Evaluate();
    for (int sq : {1, 8, 55, 62}) EXPECT_EQ(weight(sq), 12) << sq;
    for (int sq : {48, 57, 6, 15}) EXPECT_EQ(weight(sq), -8) << sq;
    EXPECT_EQ(weight(49), -24);
}

TEST(FinalScore, EmptySquaresCountForTheMover) {
    const auto board = [](int own, int other) {
        // own discs first, then the other side's, the rest empty
        uint8_t b[64] = {};
        for (int i = 0; i < own; ++i) b[i] = 1;
        for (int i = own; i < own + other; ++i) b[i] = 2;
        TQuorvel e;
        e.Ply = 0;
        e.LoadBoard(b);
        return e;
    };
    const struct {
        const char* Name;
        int Own, Other, Mover;
        int32_t Expected;
    } rows[] = {
        {"30 against 30 with 4 empty", 30, 30, 2, 32004},
        {"28 against 34 with 2 empty", 28, 34, 2, -32004},
        {"32 against 32 is a draw", 32, 32, 2, 0},
        {"the other side's view of 30 against 30", 30, 30, 1, 32004},
        {"the other side's view of 40 against 20", 40, 20, 1, -32016},
        {"no discs at all", 0, 0, 2, 32064},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TQuorvel e = board(row.Own, row.Other);
        e.Mover = row.Mover;
        e.Opponent = 3 - row.Mover;
        EXPECT_EQ(e.FinalScore(), row.Expected);
    }
}

// The tuned evaluation against the reference on many boards with taken and empty
// corners, both grades and both viewpoints.
TEST(Evaluate, AgreesWithReference) {
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int i = 0; i < 4000; ++i) {
        uint8_t b[64];
        for (uint8_t& v : b) v = static_cast<uint8_t>(next() % 3);
        const int mover = 1 + static_cast<int>(next() % 2);
        const uint8_t grade = static_cast<uint8_t>(next() % 4);
        TQuorvel e;
        TReferenceQuorvel r;
        e.Ply = r.Ply = 0;
        e.LoadBoard(b);
        r.LoadBoard(b);
        e.Mover = r.Mover = mover;
        e.Opponent = r.Opponent = 3 - mover;
        e.Grade = r.Grade = grade;
        ASSERT_EQ(e.Evaluate(), r.Evaluate()) << "board " << i;
        ASSERT_EQ(e.FinalScore(), r.FinalScore()) << "board " << i;
    }
}

}  // namespace
