// The built master.qai, loaded as the game loads it: its exports and description, legal
// and repeatable answers, its level byte, perfect play near the end, the values of moves
// it gives for analysis, and the two builds of its engine choosing alike.
#include <gtest/gtest.h>

#include <cstdlib>

#include <random>
#include <string>
#include <vector>

#include "AIModuleFixture.h"
#include "ElfSymbols.h"
#include "Endgame.h"
#include "Evaluation.h"
#include "MasterEngine.h"
#include "Midgame.h"
#include "ModuleEngine.h"
#include "QuorvelAI.h"
#include "SlowReference.h"

namespace {

using master::Bit;
using master::TBits;
using randomgames::TBoard;

// A fresh copy of master.qai for each test: the engine's own answers, on one thread, where
// its choices are the same on every run, and without the opening book, whose moves vary on
// purpose. Set here rather than by the test runner, so every way of running these tests
// (ctest, the sanitizer build's whole-program run, by hand) asks the same engine.
class MasterModuleTest : public AIModuleFixture {
protected:
    MasterModuleTest() : AIModuleFixture(MASTER_QAI_PATH) {
        setenv("QUORVEL_MASTER_BOOK", "0", 1);
        setenv("QUORVEL_MASTER_THREADS", "1", 1);
    }

    struct TValues {
        int Result = -1;
        std::array<int8_t, 64> Values{};
        std::array<uint8_t, 64> Flags{};
        bool operator==(const TValues&) const = default;
    };
    // EvaluateMoves into arrays that held stray bytes before the call.
    TValues Evaluate(const TBoard& b, uint8_t level) {
        auto evaluate = reinterpret_cast<TEvaluateMovesProc>(dlsym(handle_, "EvaluateMoves"));
        TValues v;
        v.Values.fill(77);
        v.Flags.fill(9);
        if (evaluate) v.Result = evaluate(b.data(), 1, level, v.Values.data(), v.Flags.data());
        return v;
    }
};

bool IsLegal(const TBoard& b, int square) {
    return square >= 0 && square < 64 && randomgames::Flips(b, square, 1, nullptr) > 0;
}

int Empties(const TBoard& b) {
    int n = 0;
    for (uint8_t v : b) n += v == 0;
    return n;
}

// Positions from random games with `lo`..`hi` empty squares.
std::vector<TBoard> PositionsWith(uint32_t seed, int lo, int hi, size_t count) {
    std::vector<TBoard> out;
    for (const TBoard& b : randomgames::Positions(seed, count * 80)) {
        const int e = Empties(b);
        if (e >= lo && e <= hi && out.size() < count) out.push_back(b);
    }
    return out;
}

// ---- exports and description ----------------------------------------------------------

// The two functions every module has and the optional EvaluateMoves, nothing else; and
// its own C++ runtime, so the game need not supply it.
TEST(MasterModuleExports, MakeMoveGetModuleInfoAndEvaluateMoves) {
    const TElfSymbols syms = ReadDynamicSymbols(MASTER_QAI_PATH);
    EXPECT_EQ(syms.Defined, (std::set<std::string>{"EvaluateMoves", "GetModuleInfo", "MakeMove"}));
    EXPECT_TRUE(syms.NonFunctions.empty());
    for (const std::string& lib : syms.Needed) {
        EXPECT_EQ(lib.find("libstdc++"), std::string::npos) << lib;
        EXPECT_EQ(lib.find("libgcc_s"), std::string::npos) << lib;
    }
}

TEST_F(MasterModuleTest, DescriptionOfItsOwn) {
    const TAIModuleInfo info = Describe();
    EXPECT_EQ(CountedText(info.Name), "Quorvel Master");
    const std::string comment = CountedText(info.Comment);
    EXPECT_NE(comment.find("Master"), std::string::npos) << comment;
    EXPECT_NE(CountedText(info.Copyrights).find("\r\n"), std::string::npos);
    EXPECT_EQ(info.Version, 10);
    EXPECT_FALSE(CountedText(info.Author).empty());
    EXPECT_EQ(info.EMail[0], 0);
    EXPECT_EQ(info.WWW[0], 0);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTextsWritten(info));
    for (const TInfoText& f : InfoTexts(info))
        for (size_t i = 1; i <= f.Field[0]; ++i)  // printable ASCII: the same in Windows-1250
            EXPECT_TRUE((f.Field[i] >= 0x20 && f.Field[i] < 0x7F) || f.Field[i] == '\r' ||
                        f.Field[i] == '\n')
                << CountedText(f.Field);
}

// ---- answers ---------------------------------------------------------------------------

TEST_F(MasterModuleTest, AnswersWithALegalSquare) {
    for (const TBoard& b : randomgames::Positions(901, 300)) ASSERT_TRUE(IsLegal(b, Move(b, 0)));
    for (const TBoard& b : randomgames::Positions(902, 40)) ASSERT_TRUE(IsLegal(b, Move(b, 1)));
    for (const TBoard& b : PositionsWith(903, 30, 50, 2)) ASSERT_TRUE(IsLegal(b, Move(b, 2)));
}

TEST_F(MasterModuleTest, StrayBytesCountAsEmpty) {
    std::mt19937 rng(904);
    for (TBoard b : randomgames::Positions(905, 200)) {
        for (int n = 0; n < 5; ++n) {
            const int sq = rng() % 64;
            if (b[sq] == 0) b[sq] = uint8_t(3 + rng() % 253);
        }
        TBoard asRead = b;
        for (uint8_t& v : asRead) v = v > 2 ? 0 : v;
        const int answer = Move(b, 0);
        if (randomgames::LegalSquares(asRead, 1).empty()) EXPECT_EQ(answer, 54);
        else ASSERT_TRUE(IsLegal(asRead, answer));
    }
}

TEST_F(MasterModuleTest, NoLegalSquareGives54) {
    TBoard b{};
    b[27] = b[28] = 1;
    EXPECT_EQ(Move(b, 0), 54);
    EXPECT_EQ(Move(TBoard{}, 2), 54);
}

// The same board and level give the same square: again, after other boards and levels
// in between (the tables the module keeps between calls), and in a fresh copy.
TEST_F(MasterModuleTest, SameBoardAndLevelSameSquare) {
    const std::vector<TBoard> boards = randomgames::Positions(906, 24);
    std::vector<int> first[2];
    for (uint8_t level : {0, 1})
        for (const TBoard& b : boards) first[level].push_back(Move(b, level));
    for (uint8_t level : {1, 0})
        for (size_t i = boards.size(); i-- > 0;)
            EXPECT_EQ(Move(boards[i], level), first[level][i]) << "position " << i;
    Unload();
    Load();
    for (uint8_t level : {0, 1})
        for (size_t i = 0; i < boards.size(); ++i)
            EXPECT_EQ(Move(boards[i], level), first[level][i]) << "position " << i;
    // Level 2 where it ends well within its time (the safety cap is a wall clock).
    const TBoard late = PositionsWith(907, 12, 14, 1)[0];
    EXPECT_EQ(Move(late, 2), Move(late, 2));
}

TEST_F(MasterModuleTest, TurnCounterDoesNotMatter) {
    for (const TBoard& b : randomgames::Positions(908, 20)) {
        const int answer = Move(b, 0, 1);
        for (int turn : {0, 17, 255}) EXPECT_EQ(Move(b, 0, uint8_t(turn)), answer);
    }
}

// A level byte outside 0..2 plays the level of the previous call; the first call of a
// fresh module plays level 0.
TEST_F(MasterModuleTest, LevelOutsideRangeRepeatsPreviousLevel) {
    // A position where levels 0 and 1 choose differently.
    TBoard board{};
    int at0 = -1, at1 = -1;
    for (const TBoard& b : randomgames::Positions(909, 400)) {
        at0 = Move(b, 0);
        at1 = Move(b, 1);
        if (at0 != at1) {
            board = b;
            break;
        }
    }
    ASSERT_NE(at0, at1) << "no position where the levels differ";
    Unload();
    Load();
    EXPECT_EQ(Move(board, 3), at0);
    const struct {
        uint8_t Level;
        int Expected;
    } calls[] = {{1, at1}, {3, at1}, {255, at1}, {0, at0}, {7, at0}, {2, -1}, {1, at1}, {200, at1}};
    for (const auto& c : calls) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        const int answer = Move(board, c.Level);
        if (c.Expected >= 0) { EXPECT_EQ(answer, c.Expected); }
    }
}

// The exact score of a position for the side to move, by the module's own solver with
// a fresh table each time.
struct TExactScore {
    explicit TExactScore(int tableBits = 16) : table(tableBits), solver(table, control, midgame) {}
    int operator()(TBits P, TBits O) {
        table.Clear();
        return solver.Score(P, O);
    }
    master::TEvaluation eval;
    master::TTranspositionTable table;
    master::TSearchControl control;
    master::TTranspositionTable midTable{14};
    master::TMidgameSearch midgame{midTable, control, eval};
    master::TEndgameSolver solver;
};

// Near the end every level above 0 plays a move of the best exact value.
TEST_F(MasterModuleTest, PerfectNearTheEnd) {
    TExactScore exact;
    const auto value = [&](TBits P, TBits O) { return exact(P, O); };
    for (const TBoard& b : PositionsWith(910, 6, 14, 40)) {
        TBits P, O;
        slow::ToBits(b, P, O);
        const int best = value(P, O);
        for (uint8_t level : {1, 2}) {
            const int sq = Move(b, level);
            ASSERT_TRUE(IsLegal(b, sq));
            const TBits f = master::Flips(sq, P, O);
            EXPECT_EQ(-value(O & ~f, P | f | Bit(sq)), best)
                << "level " << int(level) << " chose " << sq << ", P " << std::hex << P << " O "
                << O;
        }
    }
}

// ---- values of moves --------------------------------------------------------------------

// A value and a flag on every legal square and nowhere else, values within -64..64, at
// every stage of the game and every level; none on a board without a legal square.
TEST_F(MasterModuleTest, ValuesOnLegalSquaresOnly) {
    const auto check = [&](const TBoard& b, uint8_t level) {
        const TValues v = Evaluate(b, level);
        ASSERT_EQ(v.Result, 1);
        for (int sq = 0; sq < 64; ++sq) {
            SCOPED_TRACE("square " + std::to_string(sq) + ", level " + std::to_string(level));
            if (IsLegal(b, sq)) {
                ASSERT_TRUE(v.Flags[sq] == 1 || v.Flags[sq] == 2);
                ASSERT_TRUE(v.Values[sq] >= -64 && v.Values[sq] <= 64) << int(v.Values[sq]);
            } else {
                ASSERT_EQ(v.Flags[sq], 0);
                ASSERT_EQ(v.Values[sq], 0);
            }
        }
    };
    for (const TBoard& b : randomgames::Positions(920, 60))
        if (!randomgames::LegalSquares(b, 1).empty()) check(b, 0);
    for (const TBoard& b : PositionsWith(921, 15, 40, 3)) check(b, 1);
    check(PositionsWith(922, 30, 50, 1)[0], 2);
    TBoard none{};
    none[27] = none[28] = 1;
    const TValues v = Evaluate(none, 1);
    EXPECT_EQ(v.Result, 1);
    EXPECT_EQ(v.Flags, (std::array<uint8_t, 64>{}));
    EXPECT_EQ(v.Values, (std::array<int8_t, 64>{}));
}

// Over the last 14 empty squares every level gives exact values: those of a plain minimax
// over the slow rules (up to 8 empties), of a plain alpha-beta (up to 12), and of the
// exact solver (13 and 14).
TEST_F(MasterModuleTest, ExactValuesOverTheLastFourteen) {
    TExactScore exact;
    int counts[15] = {};
    int n = 0;
    for (const TBoard& b : randomgames::Positions(923, 6000)) {
        const int empties = Empties(b);
        if (empties > 14 || counts[empties] >= (empties > 12 ? 2 : empties > 8 ? 3 : 6)) continue;
        if (randomgames::LegalSquares(b, 1).empty()) continue;
        ++counts[empties];
        const uint8_t level = uint8_t(n++ % 3);
        const TValues v = Evaluate(b, level);
        ASSERT_EQ(v.Result, 1);
        TBits P, O;
        slow::ToBits(b, P, O);
        for (int sq : randomgames::LegalSquares(b, 1)) {
            const TBits f = master::Flips(sq, P, O);
            const TBits cP = O & ~f, cO = P | f | Bit(sq);
            int want;
            if (empties <= 8) {
                want = -slow::Minimax(slow::AfterMove(b, sq));
            } else if (empties <= 12) {
                want = -slow::AlphaBeta(cP, cO, -65, 65);
            } else {
                want = -exact(cP, cO);
            }
            ASSERT_EQ(v.Flags[sq], 2) << empties << " empties, square " << sq;
            ASSERT_EQ(v.Values[sq], want) << empties << " empties, square " << sq << ", level "
                                          << int(level) << ", P " << std::hex << P << " O " << O;
        }
    }
    for (int e = 1; e <= 14; ++e) EXPECT_GT(counts[e], 0) << e << " empties";
}

// Further from the end a higher level solves exactly too: at 16 empties level 3 does
// (the engine itself, without its safety cap by the clock, which a busy machine reaches).
TEST(MasterEngineValues, ExactValuesFromMoreEmptiesAtLevelThree) {
    TExactScore exact(18);
    master::TMasterEngine engine;
    engine.LiftSafetyCaps();
    for (const TBoard& b : PositionsWith(924, 16, 16, 2)) {
        int8_t values[64];
        uint8_t flags[64];
        ASSERT_TRUE(engine.EvaluateMoves(b.data(), 2, values, flags));
        TBits P, O;
        slow::ToBits(b, P, O);
        for (int sq : randomgames::LegalSquares(b, 1)) {
            const TBits f = master::Flips(sq, P, O);
            ASSERT_EQ(flags[sq], 2) << "square " << sq;
            EXPECT_EQ(values[sq], -exact(O & ~f, P | f | Bit(sq))) << "square " << sq;
        }
    }
}

// The same board and level give the same values: again, after other calls in between,
// and in a fresh copy; and an analysis leaves the level that an out-of-range level byte
// of MakeMove repeats alone. (Level 1, which ends well within its time on a busy machine:
// the safety cap is a wall clock.)
TEST_F(MasterModuleTest, SameBoardAndLevelSameValues) {
    std::vector<TBoard> boards = PositionsWith(925, 15, 50, 8);
    for (const TBoard& b : PositionsWith(926, 6, 14, 2)) boards.push_back(b);
    std::vector<TValues> first;
    for (size_t i = 0; i < boards.size(); ++i) first.push_back(Evaluate(boards[i], 0));
    for (size_t i = boards.size(); i-- > 0;) {
        Move(boards[i], 1);
        EXPECT_EQ(Evaluate(boards[i], 0), first[i]) << "position " << i;
    }
    Unload();
    Load();
    for (size_t i = 0; i < boards.size(); ++i)
        EXPECT_EQ(Evaluate(boards[i], 0), first[i]) << "position " << i;

    const TBoard b = boards[0];
    const int at1 = Move(b, 1);
    Evaluate(b, 0);
    EXPECT_EQ(Move(b, 3), at1);
}

// The engine built for every processor and the one built for x86-64-v3 choose alike
// (without the safety cap by the clock, which a busy machine reaches at level 3).
TEST(MasterEngineBuilds, ChooseTheSameSquares) {
#if MASTER_HAVE_V3
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("x86-64-v3")) GTEST_SKIP() << "no x86-64-v3 here";
    const auto portable = master::NewPortableEngine();
    const auto v3 = master::NewV3Engine();
    portable->LiftSafetyCaps();
    v3->LiftSafetyCaps();
    for (const TBoard& b : randomgames::Positions(911, 60))
        for (uint8_t level : {0, 1})
            ASSERT_EQ(portable->MakeMove(b.data(), level), v3->MakeMove(b.data(), level));
    for (const TBoard& b : PositionsWith(912, 14, 16, 3))
        ASSERT_EQ(portable->MakeMove(b.data(), 2), v3->MakeMove(b.data(), 2));
#else
    GTEST_SKIP() << "only one build of the engine here";
#endif
}

}  // namespace
