// The module hosts on their own: the order of calls, and a module put out of service by a
// call that crashes, throws or overruns its limit. The modules are copies of the test
// modules, so each test has a module of its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "ModuleCopy.h"
#include "ModuleThread.h"
#include "TestModuleHandle.h"

namespace {

using namespace std::chrono_literals;

// The statuses handed back, in the order they came, and a wait for a number of them.
class TStatuses {
public:
    std::function<void(TCallStatus, const TModuleAnswer&)> Record(int tag) {
        return [this, tag](TCallStatus status, const TModuleAnswer&) {
            const std::lock_guard<std::mutex> lock(mutex_);
            got_.push_back({tag, status});
            arrived_.notify_all();
        };
    }
    std::vector<std::pair<int, TCallStatus>> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, 20s, [&] { return got_.size() >= count; });
        return got_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::pair<int, TCallStatus>> got_;
};

std::shared_ptr<TModuleThread> OpenCopy(const std::string& path) {
    auto module = TModuleThread::Open(path, 10s);
    EXPECT_EQ(module->Load(), TModuleLoad::Loaded);
    EXPECT_TRUE(module->Exports(kExportsMakeMove));
    return module;
}

// A MakeMove in the start position at `level`, tagged by its turn.
TModuleRequest Move(uint8_t level, uint8_t turn = 1) {
    TModuleRequest request;
    request.Turn = turn;
    request.Level = level;
    request.Board[27] = request.Board[36] = 2;
    request.Board[28] = request.Board[35] = 1;
    return request;
}

TEST(ModuleThreadTest, CallsFromSeveralThreadsAndHoldersRunOneAtATimeInTheirOrder) {
    const std::string path = FreshCopy("good.qai");
    TTestModuleHandle probe(path);
    auto first = OpenCopy(path), second = OpenCopy(path);
    EXPECT_EQ(first->HostProcess(), second->HostProcess()) << "one host for one module";
    TStatuses statuses;
    auto queue = [&](TModuleThread& module, int from) {
        for (int i = 0; i < 50; ++i) {
            const int tag = from * 100 + i;
            module.Call(Move(1, uint8_t(i)), 5s, statuses.Record(tag));
        }
    };
    std::thread a(queue, std::ref(*first), 1), b(queue, std::ref(*second), 2);
    a.join();
    b.join();
    const auto got = statuses.WaitFor(100);
    ASSERT_EQ(got.size(), 100u);
    // Each thread's calls in the order it queued them.
    int last1 = -1, last2 = -1;
    for (const auto& [tag, status] : got) {
        EXPECT_EQ(status, TCallStatus::Done) << tag;
        int& last = tag < 200 ? last1 : last2;
        EXPECT_GT(tag, last);
        last = tag;
    }
    EXPECT_EQ(probe.Reported().mostAtOnce, 1);
    EXPECT_EQ(probe.Calls(), 100);
    EXPECT_EQ(first->Health(), TModuleHealth::Sound);
}

TEST(ModuleThreadTest, CallGivenUpByItsLastHolderStillRunsToItsEndAndItsHostEnds) {
    const std::string path = FreshCopy("good.qai");
    TTestModuleHandle probe(path);
    probe.CloseGate();  // the module answers when the test lets it
    auto module = OpenCopy(path);
    const pid_t host = module->HostProcess();
    ASSERT_GT(host, 0);
    TStatuses statuses;
    module->Call(Move(0), 5s, statuses.Record(1));
    module->Call(Move(0), 5s, statuses.Record(2));
    // Neither call can have ended when the last holder lets the module go; then both
    // answers are let through.
    module.reset();
    probe.LetThrough();
    probe.LetThrough();
    const auto got = statuses.WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(1, TCallStatus::Done));
    EXPECT_EQ(got[1], std::make_pair(2, TCallStatus::Done));
    EXPECT_TRUE(TModuleThread::WaitForAllIdle(5s));
    EXPECT_NE(kill(host, 0), 0) << "the host has ended";
    EXPECT_EQ(probe.Calls(), 2);
}

struct TFailCase {
    const char* what;
    const char* file;
};

void PrintTo(const TFailCase& c, std::ostream* os) { *os << c.what; }

class ModuleThreadFaultTest : public ::testing::TestWithParam<TFailCase> {};

TEST_P(ModuleThreadFaultTest, FaultPutsTheModuleOutOfServiceForGood) {
    const std::string path = FreshCopy(GetParam().file);
    TTestModuleHandle probe(path);
    probe.CloseGate();  // the calls behind the failing one are queued before it fails
    auto module = OpenCopy(path);
    TStatuses statuses;
    module->Call(Move(2), 5s, statuses.Record(1));  // the test modules fail at level 2
    module->Call(Move(0), 5s, statuses.Record(2));
    module->Call(Move(0), 5s, statuses.Record(3));
    probe.LetThrough();
    auto got = statuses.WaitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(1, TCallStatus::Faulted));
    EXPECT_EQ(got[1], std::make_pair(2, TCallStatus::Refused));
    EXPECT_EQ(got[2], std::make_pair(3, TCallStatus::Refused));
    EXPECT_EQ(module->Health(), TModuleHealth::Faulted);
    EXPECT_EQ(module->HostProcess(), 0);

    // A later call is refused at once, on the caller's thread.
    module->Call(Move(0), 5s, statuses.Record(4));
    got = statuses.WaitFor(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3], std::make_pair(4, TCallStatus::Refused));

    // Let go and opened again: still the same module, still out of service.
    module.reset();
    auto again = TModuleThread::Open(path, 10s);
    EXPECT_EQ(again->Health(), TModuleHealth::Faulted);
    EXPECT_TRUE(again->Exports(kExportsMakeMove)) << "what it exports is still known";
    again->Call(Move(0), 5s, statuses.Record(5));
    EXPECT_EQ(statuses.WaitFor(5).size(), 5u);
    EXPECT_EQ(probe.Calls(), 1) << "only the failing call ran";
    EXPECT_TRUE(TModuleThread::WaitForAllIdle(5s));
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleThreadFaultTest,
                         ::testing::Values(TFailCase{"crash", "segv.qai"},
                                           TFailCase{"throw", "throw.qai"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ModuleThreadTest, CallThatOverrunsItsLimitKillsTheHostAndPutsTheModuleOutOfService) {
    const std::string path = FreshCopy("good.qai");
    TTestModuleHandle probe(path);
    probe.CloseGate();  // never let through: the call hangs
    auto module = OpenCopy(path);
    const pid_t host = module->HostProcess();
    TStatuses statuses;
    module->Call(Move(0), 100ms, statuses.Record(1));
    module->Call(Move(0), 5s, statuses.Record(2));
    auto got = statuses.WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(1, TCallStatus::TimedOut));
    EXPECT_EQ(got[1], std::make_pair(2, TCallStatus::Refused));
    EXPECT_EQ(module->Health(), TModuleHealth::TimedOut);
    // Killed, not left behind: the program's exit need not wait for it.
    EXPECT_NE(kill(host, 0), 0);
    EXPECT_TRUE(TModuleThread::WaitForAllIdle(5s));
    module->Call(Move(0), 5s, statuses.Record(3));
    got = statuses.WaitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], std::make_pair(3, TCallStatus::Refused));
    EXPECT_EQ(probe.Calls(), 0) << "the first call never ended";
}

TEST(ModuleThreadTest, FileThatIsNoLibraryEndsItsHostAndIsTriedAgainLater) {
    auto module = TModuleThread::Open(kModules + "notalib.qai", 10s);
    EXPECT_EQ(module->Load(), TModuleLoad::NotALibrary);
    EXPECT_EQ(module->Health(), TModuleHealth::Sound);
    EXPECT_EQ(module->HostProcess(), 0);
    EXPECT_FALSE(module->Exports(kExportsMakeMove));
    TStatuses statuses;
    module->Call(Move(0), 5s, statuses.Record(1));
    EXPECT_EQ(statuses.WaitFor(1).at(0), std::make_pair(1, TCallStatus::Refused));
}

}  // namespace
