// The standard AI module quorvel.qai: the two exports of the AI module interface over
// the one engine instance of the library.
#include "CountedText.h"
#include "QuorvelAI.h"
#include "TQuorvel.h"

namespace {

// The single engine: constructed with every field zero while the library is loaded
// (dlopen runs the static constructor) and destroyed when it is released (dlclose).
TQuorvel gEngine;

}  // namespace

extern "C" {

QUORVEL_AI_EXPORT uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level) {
    (void)Turn;  // the standard module does not use the turn counter
    return gEngine.MakeMove(Board, Level);
}

QUORVEL_AI_EXPORT void GetModuleInfo(TAIModuleInfo* Info) {
    // All texts are ASCII, hence the same bytes in Windows-1250.
    PutCountedText(Info->Name, "Quorvel");
    PutCountedText(Info->Comment, "Quorvel AI Standard Module");
    PutCountedText(Info->Copyrights, "Copyright (c) 2026\r\nQuorvel developers");
    Info->Version = 10;
    PutCountedText(Info->Author, "Quorvel developers");
    PutCountedText(Info->EMail, "quorvel@example.org");
    PutCountedText(Info->WWW, "https://quorvel.example.org/");
}

}  // extern "C"
