#pragma once
// Runs a call into foreign code (an AI module) so that a processor fault or a C++
// exception inside it comes back as a result instead of ending the program.
//
// SIGSEGV, SIGBUS, SIGFPE and SIGILL are caught only while a guarded call runs, on an
// alternate signal stack of the calling thread (so a stack overflow is caught too); the
// previous handlers are restored when the last thread leaves its guarded call, the
// thread's previous alternate stack and signal mask when it leaves its own. Threads may
// make guarded calls at the same time. Code that faults is left where it stopped: its own
// clean-up does not run.

enum class TCallOutcome { Ok, Fault, Exception };

// Calls fn(context) under the guard. Not for use from a signal handler.
TCallOutcome GuardedCall(void (*fn)(void* context), void* context);
