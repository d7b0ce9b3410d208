// The master engine's search on several threads against the same search on one: exact
// scores and moves on a table of endgames (passes and wipe-outs among them), the values
// of moves and the moves of the levels; a search stopped mid-way by its budget or its
// clock; the threads of a session, gone when it ends; and the number of threads the
// module chooses. Built also with ThreadSanitizer (master_parallel_tests_tsan).
#include <dirent.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Endgame.h"
#include "Evaluation.h"
#include "MasterEngine.h"
#include "Midgame.h"
#include "SearchThreads.h"
#include "ThreadCount.h"
#include "TranspositionTable.h"

namespace {

using master::Bit;
using master::Count;
using master::TBits;

#if defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// ThreadSanitizer slows the search some tenfold: smaller endgames there.
constexpr int kMostEmpties = kSanitized ? 16 : 20;
constexpr int kThreads = 4;  // more than this machine may have: the threads then interleave

// One solver with its tables, alone or on threads.
struct TSolver {
    master::TEvaluation eval;
    master::TTranspositionTable table{18};
    master::TTranspositionTable midTable{16};
    master::TSearchControl control;
    master::TMidgameSearch midgame{midTable, control, eval};
    master::TEndgameSolver solver{table, control, midgame};
    std::unique_ptr<master::TSearchThreads> threads;

    explicit TSolver(int count) {
        if (count > 1)
            threads = std::make_unique<master::TSearchThreads>(count, midTable, table, eval,
                                                               control, midgame, solver);
    }
    void Fresh() {
        table.Clear();
        midTable.Clear();
        control.Nodes = 0;
        control.Unlimit();
    }
    int Score(TBits P, TBits O) {
        Fresh();
        return solver.Score(P, O);
    }
    master::TEndgameSolver::TResult Solve(
        TBits P, TBits O,
        master::TEndgameSolver::TGoal goal = master::TEndgameSolver::TGoal::Score) {
        Fresh();
        return solver.Solve(P, O, -1, goal);
    }
};

struct TPosition {
    TBits P, O;
};

int Empties(const TPosition& p) { return 64 - Count(p.P | p.O); }

// One of the legal squares `moves` of P, at random; then the other side is to move.
void PlayRandomly(TBits& P, TBits& O, TBits moves, std::mt19937& rng) {
    for (int skip = int(rng() % unsigned(Count(moves))); skip > 0; --skip) moves &= moves - 1;
    const int x = master::FirstSquare(moves);
    const TBits f = master::Flips(x, P, O);
    const TBits nP = O & ~f, nO = P | f | Bit(x);
    P = nP;
    O = nO;
}

// Endgames of 12 (where the search begins to split) to kMostEmpties empty squares from
// random games, and the same made lopsided: all but one to three of the other side's
// discs turned, so that wipe-outs and passes, at the root and deep down, abound.
std::vector<TPosition> Endgames() {
    std::vector<TPosition> out;
    std::mt19937 rng(3001);
    int taken[65] = {};
    for (int game = 0; out.size() < (kSanitized ? 12u : 36u); ++game) {
        TBits P = 0x0000000810000000ULL, O = 0x0000001008000000ULL;
        for (int empties = 60; empties > 12; --empties) {
            TBits m = master::Moves(P, O);
            if (!m) {
                std::swap(P, O);
                m = master::Moves(P, O);
                if (!m) break;
            }
            PlayRandomly(P, O, m, rng);
            const int e = empties - 1;
            if (e > kMostEmpties || taken[e] > game / 8) continue;
            ++taken[e];
            out.push_back({P, O});
            // Lopsided: O keeps its first one to three discs.
            TBits keep = 0, rest = O;
            for (int k = 1 + int(rng() % 3); k > 0 && rest; --k) {
                keep |= rest & -rest;
                rest &= rest - 1;
            }
            out.push_back({P | rest, keep});
        }
    }
    return out;
}

// The table covers what it claims: a pass at the root and wipe-outs.
TEST(MasterParallel, EndgameTableHasPassesAndWipeOuts) {
    TSolver one(1);
    int rootPasses = 0, wipeOuts = 0;
    for (const TPosition& p : Endgames()) {
        rootPasses += master::Moves(p.P, p.O) == 0;
        const int s = one.Score(p.P, p.O);
        wipeOuts += s == 64 || s == -64;
    }
    EXPECT_GT(rootPasses, 0);
    EXPECT_GT(wipeOuts, 0);
}

// The same exact scores on threads as on one, by the plain full-window search and by
// the solver's own order of searches; the move found reaches the score.
TEST(MasterParallel, SameExactScoresAsOneThread) {
    TSolver one(1), many(kThreads);
    const master::TSearchThreads::TSession session(*many.threads);
    many.threads->ResetStatistics();
    for (const TPosition& p : Endgames()) {
        SCOPED_TRACE(std::to_string(Empties(p)) + " empties, P " + std::to_string(p.P) + " O " +
                     std::to_string(p.O));
        const int want = one.Score(p.P, p.O);
        EXPECT_EQ(many.Score(p.P, p.O), want);
        const auto r = many.Solve(p.P, p.O);
        ASSERT_TRUE(r.Complete);
        EXPECT_EQ(r.Score, want);
        if (master::Moves(p.P, p.O)) {
            ASSERT_TRUE(master::Moves(p.P, p.O) & Bit(r.Move)) << "move " << r.Move;
            const TBits f = master::Flips(r.Move, p.P, p.O);
            EXPECT_EQ(-one.Score(p.O & ~f, p.P | f | Bit(r.Move)), want) << "move " << r.Move;
        } else {
            EXPECT_EQ(r.Move, -1);
        }
    }
    // The threads did share the work.
    const auto st = many.threads->Statistics();
    EXPECT_GT(st.Splits, 0u);
    EXPECT_GT(st.Joins, 0u);
}

// The proof of the best move alone, on one thread and on several: its move reaches the
// exact score, and its score is that score, or a lower bound of it where it says so.
TEST(MasterParallel, BestMoveProofFindsABestMove) {
    TSolver one(1), many(kThreads);
    const master::TSearchThreads::TSession session(*many.threads);
    int bounds = 0;
    for (const TPosition& p : Endgames()) {
        SCOPED_TRACE(std::to_string(Empties(p)) + " empties, P " + std::to_string(p.P) + " O " +
                     std::to_string(p.O));
        const int want = one.Score(p.P, p.O);
        for (TSolver* s : {&one, &many}) {
            const auto r = s->Solve(p.P, p.O, master::TEndgameSolver::TGoal::BestMove);
            ASSERT_TRUE(r.Complete);
            if (r.AtLeast) {
                EXPECT_LE(r.Score, want);
                ++bounds;
            } else {
                EXPECT_EQ(r.Score, want);
            }
            if (!master::Moves(p.P, p.O)) {
                EXPECT_EQ(r.Move, -1);
                continue;
            }
            ASSERT_TRUE(master::Moves(p.P, p.O) & Bit(r.Move)) << "move " << r.Move;
            const TBits f = master::Flips(r.Move, p.P, p.O);
            EXPECT_EQ(-one.Score(p.O & ~f, p.P | f | Bit(r.Move)), want) << "move " << r.Move;
        }
    }
    EXPECT_GT(bounds, 0);  // the proofs did leave some margins unproven
}

// A position from a random game with 28 empty squares: its exact solve takes some
// billions of positions, far beyond the budgets below.
TPosition Deep() {
    std::mt19937 rng(3002);
    for (;;) {
        TBits P = 0x0000000810000000ULL, O = 0x0000001008000000ULL;
        for (int empties = 60;; --empties) {
            TBits m = master::Moves(P, O);
            if (!m) break;
            if (empties == 28) return {P, O};
            PlayRandomly(P, O, m, rng);
        }
    }
}

// The number of threads of this process, from /proc.
int ProcessThreads() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// Waits until the process has `count` threads (a thread just joined may linger in /proc
// for a moment); false if it never has.
bool ComesToThreads(int count) {
    for (int i = 0; i < 2000; ++i) {
        if (ProcessThreads() == count) return true;
        std::this_thread::yield();
        usleep(1000);
    }
    return false;
}

// What a thread may search past a spent budget before it notices: its polling interval
// and the largest search between two polls.
constexpr uint64_t kOvershootPerThread = 50000;

// Stopped by its budget, the threads come back at once: the positions searched exceed
// the budget by little, the result says unfinished, and the same solver then solves
// endgames right (no split point, no stop left over).
TEST(MasterParallel, StoppedByItsBudgetMidWayAndRightAfterwards) {
    TSolver one(1), many(kThreads);
    const master::TSearchThreads::TSession session(*many.threads);
    const TPosition deep = Deep();
    for (const uint64_t budget : {20000ull, 300000ull}) {
        many.Fresh();
        many.control.Limit(budget, master::TSearchControl::TClock::time_point::max());
        const auto r = many.solver.Solve(deep.P, deep.O);
        EXPECT_FALSE(r.Complete);
        EXPECT_LT(many.control.Nodes, budget + kThreads * kOvershootPerThread);
    }
    const std::vector<TPosition> endgames = Endgames();
    for (size_t i = 0; i < endgames.size(); i += 5) {
        const TPosition& p = endgames[i];
        const auto r = many.Solve(p.P, p.O);
        EXPECT_TRUE(r.Complete);
        EXPECT_EQ(r.Score, one.Score(p.P, p.O)) << "position " << i;
    }
}

// Stopped by its clock (the module's safety cap), the same; and the session's helper
// threads are gone when it ends.
TEST(MasterParallel, StoppedByItsClockAndItsThreadsEndWithTheSession) {
    const int before = ProcessThreads();
    TSolver many(kThreads);
    {
        const master::TSearchThreads::TSession session(*many.threads);
        EXPECT_EQ(ProcessThreads(), before + kThreads - 1);
        const TPosition deep = Deep();
        many.Fresh();
        many.control.Limit(UINT64_MAX,
                           master::TSearchControl::TClock::now() + std::chrono::milliseconds(30));
        const auto r = many.solver.Solve(deep.P, deep.O);
        EXPECT_FALSE(r.Complete);
        // A midgame search too.
        many.Fresh();
        many.midTable.Clear();
        many.control.Limit(UINT64_MAX,
                           master::TSearchControl::TClock::now() + std::chrono::milliseconds(30));
        const auto m = many.midgame.Search(deep.P, deep.O, 60);
        EXPECT_TRUE(master::Moves(deep.P, deep.O) & Bit(m.Move));
        EXPECT_LT(m.Depth, 28);
    }
    EXPECT_TRUE(ComesToThreads(before));
}

std::array<uint8_t, 64> Board(const TPosition& p) {
    std::array<uint8_t, 64> b{};
    for (int k = 0; k < 64; ++k) b[size_t(k)] = (p.P >> k & 1) ? 1 : (p.O >> k & 1) ? 2 : 0;
    return b;
}

// The engine on threads: the exact values of moves are those of one thread, its levels
// answer with legal squares, and where they solve exactly, with a best one; no thread
// outlives a call.
TEST(MasterParallel, EngineOnThreadsValuesAndMoves) {
    const int before = ProcessThreads();
    master::TMasterEngine one(1), many(kThreads);
    one.LiftSafetyCaps();
    many.LiftSafetyCaps();
    EXPECT_EQ(many.Threads(), kThreads);
    TSolver exact(1);
    const std::vector<TPosition> endgames = Endgames();
    for (size_t i = 0; i < endgames.size(); i += 3) {
        const TPosition& p = endgames[i];
        if (Empties(p) > 14 || !master::Moves(p.P, p.O)) continue;
        const auto b = Board(p);
        int8_t v1[64], vn[64];
        uint8_t f1[64], fn[64];
        ASSERT_TRUE(one.EvaluateMoves(b.data(), 0, v1, f1));
        ASSERT_TRUE(many.EvaluateMoves(b.data(), 0, vn, fn));
        for (int k = 0; k < 64; ++k) {
            EXPECT_EQ(fn[k], f1[k]) << "square " << k;
            if (f1[k] == 2) { EXPECT_EQ(vn[k], v1[k]) << "square " << k; }
        }
        const int square = many.MakeMove(b.data(), 1);
        ASSERT_TRUE(master::Moves(p.P, p.O) & Bit(square)) << "square " << square;
        const TBits legal = master::Moves(p.P, p.O);
        if (legal & (legal - 1)) { ASSERT_TRUE(many.LastReport().Exact); }  // else: no search
        const TBits f = master::Flips(square, p.P, p.O);
        EXPECT_EQ(-exact.Score(p.O & ~f, p.P | f | Bit(square)), exact.Score(p.P, p.O));
    }
    // Midgame positions at every level.
    const TPosition deep = Deep();
    for (uint8_t level : {0, 1, 2}) {
        const int square = many.MakeMove(Board(deep).data(), level);
        EXPECT_TRUE(master::Moves(deep.P, deep.O) & Bit(square)) << "level " << int(level);
    }
    EXPECT_TRUE(ComesToThreads(before));
}

// The module's number of threads: the processors less one by default, at least one; the
// environment's whole number in range instead.
TEST(MasterParallel, ThreadCountFromProcessorsAndSetting) {
    const struct {
        const char* Setting;
        int Processors;
        int Want;
    } rows[] = {
        {nullptr, 15, 14}, {nullptr, 2, 1},     {nullptr, 1, 1},    {nullptr, 0, 1},
        {"", 8, 7},        {"3", 8, 3},         {"1", 8, 1},        {"12", 8, 12},
        {"64", 8, 64},     {"65", 8, 7},        {"0", 8, 7},        {"-2", 8, 7},
        {"four", 8, 7},    {"4 threads", 8, 7}, {nullptr, 200, 64},
    };
    for (const auto& row : rows)
        EXPECT_EQ(master::SearchThreadCount(row.Setting, row.Processors), row.Want)
            << (row.Setting ? row.Setting : "(unset)") << ", " << row.Processors;
}

}  // namespace
