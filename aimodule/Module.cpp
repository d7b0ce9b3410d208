// The standard AI module quorvel.qai: the two exports of the AI module interface over
// the one engine instance of the library.
#include <cstring>

#include "QuorvelAI.h"
#include "TQuorvel.h"

namespace {

// The single engine: constructed with every field zero while the library is loaded
// (dlopen runs the static constructor) and destroyed when it is released (dlclose).
TQuorvel gEngine;

// A counted string: length byte, then the characters. The rest of the field keeps
// whatever the caller's record held.
template <size_t N>
void PutText(uint8_t (&field)[N], const char* text) {
    size_t n = std::strlen(text);
    if (n > N - 1) n = N - 1;
    field[0] = static_cast<uint8_t>(n);
    std::memcpy(field + 1, text, n);
}

}  // namespace

extern "C" {

QUORVEL_AI_EXPORT uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level) {
    (void)Turn;  // the standard module does not use the turn counter
    return gEngine.MakeMove(Board, Level);
}

QUORVEL_AI_EXPORT void GetModuleInfo(TAIModuleInfo* Info) {
    // All texts are ASCII, hence the same bytes in Windows-1250.
    PutText(Info->Name, "Quorvel");
    PutText(Info->Comment, "Quorvel AI Standard Module");
    PutText(Info->Copyrights, "Copyright (c) 2026\r\nQuorvel developers");
    Info->Version = 10;
    PutText(Info->Author, "Quorvel developers");
    PutText(Info->EMail, "quorvel@example.org");
    PutText(Info->WWW, "https://quorvel.example.org/");
}

}  // extern "C"
