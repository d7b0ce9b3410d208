// The built module quorvel.qai, loaded as the game loads it: its exports, the squares
// it chooses (golden positions, and square for square against the step-by-step
// reference search on positions from random games), its level handling and its
// description record.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "AIModuleFixture.h"
#include "QuorvelAI.h"
#include "RandomGames.h"
#include "ReferenceEngine.h"

namespace {

using randomgames::TBoard;

// Squares are numbered row by row from 0, so 28 is column 4 of row 3. Byte 1 is the side to move,
// byte 2 the other side; the second list is written last, so a square named in both ends up as 2.
TBoard MakeBoard(std::initializer_list<int> own, std::initializer_list<int> other) {
    TBoard b{};
    for (int sq : own) b[sq] = 1;
    for (int sq : other) b[sq] = 2;
    return b;
}

// A fresh copy of quorvel.qai for each test.
class ModuleTest : public AIModuleFixture {
protected:
    ModuleTest() : AIModuleFixture(QUORVEL_QAI_PATH) {}
};

// ---- exports -------------------------------------------------------------------------

TEST(ModuleExports, OnlyMakeMoveAndGetModuleInfo) { ExpectOnlyTheTwoExports(QUORVEL_QAI_PATH); }

// ---- golden positions ----------------------------------------------------------------

struct TGolden {
    const char* Name;
    TBoard Board;
    // Each listed level is played separately and must give the same square; a board whose answer
    // depends on the level takes two rows.
    std::vector<uint8_t> Levels;
    int Expected;
};

// The board comes in by value, so start and row3 can be altered for one row while the other rows
// still see them unchanged.
TBoard WithBytes(TBoard b, std::initializer_list<std::pair<int, uint8_t>> bytes) {
    for (auto [sq, v] : bytes) b[sq] = v;
    return b;
}

TEST_F(ModuleTest, GoldenPositions) {
    // The own discs can play 19, 26, 37 and 44. These score alike by symmetry and the search keeps
    // the first of equals, so 26 wins by coming before the other three in the reference's
    // MoveOrder.
    const TBoard start = MakeBoard({28, 35}, {27, 36});
    // Square 18 is legal because the diagonal 18, 27, 36 crosses one disc of the other side and
    // ends on an own one; square 21 works the same way over 28 to 35.
    const TBoard row3 = MakeBoard({35, 36, 37}, {27, 28, 29});
    const TBoard notMinimax = MakeBoard({19, 28, 35}, {18, 27, 36});
    // Corner 56 belongs to the other side here. The weights depend on whether a corner is taken,
    // not by whom, so 48, 57 and 49 gain value for both sides.
    const TBoard corner56 = MakeBoard({19, 50, 58}, {20, 27, 28, 34, 35, 36, 42, 49, 56});
    // The rows expecting 54 have no legal square. The reference then leaves its coordinates on the
    // last square it tried, so an answer is not necessarily a legal move.
    const TGolden rows[] = {
        {"start position: four symmetric squares, the first in the order wins",
         start,
         {0, 1, 2},
         26},
        {"three against three in a row, disc count", row3, {0}, 18},
        {"three against three in a row, weighted", row3, {1, 2}, 21},
        {"inner nodes hand up their own value, disc count", notMinimax, {0}, 26},
        {"inner nodes hand up their own value, weighted", notMinimax, {1, 2}, 17},
        {"taken corner 56 changes its neighbours' weights", corner56, {0, 1, 2}, 40},
        {"no legal square gives the last square of the order",
         MakeBoard({27, 28}, {}),
         {0, 1, 2},
         54},
        {"empty board gives the last square of the order", TBoard{}, {0, 1, 2}, 54},
        {"every byte 3 or more counts as empty",
         WithBytes(TBoard{}, {{0, 3}, {9, 200}, {63, 255}}),
         {0, 1, 2},
         54},
        {"byte 3 on a square makes it playable", WithBytes(start, {{26, 3}}), {0, 1, 2}, 26},
        {"byte 255 on a square makes it playable",
         WithBytes(start, {{26, 255}, {44, 4}}),
         {0, 1, 2},
         26},
        {"bytes 3 or more between discs break the line",
         WithBytes(row3, {{27, 3}, {28, 77}, {29, 9}}),
         {0, 1, 2},
         54},
    };
    TReferenceQuorvel ref;  // the reference search must agree, or comparing with it proves nothing
    for (const TGolden& row : rows) {
        for (uint8_t level : row.Levels) {
            SCOPED_TRACE(std::string(row.Name) + ", level " + std::to_string(level));
            EXPECT_EQ(Move(row.Board, level), row.Expected);
            EXPECT_EQ(ref.MakeMove(row.Board.data(), 1, level), row.Expected);
        }
    }
}

TEST_F(ModuleTest, TurnCounterDoesNotMatter) {
    const TBoard row3 = MakeBoard({35, 36, 37}, {27, 28, 29});
    // The level stays at 1 so that the counter alone changes; 255 is the largest value its byte
    // can hold.
    for (int turn : {0, 1, 30, 255}) EXPECT_EQ(Move(row3, 1, static_cast<uint8_t>(turn)), 21);
}

// A level outside 0..2 keeps the previous call's depth and grade; the first call of a
// freshly loaded module plays as level 0.
TEST_F(ModuleTest, LevelOutsideRangeRepeatsPreviousLevel) {
    const TBoard row3 = MakeBoard({35, 36, 37}, {27, 28, 29});  // 18 at level 0, 21 above
    // The order of these calls matters, as an out-of-range level takes its meaning from the calls
    // before it: 3 gives 18 at first, 21 after level 1 and 18 again after level 0.
    const struct {
        uint8_t Level;
        int Expected;
    } calls[] = {{3, 18}, {1, 21}, {3, 21}, {255, 21}, {0, 18}, {3, 18}, {2, 21}, {7, 21}};
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + " with level " + std::to_string(calls[i].Level));
        EXPECT_EQ(Move(row3, calls[i].Level), calls[i].Expected);
    }
}

// Level 3 repeats level 2 and gives 21 while the module stays loaded. After Unload and Load the
// same call gives 18, the level 0 answer.
TEST_F(ModuleTest, ReleaseForgetsThePreviousLevel) {
    const TBoard row3 = MakeBoard({35, 36, 37}, {27, 28, 29});
    EXPECT_EQ(Move(row3, 2), 21);
    EXPECT_EQ(Move(row3, 3), 21);
    Unload();
    Load();
    EXPECT_EQ(Move(row3, 3), 18);
}

// ---- square for square against the reference search ---------------------------------

void ExpectSameAsReference(TMakeMoveProc makeMove, const std::vector<TBoard>& boards, uint8_t level,
                           TReferenceQuorvel& ref) {
    // A difference is reported without ending the test, and the loop gives up after the fifth,
    // which keeps the output short when every position differs.
    int mismatches = 0;
    for (size_t i = 0; i < boards.size() && mismatches < 5; ++i) {
        const int want = ref.MakeMove(boards[i].data(), 1, level);
        const int got = makeMove(boards[i].data(), 1, level);
        if (got != want) {
            ++mismatches;
            // Prints all 64 bytes, enough to rebuild the position as a golden row.
            std::string text;
            for (uint8_t v : boards[i]) text += std::to_string(v) + ",";
            ADD_FAILURE() << "position " << i << " level " << int(level) << ": module " << got
                          << ", reference " << want << "\nboard " << text;
        }
    }
}

// Level 0 looks only two plies deep, which leaves room for 6000 positions; levels 1 and 2 go six
// deep and take their count from LEVEL1_POSITIONS.
TEST_F(ModuleTest, MatchesReferenceAtLevel0) {
    TReferenceQuorvel ref;
    ExpectSameAsReference(makeMove_, randomgames::Positions(1001, 6000), 0, ref);
}

TEST_F(ModuleTest, MatchesReferenceAtLevel1) {
    TReferenceQuorvel ref;
    ExpectSameAsReference(makeMove_, randomgames::Positions(1002, LEVEL1_POSITIONS), 1, ref);
}

TEST_F(ModuleTest, MatchesReferenceAtLevel2) {
    TReferenceQuorvel ref;
    ExpectSameAsReference(makeMove_, randomgames::Positions(1003, LEVEL1_POSITIONS), 2, ref);
}

// Calls with mixed levels, out-of-range ones among them, in one long sequence.
TEST_F(ModuleTest, MatchesReferenceOverMixedLevels) {
    // One reference lives through the whole sequence, since its remembered level must move in step
    // with the module's. A new one for each call would answer every out-of-range level as level 0.
    TReferenceQuorvel ref;
    const std::vector<TBoard> boards = randomgames::Positions(1004, 600);
    std::mt19937 rng(77);
    // Five of the eight entries lie outside 0 to 2, so many calls depend on a level set one or
    // more calls earlier.
    const uint8_t levels[] = {0, 1, 2, 3, 3, 4, 200, 255};
    for (size_t i = 0; i < boards.size(); ++i) {
        const uint8_t level = levels[rng() % std::size(levels)];
        ASSERT_EQ(makeMove_(boards[i].data(), 1, level), ref.MakeMove(boards[i].data(), 1, level))
            << "call " << i << " level " << int(level);
    }
}

// Any 64 bytes at all: random bytes, and positions from games with stray bytes mixed in.
// The module must answer, and answer as the reference does.
TEST_F(ModuleTest, AnyBoardBytesAreAnswered) {
    TReferenceQuorvel ref;
    std::mt19937 rng(4242);
    std::vector<TBoard> boards;
    for (int i = 0; i < 300; ++i) {
        TBoard b;
        // About one byte in four can be anything from 0 to 255; the others are 0, 1 or 2, so that
        // lines of discs still occur.
        for (uint8_t& v : b) v = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : rng() % 3);
        boards.push_back(b);
    }
    for (TBoard b : randomgames::Positions(1005, 300)) {
        // The sum spans 3 to 255, the bytes that count as empty. A square can be drawn twice, so a
        // board gets at most six of them.
        for (int n = 0; n < 6; ++n) b[rng() % 64] = static_cast<uint8_t>(3 + rng() % 253);
        boards.push_back(b);
    }
    TBoard all;
    // A board filled with one of these values holds no discs at all, so no square is legal and the
    // search has nothing to choose from.
    for (int v : {3, 4, 128, 255}) {
        all.fill(static_cast<uint8_t>(v));
        boards.push_back(all);
    }
    // Each level runs over all 604 boards: 300 random, 300 from games and 4 filled.
    for (uint8_t level : {0, 1}) ExpectSameAsReference(makeMove_, boards, level, ref);
}

// ---- description -------------------------------------------------------------------

TEST_F(ModuleTest, DescriptionWritesOnlyLengthAndCharacters) {
    const TAIModuleInfo info = Describe();
    // Name, comment and version must match exactly; the other texts are checked only for a detail
    // or for not being empty.
    EXPECT_EQ(CountedText(info.Name), "Quorvel");
    EXPECT_EQ(CountedText(info.Comment), "Quorvel AI Standard Module");
    const std::string copyrights = CountedText(info.Copyrights);
    EXPECT_NE(copyrights.find("2026\r\n"), std::string::npos) << copyrights;
    EXPECT_EQ(info.Version, 10);
    EXPECT_FALSE(CountedText(info.Author).empty());
    EXPECT_NE(CountedText(info.EMail).find('@'), std::string::npos);
    EXPECT_FALSE(CountedText(info.WWW).empty());
    ExpectOnlyTextsWritten(info);
}

}  // namespace
