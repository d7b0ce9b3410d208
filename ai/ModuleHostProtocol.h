#pragma once
// The messages between the game and a module host: the small program quorvel-aihost, one
// process for each loaded AI module, which loads the module inside a sandbox and makes the
// calls of QuorvelAI.h for the game. This header is shared by both sides.
//
// Start: the game runs `quorvel-aihost MODULE` with MODULE the module file's absolute path
// and the host's end of a SOCK_SEQPACKET socket pair as its file descriptor 3 (standard
// input closed, standard output and error where the game sends module output). Every other
// file descriptor is closed; the environment holds only the variables of
// kHostEnvironment.
//
// Channel: every message is one packet of exactly the size of its record, in the
// machine's own byte order. The host reads only requests and writes only replies:
//   1. The host sets up its sandbox (ModuleSandbox.h), loads the module and sends one
//      reply with Call = Hello: Result a THostLoad, Exports the THostExport bits of the
//      functions it found, Protection a THostProtection. A module that did not load ends
//      the host (status 0) after that reply.
//   2. Then, one at a time: the game sends a TModuleHostRequest, the host makes the call
//      and sends its TModuleHostReply with the same Call.
//        MakeMove:      Result the square.
//        EvaluateMoves: Result the module's result, Values and Flags as the module left
//                       them (both cleared before the call).
//        GetModuleInfo: Info as the module left it (zeroed before the call).
//   3. The game closes its end: the host ends with status 0.
// A call that throws ends the host with kHostExitThrew; an allocation that fails inside
// the host's own code (std::bad_alloc out of a call) with kHostExitOutOfMemory; a request
// that breaks this protocol with kHostExitBadRequest; a sandbox that could not be set up
// with kHostExitNoSandbox. Everything else a module does wrong ends the host by a signal.
//
// The game takes every reply as untrusted: a packet of another size, a wrong magic, a
// Call other than the one asked, a Result, Exports or Protection outside its values, or a
// reply when none was asked, counts as a module fault. The host ends it and the module is
// out of service. Values, Flags and Info are judged as the module's own answers are
// (MoveValues.h, ModuleText.h).
#include <cstdint>

#include "QuorvelAI.h"

// Which call a request asks for, and which a reply answers.
enum class THostCall : uint8_t {
    Hello = 0,  // replies only: the module is loaded (or not)
    MakeMove = 1,
    EvaluateMoves = 2,
    GetModuleInfo = 3,
};

// What the Hello reply says of loading the module.
enum class THostLoad : uint8_t {
    Loaded = 1,       // the module is loaded: calls may follow
    NotALibrary = 2,  // the file is no shared library the loader can load
};

// The bits of the Hello reply's Exports: the module's functions found by name.
enum THostExport : uint8_t {
    kExportsMakeMove = 1,
    kExportsGetModuleInfo = 2,
    kExportsEvaluateMoves = 4,
};
constexpr uint8_t kHostExportsAll =
    kExportsMakeMove | kExportsGetModuleInfo | kExportsEvaluateMoves;

// How far the host's sandbox reaches (Hello's Protection).
enum class THostProtection : uint8_t {
    Full = 1,          // no new privileges, seccomp filter, resource limits, Landlock
    NoFileLimits = 2,  // the same without Landlock: the kernel has none
};

constexpr uint32_t kHostRequestMagic = 0x51524851;  // "QHRQ" in memory order
constexpr uint32_t kHostReplyMagic = 0x50524851;    // "QHRP"

#pragma pack(push, 1)
struct TModuleHostRequest {
    uint32_t Magic = kHostRequestMagic;
    THostCall Call = THostCall::MakeMove;
    uint8_t Turn = 0;
    uint8_t Level = 0;
    uint8_t Reserved = 0;
    uint8_t Board[64] = {};  // as QuorvelAI.h gives it to MakeMove and EvaluateMoves
};

struct TModuleHostReply {
    uint32_t Magic = kHostReplyMagic;
    THostCall Call = THostCall::Hello;
    uint8_t Result = 0;
    uint8_t Exports = 0;     // Hello only
    uint8_t Protection = 0;  // Hello only
    int8_t Values[64] = {};
    uint8_t Flags[64] = {};
    TAIModuleInfo Info = {};
};
#pragma pack(pop)

static_assert(sizeof(TModuleHostRequest) == 72, "a request is 72 bytes");
static_assert(sizeof(TModuleHostReply) == 670, "a reply is 670 bytes");

// The host's channel.
constexpr int kHostChannelFd = 3;

// The host's exit statuses other than 0.
constexpr int kHostExitThrew = 70;
constexpr int kHostExitOutOfMemory = 71;
constexpr int kHostExitBadRequest = 72;
constexpr int kHostExitNoSandbox = 73;
constexpr int kHostExitUsage = 74;

// The environment variables the game hands to the host (and so to the module); every
// other variable stays behind. Names ending in '_' stand for every name they begin.
constexpr const char* kHostEnvironment[] = {
    "QUORVEL_MASTER_THREADS", "QUORVEL_MASTER_VARIETY", "HOME", "LANG", "LANGUAGE", "LC_", "TZ",
};

// The host program's file name; it lies beside the program that loads modules.
constexpr const char* kHostProgramName = "quorvel-aihost";

// The host's resource limits (ModuleSandbox.h), known to the game too: a host that ends by
// a signal having used half its memory or more ran out of it.
constexpr uint64_t kHostMemoryLimit = uint64_t{2} << 30;  // data and heap, bytes
constexpr uint64_t kHostCpuLimitSeconds = 4 * 3600;       // processor time of a host's life
