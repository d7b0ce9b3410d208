#pragma once
// A loaded AI module library and the one thread that calls into it.
//
// Calls into a module run on its own thread, in the order they were queued, one at a
// time, as the SDK header promises. Opening a library that is already open here gives the
// same thread, so the promise holds across holders too: a search that was given up on
// (the player left the game) finishes before anything else is asked of the same module.
//
// Every call runs under the fault guard and within a time limit. A module whose call
// crashed, threw or overran its limit is out of service for the rest of the run: a fault
// leaves it where it stopped (a lock it held stays locked), and a call that overran may
// never return. Nothing is called in it again, whoever asks and for whatever (a move, a
// description, a hint): the calls waiting behind the failed one and every later call are
// refused at once. Its library is never closed, so opening the same file again finds the
// same module, still out of service; after a restart it is loaded afresh.
//
// A sound module's library stays loaded until its last holder has let go and its last
// call has returned.
#include <chrono>
#include <functional>
#include <memory>

// How a module stands in this run.
enum class TModuleHealth {
    Sound,     // in service
    Faulted,   // a call crashed or threw
    TimedOut,  // a call did not return within its limit
};

// What became of one call.
enum class TCallStatus {
    Done,      // returned in time
    Faulted,   // crashed or threw: the module is out of service now
    TimedOut,  // overran its limit: the module is out of service now
    Refused,   // not run: the module was out of service already (Health() says why)
};

class TModuleThread {
public:
    // Takes over one reference of `handle` (from dlopen). Never null.
    static std::shared_ptr<TModuleThread> Open(void* handle);
    ~TModuleThread();
    TModuleThread(const TModuleThread&) = delete;
    TModuleThread& operator=(const TModuleThread&) = delete;

    // The library's exported symbol, or null. Looking a symbol up runs no module code.
    void* Symbol(const char* name) const;

    // Runs `body` on the module's thread after the calls queued before it, under the fault
    // guard, and hands what became of it to `done`: exactly once, from any thread (the
    // module's; the caller's, at once, when the module is out of service; or the one that
    // saw the limit pass), never with a lock of this class held. `limit` counts from the
    // moment the body starts. The body must keep nothing with a destructor in its own
    // frame: a fault leaves it by a long jump.
    void Call(std::function<void()> body, std::chrono::milliseconds limit,
              std::function<void(TCallStatus)> done);

    TModuleHealth Health() const;

    // Waits until every module thread of the program is idle (a sound thread whose
    // holders have all let go: ended, its library closed) or `limit` has passed; true
    // when all are. A module stuck in a call that overran its limit is never idle: false
    // at once. For the end of the program: a module still searching gets a moment to
    // finish before its library goes away with the process. The program's exit waits so
    // by itself, for up to 3 s.
    static bool WaitForAllIdle(std::chrono::milliseconds limit);

    struct TState;

private:
    explicit TModuleThread(std::shared_ptr<TState> state) : state_(std::move(state)) {}
    std::shared_ptr<TState> state_;
};
