// The module threads on their own: the order of calls, and a module put out of service by
// a call that faults or overruns its limit. The bodies here stand in for calls into the
// module; the library is a copy of a test module, so each test has a module of its own.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ModuleCopy.h"
#include "ModuleThread.h"

namespace {

using namespace std::chrono_literals;

// The statuses handed back, in the order they came, and a wait for a number of them.
class TStatuses {
public:
    std::function<void(TCallStatus)> Record(int tag) {
        return [this, tag](TCallStatus status) {
            const std::lock_guard<std::mutex> lock(mutex_);
            got_.push_back({tag, status});
            arrived_.notify_all();
        };
    }
    std::vector<std::pair<int, TCallStatus>> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, 10s, [&] { return got_.size() >= count; });
        return got_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::pair<int, TCallStatus>> got_;
};

// A gate a body waits at until the test opens it.
class TGate {
public:
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        open_.wait(lock, [&] { return opened_; });
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(mutex_);
        opened_ = true;
        open_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool opened_ = false;
};

std::shared_ptr<TModuleThread> OpenCopy(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return TModuleThread::Open(handle);
}

// A deliberate fault, left uninstrumented as a module's own code is: ThreadSanitizer
// would otherwise record the write that never happens, and two threads "racing" on it,
// and UBSan would stop the program at the write the test catches.
__attribute__((no_sanitize("thread", "undefined"))) void NullWrite() {
    *static_cast<volatile int*>(nullptr) = 1;
}

TEST(ModuleThreadTest, CallsFromSeveralThreadsAndHoldersRunOneAtATimeInTheirOrder) {
    const std::string path = FreshCopy("good.qai");
    auto first = OpenCopy(path), second = OpenCopy(path);
    std::atomic<int> inside{0}, most{0};
    std::mutex orderMutex;
    std::vector<int> order;  // tag of each body as it ran
    TStatuses statuses;
    auto queue = [&](TModuleThread& module, int from) {
        for (int i = 0; i < 50; ++i) {
            const int tag = from * 100 + i;
            module.Call(
                [&, tag] {
                    const int now = ++inside;
                    if (now > most) most = now;
                    {
                        const std::lock_guard<std::mutex> lock(orderMutex);
                        order.push_back(tag);
                    }
                    --inside;
                },
                1s, statuses.Record(tag));
        }
    };
    std::thread a(queue, std::ref(*first), 1), b(queue, std::ref(*second), 2);
    a.join();
    b.join();
    const auto got = statuses.WaitFor(100);
    ASSERT_EQ(got.size(), 100u);
    for (const auto& [tag, status] : got) EXPECT_EQ(status, TCallStatus::Done) << tag;
    EXPECT_EQ(most, 1);
    // Each thread's calls in the order it queued them.
    int last1 = -1, last2 = -1;
    for (int tag : order) {
        int& last = tag < 200 ? last1 : last2;
        EXPECT_GT(tag, last);
        last = tag;
    }
    EXPECT_EQ(first->Health(), TModuleHealth::Sound);
}

TEST(ModuleThreadTest, CallGivenUpByItsLastHolderStillRunsToItsEnd) {
    const std::string path = FreshCopy("good.qai");
    auto module = OpenCopy(path);
    TStatuses statuses;
    TGate gate;
    module->Call([&] { gate.Wait(); }, 5s, statuses.Record(1));
    module->Call([] {}, 5s, statuses.Record(2));
    module.reset();
    gate.Open();
    const auto got = statuses.WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(1, TCallStatus::Done));
    EXPECT_EQ(got[1], std::make_pair(2, TCallStatus::Done));
    EXPECT_TRUE(TModuleThread::WaitForAllIdle(5s));
}

struct TFailCase {
    const char* what;
    void (*body)();
};

void PrintTo(const TFailCase& c, std::ostream* os) { *os << c.what; }

class ModuleThreadFaultTest : public ::testing::TestWithParam<TFailCase> {};

TEST_P(ModuleThreadFaultTest, FaultPutsTheModuleOutOfServiceForGood) {
    const std::string path = FreshCopy("good.qai");
    auto module = OpenCopy(path);
    TStatuses statuses;
    TGate gate;
    std::atomic<int> ran{0};
    // The failing call waits until the ones behind it are queued.
    module->Call(
        [&] {
            gate.Wait();
            GetParam().body();
        },
        5s, statuses.Record(1));
    module->Call([&] { ++ran; }, 5s, statuses.Record(2));
    module->Call([&] { ++ran; }, 5s, statuses.Record(3));
    gate.Open();
    auto got = statuses.WaitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(1, TCallStatus::Faulted));
    EXPECT_EQ(got[1], std::make_pair(2, TCallStatus::Refused));
    EXPECT_EQ(got[2], std::make_pair(3, TCallStatus::Refused));
    EXPECT_EQ(module->Health(), TModuleHealth::Faulted);

    // A later call is refused at once, on the caller's thread.
    module->Call([&] { ++ran; }, 5s, statuses.Record(4));
    got = statuses.WaitFor(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3], std::make_pair(4, TCallStatus::Refused));

    // Let go and opened again: still the same module, still out of service.
    module.reset();
    auto again = OpenCopy(path);
    EXPECT_EQ(again->Health(), TModuleHealth::Faulted);
    EXPECT_NE(again->Symbol("MakeMove"), nullptr) << "its library stays loaded";
    again->Call([&] { ++ran; }, 5s, statuses.Record(5));
    EXPECT_EQ(statuses.WaitFor(5).size(), 5u);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(TModuleThread::WaitForAllIdle(5s));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ModuleThreadFaultTest,
    ::testing::Values(TFailCase{"crash", NullWrite},
                      TFailCase{"throw", [] { throw std::runtime_error("module failure"); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ModuleThreadTest, CallThatOverrunsItsLimitPutsTheModuleOutOfServiceForGood) {
    const std::string path = FreshCopy("good.qai");
    auto module = OpenCopy(path);
    TStatuses statuses;
    TGate gate;
    std::atomic<bool> returned{false};
    std::atomic<int> ran{0};
    module->Call(
        [&] {
            gate.Wait();
            returned = true;
        },
        20ms, statuses.Record(1));
    module->Call([&] { ++ran; }, 5s, statuses.Record(2));
    auto got = statuses.WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(1, TCallStatus::TimedOut));
    EXPECT_EQ(got[1], std::make_pair(2, TCallStatus::Refused));
    EXPECT_EQ(module->Health(), TModuleHealth::TimedOut);
    // Stuck in the module: the program's exit must not wait for it.
    EXPECT_FALSE(TModuleThread::WaitForAllIdle(5s));

    // When the call comes back at last, nothing is reported twice and nothing runs.
    gate.Open();
    while (!returned) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(TModuleThread::WaitForAllIdle(5s));
    module->Call([&] { ++ran; }, 5s, statuses.Record(3));
    got = statuses.WaitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], std::make_pair(3, TCallStatus::Refused));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(module->Health(), TModuleHealth::TimedOut);
}

}  // namespace
