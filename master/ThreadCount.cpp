/*
 * Turns the environment's setting and the usable processors into a thread count: one overload
 * gathers both, the other decides from its arguments alone.
 */
#include "ThreadCount.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace master::inline MASTER_ISA {

int SearchThreadCount(const char* setting, int processors) {
    if (setting && *setting) {
        char* end = nullptr;
        const long n = std::strtol(setting, &end, 10);
        // For "8x" strtol stops at the x, so the default applies.
        if (*end == '\0' && n >= 1 && n <= kMaxThreads) return int(n);
    }
    // An unknown hardware_concurrency of 0 gives -1 here, raised to 1.
    return std::clamp(processors - 1, 1, kMaxThreads);
}

int SearchThreadCount() {
    int processors = int(std::thread::hardware_concurrency());
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
    return SearchThreadCount(std::getenv(kThreadsVariable), processors);
}

}  // namespace master::inline MASTER_ISA
