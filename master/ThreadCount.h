#pragma once
// How many threads the module searches on: by default one fewer than the processors this
// process may run on (one processor's worth is left to the game's window, so that it
// paints smoothly while the module thinks), at least one. The environment variable
// QUORVEL_MASTER_THREADS (a whole number, 1 to kMaxThreads) sets it instead: lower, to
// leave more to other programs, or 1 for a search that is the same on every run.
#include "Isa.h"

namespace master::inline MASTER_ISA {

inline constexpr int kMaxThreads = 64;
inline constexpr const char* kThreadsVariable = "QUORVEL_MASTER_THREADS";

// `setting` is the variable's value (nullptr when it is not set); anything but a whole
// number in range leaves the default.
int SearchThreadCount(const char* setting, int processors);
// From this process's environment and the processors it may run on.
int SearchThreadCount();

}  // namespace master::inline MASTER_ISA
