// The master AI module master.qai: the exports of the AI module interface (MakeMove,
// GetModuleInfo and the optional EvaluateMoves) over one engine, made when the module
// first plays or analyses, in the build that suits the processor.
#include <string>

#include "CountedText.h"
#include "MasterLevels.h"
#include "ModuleBook.h"
#include "ModuleEngine.h"
#include "QuorvelAI.h"

#include "Bitboard.h"

namespace {

std::unique_ptr<master::IEngine> gEngine;

master::IEngine& Engine() {
    if (!gEngine) {
#if MASTER_HAVE_V3
        __builtin_cpu_init();
        if (__builtin_cpu_supports("x86-64-v3")) gEngine = master::NewV3Engine();
#endif
        if (!gEngine) gEngine = master::NewPortableEngine();
    }
    return *gEngine;
}

// Any legal square, for when the engine can't be made (no memory for its tables).
uint8_t FirstLegalSquare(const uint8_t* board) {
    master::TBits P = 0, O = 0;
    for (int k = 0; k < 64; ++k) {
        if (board[k] == 1) P |= master::Bit(k);
        if (board[k] == 2) O |= master::Bit(k);
    }
    const master::TBits moves = master::Moves(P, O);
    return uint8_t(moves ? master::FirstSquare(moves) : 54);
}

}  // namespace

extern "C" {

QUORVEL_AI_EXPORT uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level) {
    (void)Turn;  // the module does not use the turn counter
    try {
        if (const auto move = master::book::ModuleBookMove(Board, Level)) return *move;
        return Engine().MakeMove(Board, Level);
    } catch (...) { return FirstLegalSquare(Board); }
}

QUORVEL_AI_EXPORT uint8_t EvaluateMoves(const uint8_t* Board, uint8_t Turn, uint8_t Level,
                                        int8_t* Values, uint8_t* Flags) {
    (void)Turn;
    try {
        return Engine().EvaluateMoves(Board, Level, Values, Flags) ? 1 : 0;
    } catch (...) {
        return 0;  // no memory for the engine's tables: the module declines
    }
}

QUORVEL_AI_EXPORT void GetModuleInfo(TAIModuleInfo* Info) {
    // All texts are ASCII, hence the same bytes in Windows-1250.
    PutCountedText(Info->Name, "Quorvel Master");
    // The levels' exact endgames as MasterLevels.h gives them (levels as the player
    // counts them).
    const std::string comment =
        "Quorvel Master AI Module: a bitboard search that looks deep into the midgame and "
        "plays the endgame perfectly (exact from " +
        std::to_string(master::kExactEmpties[2]) + " empty squares at level 3, from " +
        std::to_string(master::kExactEmptiesOnThreads[2]) + " on several cores, from " +
        std::to_string(master::kExactEmpties[1]) + " at level 2).";
    PutCountedText(Info->Comment, comment);
    PutCountedText(Info->Copyrights, "Copyright (c) 2026\r\nQuorvel developers");
    Info->Version = 10;
    PutCountedText(Info->Author, "Quorvel developers");
    PutCountedText(Info->EMail, "");
    PutCountedText(Info->WWW, "");
}

}  // extern "C"
