#include "ModuleThread.h"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "FaultGuard.h"

namespace {

struct TJob {
    std::function<void()> body;
    std::chrono::milliseconds limit{};
    std::function<void(TCallStatus)> done;
};

}  // namespace

// What the module's two threads (the caller and the watch) and its holders share. The
// registry keeps it for the rest of the run.
struct TModuleThread::TState {
    void* handle = nullptr;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<TJob> jobs;
    int holders = 0;  // TModuleThread objects on this state
    TModuleHealth health = TModuleHealth::Sound;
    // The call under way: its number, when its limit passes, and its `done` until the
    // caller thread or the watch reports it (whoever comes first takes it).
    bool busy = false;
    uint64_t serial = 0;
    std::chrono::steady_clock::time_point deadline;
    std::function<void(TCallStatus)> runningDone;
    bool closing = false;  // the caller thread has left its loop: nothing more runs
    bool ended = false;    // ... and has closed the library (a sound one) or left it open
};

namespace {

using TState = TModuleThread::TState;

// Every module opened in this run, by its library's handle. A sound module whose thread
// has ended is replaced when its file is opened again; one out of service stays for good.
std::mutex g_registryMutex;
std::map<void*, std::shared_ptr<TState>>& Registry() {
    static auto* registry = new std::map<void*, std::shared_ptr<TState>>;
    return *registry;
}

void RunBody(void* context) { (*static_cast<std::function<void()>*>(context))(); }

void Refuse(std::deque<TJob>& jobs) {
    for (TJob& job : jobs) job.done(TCallStatus::Refused);
    jobs.clear();
}

// The module's thread: runs the queued calls one at a time until the module is out of
// service, or no holder is left and nothing is queued.
void Run(std::shared_ptr<TState> state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] {
            return !state->jobs.empty() || state->holders == 0 ||
                   state->health != TModuleHealth::Sound;
        });
        if (state->health != TModuleHealth::Sound || state->jobs.empty()) break;
        TJob job = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->busy = true;
        ++state->serial;
        state->deadline = std::chrono::steady_clock::now() + job.limit;
        state->runningDone = std::move(job.done);
        state->wake.notify_all();
        lock.unlock();
        const TCallOutcome outcome = GuardedCall(RunBody, &job.body);
        lock.lock();
        state->busy = false;
        // A call that overran keeps the module's verdict, whatever it did afterwards.
        if (outcome != TCallOutcome::Ok && state->health == TModuleHealth::Sound)
            state->health = TModuleHealth::Faulted;
        std::function<void(TCallStatus)> done = std::move(state->runningDone);
        state->runningDone = nullptr;
        state->wake.notify_all();
        // The report and the job's captures go without the lock: they may hold a
        // TModuleThread of this module.
        lock.unlock();
        if (done) done(outcome == TCallOutcome::Ok ? TCallStatus::Done : TCallStatus::Faulted);
        done = nullptr;
        job = TJob{};
        lock.lock();
    }
    state->closing = true;
    std::deque<TJob> refused = std::move(state->jobs);
    state->jobs.clear();
    const bool sound = state->health == TModuleHealth::Sound;
    state->wake.notify_all();
    lock.unlock();
    Refuse(refused);
    // A sound library goes after its last call has returned. One out of service stays:
    // its clean-up could meet the locks the failed call left behind.
    if (sound) dlclose(state->handle);
    lock.lock();
    state->ended = true;
    state->wake.notify_all();
}

// The watch beside it: puts the module out of service when a call overruns its limit,
// reports that call and refuses the ones waiting behind it.
void Watch(std::shared_ptr<TState> state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->closing && state->health == TModuleHealth::Sound) {
        if (!state->busy) {
            state->wake.wait(lock, [&] { return state->busy || state->closing; });
            continue;
        }
        const uint64_t serial = state->serial;
        const auto deadline = state->deadline;
        const bool over = !state->wake.wait_until(lock, deadline, [&] {
            return !state->busy || state->serial != serial || state->closing;
        });
        if (!over) continue;
        state->health = TModuleHealth::TimedOut;
        std::function<void(TCallStatus)> done = std::move(state->runningDone);
        state->runningDone = nullptr;
        std::deque<TJob> refused = std::move(state->jobs);
        state->jobs.clear();
        state->wake.notify_all();
        lock.unlock();
        if (done) done(TCallStatus::TimedOut);
        Refuse(refused);
        return;
    }
}

// At the end of the program, the module threads get a moment to finish: a library closed
// by its thread while the process tears itself down would race with the loader's own
// clean-up.
void WaitAtExit() { TModuleThread::WaitForAllIdle(std::chrono::milliseconds(3000)); }

}  // namespace

std::shared_ptr<TModuleThread> TModuleThread::Open(void* handle) {
    const std::lock_guard<std::mutex> registryLock(g_registryMutex);
    std::shared_ptr<TState>& entry = Registry()[handle];
    if (entry) {
        std::unique_lock<std::mutex> lock(entry->mutex);
        // The same module while its thread runs, and for good once it is out of service.
        if (!entry->closing || entry->health != TModuleHealth::Sound) {
            ++entry->holders;
            lock.unlock();
            // The module keeps its own reference of the library.
            dlclose(handle);
            return std::shared_ptr<TModuleThread>(new TModuleThread(entry));
        }
    }
    static const bool registered = std::atexit(WaitAtExit) == 0;
    (void)registered;
    auto state = std::make_shared<TState>();
    state->handle = handle;
    state->holders = 1;
    entry = state;
    std::thread(Run, state).detach();
    std::thread(Watch, state).detach();
    return std::shared_ptr<TModuleThread>(new TModuleThread(state));
}

TModuleThread::~TModuleThread() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    --state_->holders;
    state_->wake.notify_all();
}

void* TModuleThread::Symbol(const char* name) const { return dlsym(state_->handle, name); }

void TModuleThread::Call(std::function<void()> body, std::chrono::milliseconds limit,
                         std::function<void(TCallStatus)> done) {
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->health == TModuleHealth::Sound) {
            state_->jobs.push_back(TJob{std::move(body), limit, std::move(done)});
            state_->wake.notify_all();
            return;
        }
    }
    done(TCallStatus::Refused);
}

TModuleHealth TModuleThread::Health() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->health;
}

bool TModuleThread::WaitForAllIdle(std::chrono::milliseconds limit) {
    std::vector<std::shared_ptr<TState>> states;
    {
        const std::lock_guard<std::mutex> registryLock(g_registryMutex);
        for (auto& [handle, state] : Registry()) states.push_back(state);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (auto& state : states) {
        std::unique_lock<std::mutex> lock(state->mutex);
        // Stuck in a call that overran: it may never come back.
        if (state->health == TModuleHealth::TimedOut && state->busy) return false;
        // A thread without holders is done only when it has left its loop.
        const bool idle = state->wake.wait_until(lock, deadline, [&] {
            return state->ended || (state->holders > 0 && !state->busy && state->jobs.empty());
        });
        if (!idle) return false;
    }
    return true;
}
