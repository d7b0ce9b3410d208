#pragma once
// A hint to the processor that the thread waits in a loop for another (it then spends
// less power and gives a sibling hardware thread more of the core).
namespace master {

inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace master
