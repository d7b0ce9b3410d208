#include "FaultGuard.h"

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

#include <cstddef>
#include <mutex>
#include <vector>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The jump target of the innermost guarded call of this thread; null outside a call.
thread_local sigjmp_buf* t_jump = nullptr;
// Handlers in force before the guard was installed (read by the handler). The handlers
// are process-wide: they go in when the first thread enters a guarded call and come out
// when the last one leaves.
struct sigaction g_previous[kSignalCount];
std::mutex g_installMutex;
int g_guardedThreads = 0;

int SignalSlot(int sig) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig) return i;
    return -1;
}

void FaultHandler(int sig, siginfo_t*, void*) {
    if (t_jump != nullptr) siglongjmp(*t_jump, sig);
    // A fault of another thread while the guard is installed: give the signal back to
    // the handler that had it. Returning re-runs the faulting instruction, which then
    // reaches that handler.
    const int slot = SignalSlot(sig);
    if (slot >= 0) sigaction(sig, &g_previous[slot], nullptr);
}

// Room for the handler while the normal stack is exhausted; one per thread, since each
// thread runs its handler on its own alternate stack.
std::vector<char>& AltStackMemory() {
    thread_local std::vector<char> memory(64 * 1024);
    return memory;
}

// Installs the handlers and this thread's alternate stack; the destructor puts
// everything back.
class TSignalScope {
public:
    TSignalScope() {
        pthread_sigmask(SIG_SETMASK, nullptr, &mask_);

        stack_t alt{};
        alt.ss_sp = AltStackMemory().data();
        alt.ss_size = AltStackMemory().size();
        alt.ss_flags = 0;
        altInstalled_ = sigaltstack(&alt, &previousAlt_) == 0;

        {
            const std::lock_guard<std::mutex> lock(g_installMutex);
            if (g_guardedThreads++ == 0) {
                struct sigaction sa {};
                sa.sa_sigaction = FaultHandler;
                sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
                sigemptyset(&sa.sa_mask);
                for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &g_previous[i]);
            }
        }

        // A fault with its signal blocked would end the process without a handler.
        sigset_t faults;
        sigemptyset(&faults);
        for (int sig : kSignals) sigaddset(&faults, sig);
        pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
    }
    ~TSignalScope() {
        {
            const std::lock_guard<std::mutex> lock(g_installMutex);
            if (--g_guardedThreads == 0)
                for (int i = 0; i < kSignalCount; ++i)
                    sigaction(kSignals[i], &g_previous[i], nullptr);
        }
        if (altInstalled_) {
            // The previous stack may have been "disabled"; sigaltstack accepts that back.
            sigaltstack(&previousAlt_, nullptr);
        }
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    }
    TSignalScope(const TSignalScope&) = delete;
    TSignalScope& operator=(const TSignalScope&) = delete;

private:
    sigset_t mask_{};
    stack_t previousAlt_{};
    bool altInstalled_ = false;
};

// Kept apart so that nothing with a destructor lives between sigsetjmp and the call.
TCallOutcome CallWithJump(void (*fn)(void*), void* context) {
    sigjmp_buf jump;
    sigjmp_buf* volatile outer = t_jump;
    if (sigsetjmp(jump, 1) != 0) {
        t_jump = outer;
        return TCallOutcome::Fault;
    }
    t_jump = &jump;
    try {
        fn(context);
    } catch (...) {
        t_jump = outer;
        return TCallOutcome::Exception;
    }
    t_jump = outer;
    return TCallOutcome::Ok;
}

}  // namespace

TCallOutcome GuardedCall(void (*fn)(void* context), void* context) {
    // A call nested inside a guarded call keeps the outer guard's handlers.
    if (t_jump != nullptr) return CallWithJump(fn, context);
    TSignalScope scope;
    return CallWithJump(fn, context);
}
