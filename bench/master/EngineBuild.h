#pragma once
// The build of the master engine a benchmark is linked with ("portable", or "v3" with
// the x86-64-v3 instructions), and whether this processor runs it.
#include <cstdio>
#include <string_view>

#include "Isa.h"

namespace enginebuild {

#define ENGINE_BUILD_STRING(x) ENGINE_BUILD_STRING2(x)
#define ENGINE_BUILD_STRING2(x) #x
inline constexpr const char* kName = ENGINE_BUILD_STRING(MASTER_ISA);

// Whether this processor runs the build; where it does not, says so on stderr.
inline bool ProcessorRunsIt() {
#if defined(__x86_64__)
    if (std::string_view(kName) == "v3") {
        __builtin_cpu_init();
        if (!__builtin_cpu_supports("x86-64-v3")) {
            std::fprintf(stderr, "this processor lacks the x86-64-v3 instructions\n");
            return false;
        }
    }
#endif
    return true;
}

}  // namespace enginebuild
