// solver.qai, a module for the analysis tests: the tests' slow exact solver from
// kExactEmpties empty squares on; before that, as an estimate, the disc difference right
// after each move.
#include <cstring>

#include "QuorvelAI.h"
#include "SlowSolver.h"

namespace {

constexpr int kExactEmpties = 8;

}  // namespace

extern "C" {

QUORVEL_AI_EXPORT uint8_t EvaluateMoves(const uint8_t* Board, uint8_t, uint8_t, int8_t* Values,
                                        uint8_t* Flags) {
    slow::TBoard b;
    std::memcpy(b.data(), Board, 64);
    const bool exact = slow::Empties(b) <= kExactEmpties;
    std::array<std::optional<int>, 64> values;
    if (exact) {
        values = slow::MoveValues(b);
    } else {
        for (int k = 0; k < 64; ++k) {
            slow::TBoard child = b;
            if (slow::Play(child, k)) values[k] = slow::DiscDifference(child);
        }
    }
    for (int k = 0; k < 64; ++k) {
        Values[k] = static_cast<int8_t>(values[k].value_or(0));
        Flags[k] = !values[k] ? QUORVEL_AI_NOT_LEGAL
                   : exact    ? QUORVEL_AI_EXACT
                              : QUORVEL_AI_ESTIMATE;
    }
    return 1;
}

QUORVEL_AI_EXPORT uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level) {
    int8_t values[64];
    uint8_t flags[64];
    EvaluateMoves(Board, Turn, Level, values, flags);
    int best = -1;
    for (int k = 0; k < 64; ++k)
        if (flags[k] != QUORVEL_AI_NOT_LEGAL && (best < 0 || values[k] > values[best])) best = k;
    return static_cast<uint8_t>(best < 0 ? 0 : best);
}

QUORVEL_AI_EXPORT void GetModuleInfo(TAIModuleInfo* Info) {
    std::memset(Info, 0, sizeof *Info);
    Info->Name[0] = 6;
    std::memcpy(Info->Name + 1, "Solver", 6);
    Info->Version = 10;
}

}  // extern "C"
