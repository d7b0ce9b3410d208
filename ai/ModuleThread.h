#pragma once
// A loaded AI module: its host process (quorvel-aihost, ModuleHostProtocol.h), where the
// module runs in a sandbox (ai/host/ModuleSandbox.h), and the one thread of the game that
// talks to it.
//
// Calls into a module run in its host, in the order they were queued, one at a time, as
// the SDK header promises. Opening a module file that is already open here gives the same
// host, so the promise holds across holders too: a search that was given up on (the player
// left the game) finishes before anything else is asked of the same module.
//
// Every call has a time limit. A module whose call crashed, threw, broke the sandbox's
// rules, ran out of its memory or processor time, or overran its limit is out of service
// for the rest of the run: its host has ended (one that overran is killed), and nothing is
// asked of that module again, whoever asks and for whatever (a move, a description, a
// hint): the calls waiting behind the failed one and every later call are refused at once.
// Opening the same file again finds the same module, still out of service; after a restart
// it is loaded afresh.
//
// A sound module's host ends when its last holder has let go and its last call has
// returned.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ModuleHostProtocol.h"
#include "MoveValues.h"

// How a module stands in this run.
enum class TModuleHealth {
    Sound,      // in service
    Faulted,    // a call crashed or threw, or its host broke the protocol
    TimedOut,   // a call did not return within its limit
    Forbidden,  // it did what the sandbox forbids (a socket, a program, a file written ...)
    Exhausted,  // it ran out of the memory or processor time a module may use
};

// What became of one call.
enum class TCallStatus {
    Done,      // returned in time
    Faulted,   // failed: the module is out of service now (Health() says why)
    TimedOut,  // overran its limit: the module is out of service now
    Refused,   // not run: the module was out of service already (Health() says why)
};

// How loading a module ended.
enum class TModuleLoad {
    Loaded,       // its host runs it
    NotALibrary,  // no such file, or no shared library the loader can load
    NoHost,       // its host could not be started
};

// One call into a module: which, and the position as QuorvelAI.h hands it over.
struct TModuleRequest {
    THostCall Call = THostCall::MakeMove;
    uint8_t Turn = 0;
    uint8_t Level = 0;
    TModuleBoard Board{};
};

// What a call gave back, as the module left it (read only from a call that is Done).
struct TModuleAnswer {
    uint8_t Result = 0;    // MakeMove's square, EvaluateMoves' result
    TMoveValues Values;    // EvaluateMoves
    TAIModuleInfo Info{};  // GetModuleInfo
};

class TModuleThread {
public:
    // The module of file `path` (absolute, as the file system spells it), loaded in a host
    // of its own, or the one already open here. Loading waits for the host's first word
    // within `limit`; a host that does not give it is killed and the module is out of
    // service (TimedOut). Never null.
    static std::shared_ptr<TModuleThread> Open(const std::string& path,
                                               std::chrono::milliseconds limit);
    ~TModuleThread();
    TModuleThread(const TModuleThread&) = delete;
    TModuleThread& operator=(const TModuleThread&) = delete;

    TModuleLoad Load() const;
    // Whether the module exports the function (THostExport); false unless Loaded.
    bool Exports(THostExport function) const;
    // How far the sandbox reaches (meaningful when Loaded).
    THostProtection Protection() const;
    // The host's process, 0 when none runs.
    pid_t HostProcess() const;

    // Asks the module `request` after the calls queued before it and hands what became of
    // it to `done`: exactly once, from the module's thread (or the caller's, at once, when
    // the module is out of service), never with a lock of this class held. `limit` counts
    // from the moment the request is sent.
    void Call(const TModuleRequest& request, std::chrono::milliseconds limit,
              std::function<void(TCallStatus, const TModuleAnswer&)> done);

    TModuleHealth Health() const;

    // Waits until every module of the program is idle (a sound module whose holders have
    // all let go: its host ended) or `limit` has passed; true when all are. For the end of
    // the program: a module still searching gets a moment to finish.
    static bool WaitForAllIdle(std::chrono::milliseconds limit);

    // Where module hosts write their output (a module's own prints): the program's
    // standard error unless set. For hosts started afterwards.
    static void SetHostOutput(int fd);

    struct TState;

private:
    explicit TModuleThread(std::shared_ptr<TState> state) : state_(std::move(state)) {}
    std::shared_ptr<TState> state_;
};
