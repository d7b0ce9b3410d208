// The analysis of games: every move judged through a module's move values and graphed from
// Black's side, through the event loop or waiting, cancelled, or ended by a module that
// can't or won't analyse; and master.qai's values over the last 14 empties against a slow
// exact solver of the tests' own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>

#include "GameAnalyser.h"
#include "SlowSolver.h"
#include "TestModuleHandle.h"

namespace fs = std::filesystem;

namespace {

const std::string kModules = AI_TEST_MODULES;

// A random game played on the slow solver's board (start variant 0), with what it knows of
// every position.
struct TSlowGame {
    TMoveList List;
    std::vector<slow::TBoard> Before;  // the position before each move, from the mover's view
    std::vector<TSide> Sides;
    bool Passes = false;
};

TSlowGame RandomGame(unsigned seed) {
    std::array<TSide, 64> colors{};    // row-major
    colors[27] = colors[36] = kWhite;  // D4, E5
    colors[28] = colors[35] = kBlack;  // E4, D5
    const auto seenBy = [&](TSide side) {
        slow::TBoard b{};
        for (int k = 0; k < 64; ++k) b[k] = colors[k] == kNone ? 0 : colors[k] == side ? 1 : 2;
        return b;
    };
    std::mt19937 rng(seed);
    TSlowGame game;
    TSide side = kBlack;
    for (;;) {
        slow::TBoard b = seenBy(side);
        if (!slow::HasMove(b)) {
            side = Opponent(side);
            b = seenBy(side);
            if (!slow::HasMove(b)) break;
            game.Passes = true;
        }
        std::vector<int> legal;
        for (int k = 0; k < 64; ++k)
            if (slow::Legal(b, k)) legal.push_back(k);
        const int k = legal[rng() % legal.size()];
        game.Before.push_back(b);
        game.Sides.push_back(side);
        game.List.Moves.push_back(TSquare{k % 8, k / 8});
        slow::Play(b, k);
        for (int j = 0; j < 64; ++j)
            colors[j] = b[j] == 0 ? kNone : b[j] == 1 ? side : Opponent(side);
        side = Opponent(side);
    }
    return game;
}

// The first seeded game with a pass in it.
TSlowGame GameWithAPass() {
    for (unsigned seed = 1; seed < 500; ++seed) {
        TSlowGame game = RandomGame(seed);
        if (game.Passes) return game;
    }
    ADD_FAILURE() << "no random game with a pass";
    return RandomGame(1);
}

int Index(const TSquare& sq) { return sq.Row * 8 + sq.Col; }

// A view whose event loop is the test's: posted work waits until the test runs it. Without
// `Looping` it has no event loop at all.
class TTestView : public IAIView {
public:
    explicit TTestView(bool looping) : looping_(looping) {}
    void ShowWarning(const TUiText& text) override {
        warnings.push_back(text.LossyCp1250().Bytes());
    }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void PlayClickSound() override {}
    void OpenDocument(const std::string&) override {}
    bool HasEventLoop() const override { return looping_; }
    bool Post(std::function<void()> fn, int delayMs) override {
        if (!looping_) return false;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (delayMs == 0) queued_.push_back(std::move(fn));  // time limits never fire here
        arrived_.notify_all();
        return true;
    }
    // Runs what was posted, waiting up to `ms` for the first of it.
    int RunPosted(int ms = 10000) {
        std::vector<std::function<void()>> work;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            arrived_.wait_for(lock, std::chrono::milliseconds(ms),
                              [&] { return !queued_.empty(); });
            work.swap(queued_);
        }
        for (auto& fn : work) fn();
        return int(work.size());
    }

    std::vector<std::string> warnings;

private:
    bool looping_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::function<void()>> queued_;
};

// What solver.qai answers: exact values from 8 empties on, before that the disc
// difference right after each move.
std::array<std::optional<int>, 64> SolverModuleValues(const slow::TBoard& b) {
    if (slow::Empties(b) <= 8) return slow::MoveValues(b);
    std::array<std::optional<int>, 64> values;
    for (int k = 0; k < 64; ++k) {
        slow::TBoard child = b;
        if (slow::Play(child, k)) values[k] = slow::DiscDifference(child);
    }
    return values;
}

int BestOf(const std::array<std::optional<int>, 64>& values) {
    int best = -1;
    for (int k = 0; k < 64; ++k)
        if (values[k] && (best < 0 || *values[k] > *values[best])) best = k;
    return best;
}

void ExpectSameAnalysis(const TAnalysedGame& a, const TAnalysedGame& b) {
    EXPECT_EQ(a.End, b.End);
    EXPECT_EQ(a.First, b.First);
    EXPECT_EQ(a.Total, b.Total);
    ASSERT_EQ(a.Moves.size(), b.Moves.size());
    for (size_t i = 0; i < a.Moves.size(); ++i) {
        EXPECT_EQ(a.Moves[i].Number, b.Moves[i].Number);
        EXPECT_EQ(a.Moves[i].Value, b.Moves[i].Value);
        EXPECT_EQ(a.Moves[i].Best, b.Moves[i].Best);
        EXPECT_EQ(a.Moves[i].BestMove, b.Moves[i].BestMove);
        EXPECT_EQ(a.Moves[i].Exact, b.Moves[i].Exact);
    }
    ASSERT_EQ(a.Graph.size(), b.Graph.size());
    for (size_t i = 0; i < a.Graph.size(); ++i) {
        EXPECT_EQ(a.Graph[i].Black, b.Graph[i].Black) << i;
        EXPECT_EQ(a.Graph[i].Exact, b.Graph[i].Exact) << i;
    }
}

TEST(GameAnalysis, EveryMoveIsJudgedFromTheMoversViewAndGraphedFromBlacks) {
    const TSlowGame game = GameWithAPass();
    TTestView view(false);
    TGameAnalyser analyser(view);
    ASSERT_TRUE(analyser.LoadModule(SOLVER_QAI_PATH));
    ASSERT_TRUE(analyser.CanAnalyse());
    int calls = 0;
    const TAnalysedGame a = analyser.Run(game.List, 1, [&](const TAnalysedGame& sofar) {
        ++calls;
        EXPECT_EQ(sofar.Moves.size(), size_t(std::min(calls, sofar.Total)));
    });
    const int n = int(game.List.Moves.size());
    EXPECT_EQ(calls, n);
    ASSERT_EQ(a.End, TAnalysisEnd::Complete);
    EXPECT_EQ(a.First, 1);
    EXPECT_EQ(a.Total, n);
    ASSERT_EQ(int(a.Moves.size()), n);
    ASSERT_EQ(int(a.Graph.size()), n + 1);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1));
        const TAnalysedMove& m = a.Moves[size_t(i)];
        const auto values = SolverModuleValues(game.Before[size_t(i)]);
        const int best = BestOf(values);
        const int black = game.Sides[size_t(i)] == kBlack ? 1 : -1;
        EXPECT_EQ(m.Number, i + 1);
        EXPECT_EQ(m.Side, game.Sides[size_t(i)]);
        EXPECT_EQ(m.Played, game.List.Moves[size_t(i)]);
        EXPECT_EQ(m.Value, *values[size_t(Index(m.Played))]);
        EXPECT_EQ(m.Best, *values[size_t(best)]);
        EXPECT_EQ(Index(m.BestMove), best);
        EXPECT_EQ(m.Loss(), m.Best - m.Value);
        EXPECT_GE(m.Loss(), 0);
        EXPECT_EQ(m.Exact, slow::Empties(game.Before[size_t(i)]) <= 8);
        EXPECT_EQ(a.Graph[size_t(i) + 1].Black, black * m.Value);
        EXPECT_EQ(a.Graph[size_t(i) + 1].Exact, m.Exact);
        if (i == 0) {
            EXPECT_EQ(a.Graph[0].Black, m.Best);  // black moves first
        }
    }
    // The last point, exact, is the game's end.
    int discs = 0;
    {
        slow::TBoard last = game.Before.back();
        slow::Play(last, Index(game.List.Moves.back()));
        discs = slow::FinalScore(last) * (game.Sides.back() == kBlack ? 1 : -1);
    }
    EXPECT_EQ(a.Graph.back().Black, discs);
    EXPECT_TRUE(view.warnings.empty());
}

TEST(GameAnalysis, ThroughTheEventLoopTheSameAndItCanBeCancelledOrStartedAnew) {
    const TSlowGame game = RandomGame(11);
    TTestView waiting(false);
    TGameAnalyser reference(waiting);
    ASSERT_TRUE(reference.LoadModule(SOLVER_QAI_PATH));
    const TAnalysedGame expected = reference.Run(game.List, 0);

    TTestView view(true);
    TGameAnalyser analyser(view);
    ASSERT_TRUE(analyser.LoadModule(SOLVER_QAI_PATH));
    std::vector<TAnalysedGame> heard;
    analyser.Start(game.List, 0, [&](const TAnalysedGame& a) { heard.push_back(a); });
    EXPECT_TRUE(heard.empty()) << "not before the event loop runs";
    EXPECT_TRUE(analyser.Running());
    for (int i = 0; i < 100 && analyser.Running(); ++i) view.RunPosted();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.size(), game.List.Moves.size());
    ExpectSameAnalysis(heard.back(), expected);

    // Cancelled after three moves: nothing more comes.
    heard.clear();
    analyser.Start(game.List, 0, [&](const TAnalysedGame& a) {
        heard.push_back(a);
        if (a.Moves.size() == 3) analyser.Cancel();
    });
    for (int i = 0; i < 5; ++i) view.RunPosted(200);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FALSE(analyser.Running());

    // Started anew from its own progress: the first analysis is heard of no more.
    std::vector<TAnalysedGame> second;
    heard.clear();
    analyser.Start(game.List, 0, [&](const TAnalysedGame& a) {
        heard.push_back(a);
        if (a.Moves.size() == 2)
            analyser.Start(
                game.List, 0, [&](const TAnalysedGame& b) { second.push_back(b); }, 50);
    });
    for (int i = 0; i < 100 && analyser.Running(); ++i) view.RunPosted();
    EXPECT_EQ(heard.size(), 2u);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back().End, TAnalysisEnd::Complete);
    EXPECT_EQ(second.back().First, 50);
    EXPECT_EQ(second.back().Moves.front().Number, 50);
    EXPECT_EQ(second.back().Graph.size(), game.List.Moves.size() - 49 + 1);
    EXPECT_EQ(second.back().Graph.back().Black, expected.Graph.back().Black);
}

// The settings of the "values" test module (TestModuleHandle.h).
class TValuesModule {
public:
    TValuesModule() : handle_(kModules + "values.qai") {}
    void Answer(const TMoveValues& v, uint8_t result) {
        handle_.SetValues(v.Values.data(), v.Flags.data(), result);
    }

private:
    TTestModuleHandle handle_;
};

struct TEndCase {
    const char* what;
    const char* module;  // in the AI tests' module folder
    uint8_t level;
    int spoil;  // for values.qai: 0 its own answers, 1 flags beyond 2, 2 declining
    TAnalysisEnd end;
    int failedMove;
};

void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.what; }

// Each case once waiting and once through the event loop, each in a process of its own
// (a module that failed is not asked again in the same run).
class GameAnalysisEnd : public ::testing::TestWithParam<std::tuple<TEndCase, bool>> {};

TEST_P(GameAnalysisEnd, TellsWhyAndWhere) {
    const TEndCase& c = std::get<0>(GetParam());
    const bool looping = std::get<1>(GetParam());
    const TSlowGame game = RandomGame(3);
    TValuesModule hooks;
    if (c.spoil != 0) {
        TMoveValues v;
        v.Flags.fill(c.spoil == 1 ? 3 : 0);
        hooks.Answer(v, c.spoil == 1 ? 1 : 0);
    }
    TTestView view(looping);
    TGameAnalyser analyser(view);
    // A module that fails is out of service for the rest of the process: where all the
    // cases share one process (the sanitizer builds' runs), each failing one gets a copy.
    std::string module = kModules + c.module;
    if (c.end == TAnalysisEnd::ModuleFailed) {
        const fs::path copy =
            fs::temp_directory_path() / ("quorvel-analysis-" + std::to_string(getpid()) +
                                         (looping ? "-looping-" : "-waiting-") + c.module);
        fs::copy_file(module, copy, fs::copy_options::overwrite_existing);
        module = copy.string();
    }
    ASSERT_TRUE(analyser.LoadModule(module));
    TAnalysedGame a;
    if (looping) {
        analyser.Start(game.List, c.level, [&](const TAnalysedGame& sofar) { a = sofar; });
        for (int i = 0; i < 100 && analyser.Running(); ++i) view.RunPosted();
    } else {
        a = analyser.Run(game.List, c.level);
    }
    EXPECT_EQ(a.End, c.end);
    EXPECT_EQ(a.FailedMove, c.failedMove);
    EXPECT_EQ(int(a.Moves.size()), c.failedMove == 0 ? a.Total : c.failedMove - 1);
    EXPECT_TRUE(view.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modules, GameAnalysisEnd,
    ::testing::Combine(::testing::Values(TEndCase{"module_with_values_of_its_own", "values.qai", 0,
                                                  0, TAnalysisEnd::Complete, 0},
                                         TEndCase{"module_without_EvaluateMoves", "good.qai", 0, 0,
                                                  TAnalysisEnd::CannotAnalyse, 1},
                                         TEndCase{"module_that_crashes_in_it", "segv.qai", 2, 0,
                                                  TAnalysisEnd::ModuleFailed, 1},
                                         TEndCase{"module_that_answers_garbage", "values.qai", 0, 1,
                                                  TAnalysisEnd::Garbage, 1},
                                         TEndCase{"module_that_declines", "values.qai", 0, 2,
                                                  TAnalysisEnd::Declined, 1}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).what) +
               (std::get<1>(info.param) ? "_through_the_event_loop" : "_waiting");
    });

TEST(GameAnalysis, WithoutAModuleOrWithoutMoves) {
    TTestView view(false);
    TGameAnalyser analyser(view);
    EXPECT_EQ(analyser.Run(RandomGame(5).List, 0).End, TAnalysisEnd::NoModule);
    EXPECT_FALSE(analyser.LoadModule(kModules + "missing.qai"));
    EXPECT_EQ(view.warnings.size(), 1u) << "the warning a game start shows";
    ASSERT_TRUE(analyser.LoadModule(SOLVER_QAI_PATH));
    const TAnalysedGame empty = analyser.Run(TMoveList{}, 0);
    EXPECT_EQ(empty.End, TAnalysisEnd::Complete);
    EXPECT_TRUE(empty.Moves.empty());
    EXPECT_TRUE(empty.Graph.empty());
}

TEST(GameAnalysis, ValuesOfOnePosition) {
    const TSlowGame game = RandomGame(8);
    const TReplay replay(game.List);
    const int at = int(game.List.Moves.size()) - 6;  // a position near the end: exact values
    TTestView view(true);
    TGameAnalyser analyser(view);
    ASSERT_TRUE(analyser.LoadModule(SOLVER_QAI_PATH));
    std::vector<TValuesReply> replies;
    analyser.RequestValues(replay.At(at), 0, [&](const TValuesReply& r) { replies.push_back(r); });
    ASSERT_EQ(view.RunPosted(), 1);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].Outcome, TValuesOutcome::Answered);
    const auto expected = slow::MoveValues(game.Before[size_t(at)]);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(replies[0].Values.Legal(k), expected[k].has_value()) << k;
        if (expected[k]) { EXPECT_EQ(replies[0].Values.Value(k), *expected[k]) << k; }
    }
    EXPECT_EQ(analyser.Values(replay.At(at), 0).Values.Values, replies[0].Values.Values);
}

// A position shows the values it was first given, whether it is asked for its values or
// judged in an analysis, waiting or through the event loop; another module starts afresh.
TEST(GameAnalysis, APositionKeepsTheValuesItWasFirstGiven) {
    const TSlowGame game = RandomGame(11);
    const TReplay replay(game.List);
    const int at = 7;
    TTestView view(true);
    TGameAnalyser analyser(view);
    ASSERT_TRUE(analyser.LoadModule(DRIFT_QAI_PATH));
    std::vector<TValuesReply> replies;
    analyser.RequestValues(replay.At(at), 2, [&](const TValuesReply& r) { replies.push_back(r); });
    ASSERT_EQ(view.RunPosted(), 1);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].Outcome, TValuesOutcome::Answered);
    const TMoveValues first = replies[0].Values;
    const int played = game.List.Moves[size_t(at)].Row * 8 + game.List.Moves[size_t(at)].Col;

    const TAnalysedGame waited = analyser.Run(game.List, 2);
    ASSERT_EQ(waited.End, TAnalysisEnd::Complete);
    EXPECT_EQ(waited.Moves[size_t(at)].Value, first.Value(played));
    EXPECT_EQ(waited.Moves[size_t(at)].Best, first.Value(first.BestSquare()));

    std::vector<TAnalysedGame> progress;
    analyser.Start(game.List, 2, [&](const TAnalysedGame& a) { progress.push_back(a); });
    while (progress.empty() || !progress.back().Ended()) ASSERT_GT(view.RunPosted(), 0);
    const TAnalysedGame looped = progress.back();
    ASSERT_EQ(looped.End, TAnalysisEnd::Complete);
    for (size_t i = 0; i < looped.Moves.size(); ++i) {
        EXPECT_EQ(looped.Moves[i].Value, waited.Moves[i].Value) << i;
        EXPECT_EQ(looped.Moves[i].Best, waited.Moves[i].Best) << i;
    }
    EXPECT_EQ(analyser.Values(replay.At(at), 2).Values.Values, first.Values);
    EXPECT_NE(analyser.Values(replay.At(at), 1).Values.Values, first.Values)
        << "another level is asked of the module";

    ASSERT_TRUE(analyser.LoadModule(SOLVER_QAI_PATH));
    EXPECT_NE(analyser.Values(replay.At(at), 2).Values.Values, first.Values)
        << "another module's values are its own";
}

// A move counts as exact only when the values of both the move played and the best move
// are exact; the graph's point after a move is exact when the move's value is.
TEST(GameAnalysis, AMoveIsExactOnlyWhenItsValueAndTheBestAreExact) {
    const TSlowGame game = RandomGame(8);
    TTestView view(false);
    TGameAnalyser analyser(view);
    ASSERT_TRUE(analyser.LoadModule(DRIFT_QAI_PATH));
    const TAnalysedGame a = analyser.Run(game.List, 0);
    ASSERT_EQ(a.End, TAnalysisEnd::Complete);
    const TReplay replay(game.List);
    std::set<std::pair<bool, bool>> seen;
    for (size_t i = 0; i < a.Moves.size(); ++i) {
        const TMoveValues v = analyser.Values(replay.At(int(i)), 0).Values;
        const TAnalysedMove& m = a.Moves[i];
        const bool playedExact = v.Kind(m.Played.Row * 8 + m.Played.Col) == TValueKind::Exact;
        const bool bestExact = v.Kind(v.BestSquare()) == TValueKind::Exact;
        EXPECT_EQ(m.Exact, playedExact && bestExact) << i;
        EXPECT_EQ(a.Graph[i + 1].Exact, playedExact) << i;
        seen.insert({playedExact, bestExact});
    }
    EXPECT_EQ(seen.size(), 4u) << "the game has every mix of exact and estimated values";
}

// ---- master.qai against the slow solver ---------------------------------------------

TEST(MasterAnalysis, ValuesOverTheLast14EmptiesAreThoseOfAnExactSolver) {
    if (!std::filesystem::exists(MASTER_QAI_PATH)) GTEST_SKIP() << "no " << MASTER_QAI_PATH;
    TTestView view(false);
    TGameAnalyser analyser(view);
    ASSERT_TRUE(analyser.LoadModule(MASTER_QAI_PATH));
    ASSERT_TRUE(analyser.CanAnalyse());
    for (unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("game " + std::to_string(seed));
        const TSlowGame game = RandomGame(seed);
        int first = 1;
        while (slow::Empties(game.Before[size_t(first - 1)]) > 14) ++first;
        const TAnalysedGame a = analyser.Run(game.List, 0, {}, first);
        ASSERT_EQ(a.End, TAnalysisEnd::Complete);
        for (const TAnalysedMove& m : a.Moves) {
            SCOPED_TRACE("move " + std::to_string(m.Number));
            const slow::TBoard& before = game.Before[size_t(m.Number - 1)];
            const auto exact = slow::MoveValues(before);
            const int best = BestOf(exact);
            EXPECT_TRUE(m.Exact);
            EXPECT_EQ(m.Value, *exact[size_t(Index(m.Played))]);
            EXPECT_EQ(m.Best, *exact[size_t(best)]);
            EXPECT_EQ(exact[size_t(Index(m.BestMove))], m.Best) << "a best move";
        }
        // Every move of the first of these positions, not only the played and the best.
        const TValuesReply reply = analyser.Values(TReplay(game.List).At(first - 1), 0);
        ASSERT_EQ(reply.Outcome, TValuesOutcome::Answered);
        const auto exact = slow::MoveValues(game.Before[size_t(first - 1)]);
        for (int k = 0; k < 64; ++k) {
            EXPECT_EQ(reply.Values.Legal(k), exact[k].has_value()) << k;
            if (!exact[k]) continue;
            EXPECT_EQ(reply.Values.Kind(k), TValueKind::Exact) << k;
            EXPECT_EQ(reply.Values.Value(k), *exact[k]) << k;
        }
    }
}

// A game that ends before the board is full: the empty squares count for the winner, for
// the slow solver as for master.qai (63 discs to 0 with H8 empty is worth +64).
TEST(MasterAnalysis, AGameEndingEarlyGivesTheEmptySquaresToTheWinner) {
    if (!std::filesystem::exists(MASTER_QAI_PATH)) GTEST_SKIP() << "no " << MASTER_QAI_PATH;
    slow::TBoard b;
    b.fill(1);
    b[60] = b[61] = 2;  // E8, F8: the other side's only discs
    b[62] = b[63] = 0;  // G8 (the one legal move, taking both) and H8 empty
    const auto exact = slow::MoveValues(b);
    ASSERT_TRUE(exact[62].has_value());
    EXPECT_EQ(*exact[62], 64);
    void* lib = dlopen(MASTER_QAI_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto evaluate = reinterpret_cast<TEvaluateMovesProc>(dlsym(lib, "EvaluateMoves"));
    ASSERT_NE(evaluate, nullptr);
    int8_t values[64] = {};
    uint8_t flags[64] = {};
    ASSERT_EQ(evaluate(b.data(), 30, 0, values, flags), 1);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(flags[k] != QUORVEL_AI_NOT_LEGAL, exact[k].has_value()) << k;
        if (exact[k]) { EXPECT_EQ(values[k], *exact[k]) << k; }
    }
    EXPECT_EQ(flags[62], QUORVEL_AI_EXACT);
    dlclose(lib);
}

}  // namespace
