#include "ModuleThread.h"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// What the thread and its holders share. The thread keeps it alive until it ends.
struct TModuleThread::TState {
    void* handle = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    int holders = 0;       // TModuleThread objects on this state
    bool busy = false;     // a job runs now
    bool closing = false;  // the thread has left its loop: nothing more runs
    bool ended = false;    // ... and has closed the library
};

namespace {

// Every library with a live thread, by its handle.
std::mutex g_registryMutex;
std::map<void*, std::weak_ptr<TModuleThread::TState>>& Registry() {
    static auto* registry = new std::map<void*, std::weak_ptr<TModuleThread::TState>>;
    return *registry;
}

void Run(std::shared_ptr<TModuleThread::TState> state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return !state->jobs.empty() || state->holders == 0; });
        if (state->jobs.empty()) break;  // no holder left and nothing queued
        std::function<void()> job = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->busy = true;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        state->busy = false;
        state->wake.notify_all();
    }
    state->closing = true;
    lock.unlock();
    // The library goes only after its last call has returned.
    dlclose(state->handle);
    lock.lock();
    state->ended = true;
    state->wake.notify_all();
}

// At the end of the program, the module threads get a moment to finish: a library closed
// by its thread while the process tears itself down would race with the loader's own
// clean-up.
void WaitAtExit() { TModuleThread::WaitForAllIdle(std::chrono::milliseconds(3000)); }

}  // namespace

std::shared_ptr<TModuleThread> TModuleThread::Open(void* handle) {
    const std::lock_guard<std::mutex> registryLock(g_registryMutex);
    auto& entry = Registry()[handle];
    if (auto state = entry.lock()) {
        std::unique_lock<std::mutex> lock(state->mutex);
        if (!state->closing) {
            ++state->holders;
            lock.unlock();
            // The running thread holds its own reference of the library.
            dlclose(handle);
            return std::shared_ptr<TModuleThread>(new TModuleThread(state));
        }
    }
    static const bool registered = std::atexit(WaitAtExit) == 0;
    (void)registered;
    auto state = std::make_shared<TState>();
    state->handle = handle;
    state->holders = 1;
    entry = state;
    std::thread(Run, state).detach();
    return std::shared_ptr<TModuleThread>(new TModuleThread(state));
}

TModuleThread::~TModuleThread() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    --state_->holders;
    state_->wake.notify_all();
}

void* TModuleThread::Symbol(const char* name) const { return dlsym(state_->handle, name); }

void TModuleThread::Queue(std::function<void()> job) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
    state_->wake.notify_all();
}

bool TModuleThread::WaitForAllIdle(std::chrono::milliseconds limit) {
    std::vector<std::shared_ptr<TState>> states;
    {
        const std::lock_guard<std::mutex> registryLock(g_registryMutex);
        for (auto& [handle, weak] : Registry())
            if (auto state = weak.lock()) states.push_back(std::move(state));
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (auto& state : states) {
        std::unique_lock<std::mutex> lock(state->mutex);
        // A thread without holders is done only when it has closed its library.
        const bool idle = state->wake.wait_until(lock, deadline, [&] {
            return state->ended || (state->holders > 0 && !state->busy && state->jobs.empty());
        });
        if (!idle) return false;
    }
    return true;
}
