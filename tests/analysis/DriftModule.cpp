// drift.qai, a module for the analysis tests whose values change with every call, as a
// search to a time limit can: each legal square is worth the number of calls so far, as
// an estimate on odd squares and exact on even ones. Whatever shows a position's values
// twice must show the first answer.
#include <atomic>
#include <cstring>

#include "QuorvelAI.h"
#include "SlowSolver.h"

namespace {

std::atomic<int> g_calls{0};

}  // namespace

extern "C" {

QUORVEL_AI_EXPORT uint8_t EvaluateMoves(const uint8_t* Board, uint8_t, uint8_t, int8_t* Values,
                                        uint8_t* Flags) {
    slow::TBoard b;
    std::memcpy(b.data(), Board, 64);
    const int8_t value = static_cast<int8_t>(++g_calls % 129 - 64);  // within -64..64
    for (int k = 0; k < 64; ++k) {
        const bool legal = slow::Legal(b, k);
        Values[k] = legal ? value : 0;
        Flags[k] = !legal ? QUORVEL_AI_NOT_LEGAL : k % 2 ? QUORVEL_AI_ESTIMATE : QUORVEL_AI_EXACT;
    }
    return 1;
}

QUORVEL_AI_EXPORT uint8_t MakeMove(const uint8_t* Board, uint8_t, uint8_t) {
    slow::TBoard b;
    std::memcpy(b.data(), Board, 64);
    for (int k = 0; k < 64; ++k)
        if (slow::Legal(b, k)) return static_cast<uint8_t>(k);
    return 0;
}

QUORVEL_AI_EXPORT void GetModuleInfo(TAIModuleInfo* Info) {
    std::memset(Info, 0, sizeof *Info);
    Info->Name[0] = 5;
    std::memcpy(Info->Name + 1, "Drift", 5);
    Info->Version = 10;
}

}  // extern "C"
