#pragma once
// A loaded AI module library and the one thread that calls into it.
//
// Calls into a module run on its own thread, in the order they were queued, one at a
// time, as the SDK header promises. Opening a library that is already open here gives the
// same thread, so the promise holds across holders too: a search that was given up on
// (the player left the game) finishes before anything else is asked of the same module.
// The library stays loaded until its last holder has let go and its last call has
// returned; a call that never returns keeps it loaded for the rest of the run.
#include <chrono>
#include <functional>
#include <memory>

class TModuleThread {
public:
    // Takes over one reference of `handle` (from dlopen). Never null.
    static std::shared_ptr<TModuleThread> Open(void* handle);
    ~TModuleThread();
    TModuleThread(const TModuleThread&) = delete;
    TModuleThread& operator=(const TModuleThread&) = delete;

    // The library's exported symbol, or null.
    void* Symbol(const char* name) const;
    // Runs `job` on the module's thread after the calls queued before it.
    void Queue(std::function<void()> job);

    // Waits until every module thread of the program is idle (a thread whose holders have
    // all let go: ended, its library closed) or `limit` has passed; true when all are.
    // For the end of the program: a module still searching gets a moment to finish before
    // its library goes away with the process. The program's exit waits so by itself, for
    // up to 3 s.
    static bool WaitForAllIdle(std::chrono::milliseconds limit);

    struct TState;

private:
    explicit TModuleThread(std::shared_ptr<TState> state) : state_(std::move(state)) {}
    std::shared_ptr<TState> state_;
};
