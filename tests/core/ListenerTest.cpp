// The game's listeners may subscribe and leave while a report runs: nobody is skipped or
// called twice, one that left is not called again, one that subscribed is called from the
// next report on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameCtrl.h"

namespace {

struct Reports;

// Notes each call in the shared log; runs its action (once) when called.
struct Listener : IGameListener {
    std::string name;
    Reports* reports = nullptr;
    std::function<void()> action;
    void PositionSet() override;
};

struct Reports {
    TGame game;
    std::vector<std::string> log;
    std::map<std::string, std::unique_ptr<Listener>> listeners;

    Listener& Get(const std::string& name) {
        auto& l = listeners[name];
        if (!l) {
            l = std::make_unique<Listener>();
            l->name = name;
            l->reports = this;
        }
        return *l;
    }
    void Add(const std::string& name) { game.AddListener(&Get(name)); }
    void Remove(const std::string& name) { game.RemoveListener(&Get(name)); }
    // One report (the position set again), nested ones marked in the log.
    void Report() { game.SetPosition(game.Position()); }
    void Nested() {
        log.push_back("(");
        Report();
        log.push_back(")");
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

void Listener::PositionSet() {
    reports->log.push_back(name);
    if (action) std::exchange(action, {})();
}

using Log = std::vector<std::string>;

TEST(GameListeners, ChangesDuringAReport) {
    struct Row {
        const char* what;
        const char* actor;  // the listener that acts in its call of the first report
        std::function<void(Reports&)> action;
        Log first, second;  // the calls of the first report and of the next one
    };
    const Row rows[] = {
        {"one leaves in its own call",
         "B",
         [](Reports& r) { r.Remove("B"); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"one not yet called is removed",
         "A",
         [](Reports& r) { r.Remove("B"); },
         {"A", "C"},
         {"A", "C"}},
        {"one already called is removed",
         "B",
         [](Reports& r) { r.Remove("A"); },
         {"A", "B", "C"},
         {"B", "C"}},
        {"the last leaves, the first stays",
         "C",
         [](Reports& r) { r.Remove("C"); },
         {"A", "B", "C"},
         {"A", "B"}},
        {"all leave",
         "A",
         [](Reports& r) {
             r.Remove("C");
             r.Remove("A");
             r.Remove("B");
         },
         {"A"},
         {}},
        {"one subscribes",
         "B",
         [](Reports& r) { r.Add("D"); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
        {"one leaves and subscribes again",
         "B",
         [](Reports& r) {
             r.Remove("B");
             r.Add("B");
         },
         {"A", "B", "C"},
         {"A", "C", "B"}},
        {"one not yet called leaves and subscribes again",
         "A",
         [](Reports& r) {
             r.Remove("C");
             r.Add("C");
         },
         {"A", "B"},
         {"A", "B", "C"}},
        {"one subscribes and leaves",
         "B",
         [](Reports& r) {
             r.Add("D");
             r.Remove("D");
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"one already subscribed subscribes again",
         "A",
         [](Reports& r) { r.Add("C"); },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"a nested report after a removal",
         "A",
         [](Reports& r) {
             r.Remove("B");
             r.Nested();
         },
         {"A", "(", "A", "C", ")", "C"},
         {"A", "C"}},
        {"a removal in a nested report",
         "A",
         [](Reports& r) {
             r.Get("C").action = [&r] { r.Remove("B"); };
             r.Nested();
         },
         {"A", "(", "A", "B", "C", ")", "C"},
         {"A", "C"}},
        {"a subscriber hears the nested report started after it",
         "A",
         [](Reports& r) {
             r.Add("D");
             r.Nested();
         },
         {"A", "(", "A", "B", "C", "D", ")", "B", "C"},
         {"A", "B", "C", "D"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reports r;
        for (const char* name : {"A", "B", "C"}) r.Add(name);
        r.Get(row.actor).action = [&r, &row] { row.action(r); };
        r.Report();
        EXPECT_EQ(r.Take(), row.first);
        r.Report();
        EXPECT_EQ(r.Take(), row.second);
    }
}

// A listener that leaves while a move is reported is freed at once, as a closing window
// is: the rest of the move's reports go to the others only.
struct LeavingOnMove : IGameListener {
    TGame* game = nullptr;
    std::unique_ptr<LeavingOnMove>* owner = nullptr;
    void MovePlayed(TSquare, TSide, const TFlips&) override {
        game->RemoveListener(this);
        owner->reset();
    }
};

struct Counting : IGameListener {
    int played = 0, turns = 0, done = 0;
    void MovePlayed(TSquare, TSide, const TFlips&) override { ++played; }
    void TurnChanged(TSide) override { ++turns; }
    void MoveDone(TSquare, TSide) override { ++done; }
};

TEST(GameListeners, OneFreedDuringAMoveIsNotCalledAgain) {
    TGame game;
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    game.NewBoard();
    game.SetTurn(kBlack);
    auto leaving = std::make_unique<LeavingOnMove>();
    leaving->game = &game;
    leaving->owner = &leaving;
    Counting before, after;
    game.AddListener(&before);
    game.AddListener(leaving.get());
    game.AddListener(&after);
    const TSquare d3(3, 2);
    ASSERT_TRUE(game.Position().IsLegal(d3, kBlack));
    game.ApplyMove(d3, kBlack);
    EXPECT_EQ(leaving, nullptr);
    for (const Counting* c : {&before, &after}) {
        EXPECT_EQ(c->played, 1);
        EXPECT_EQ(c->turns, 1);
        EXPECT_EQ(c->done, 1);
    }
}

}  // namespace
