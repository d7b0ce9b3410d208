#pragma once
// Runs a call into foreign code (an AI module) so that a processor fault or a C++
// exception inside it comes back as a result instead of ending the program.
//
// SIGSEGV, SIGBUS, SIGFPE and SIGILL are caught only while the call runs, on an
// alternate signal stack (so a stack overflow is caught too); the previous handlers,
// the previous alternate stack and the signal mask are restored afterwards. Code that
// faults is left where it stopped: its own clean-up does not run.

enum class TCallOutcome { Ok, Fault, Exception };

// Calls fn(context) under the guard. Not for use from a signal handler.
TCallOutcome GuardedCall(void (*fn)(void* context), void* context);
