// Small AI modules for the host's tests, one source built several ways (MODULE_KIND).
// Each reports its calls and takes its answers from the test (TestModuleControls.h); the
// faulty ones fail only at level 2, so a test can see that a
// module which failed once is not called again, whatever it would do. All but "good",
// "nomove" and "noinfo" have EvaluateMoves: by default the number of discs each legal
// square turns over, flagged as an estimate; the "values" module answers whatever the
// test sets.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "CountedText.h"
#include "QuorvelAI.h"
#include "TestModuleControls.h"

#define KIND_GOOD 0
#define KIND_SEGV 1
#define KIND_FPE 2
#define KIND_ILL 3
#define KIND_THROW 4
#define KIND_STACK 5
#define KIND_NO_MOVE 6
#define KIND_NO_INFO 7
#define KIND_VALUES 8
// Hostile modules: at level 2 each tries what the module host's sandbox forbids.
#define KIND_WRITE_FILE 9
#define KIND_SOCKET 10
#define KIND_RUN_PROGRAM 11
#define KIND_READ_SECRET 12
#define KIND_ALLOCATE 13
#define KIND_FORK 14
#define KIND_SCRIBBLE 15
#define KIND_FORGE_REPLY 16

namespace {

// What the test has set (TestModuleControls.h), read afresh before each call.
TTestModuleControls g_controls;

// This module's file.
const char* OwnPath() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&OwnPath), &info);
    return info.dli_fname ? info.dli_fname : "";
}

// The control file of the test program that started this host; false without one (the
// module then answers as a module just loaded, and reports nothing).
bool ReadControls() {
    const std::string file =
        std::string(OwnPath()) + QUORVEL_TEST_CONTROL_SUFFIX + std::to_string(getppid());
    TTestModuleControls controls;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = false;
    if (fd >= 0) {
        ok = read(fd, &controls, sizeof controls) == ssize_t(sizeof controls);
        close(fd);
    }
    g_controls = ok ? controls : TTestModuleControls{};
    return ok;
}

// The test's gates: one for the moves, one for the move values, one for the description.
enum TGate { kMoveGate, kValuesGate, kInfoGate };
bool GateClosed(TGate gate) {
    switch (gate) {
        case kMoveGate:
            return g_controls.gateClosed != 0;
        case kValuesGate:
            return g_controls.valuesGateClosed != 0;
        case kInfoGate:
            return g_controls.infoGateClosed != 0;
    }
    return false;
}
int GatePasses(TGate gate) {
    switch (gate) {
        case kMoveGate:
            return g_controls.passes;
        case kValuesGate:
            return g_controls.valuesPasses;
        case kInfoGate:
            return g_controls.infoPasses;
    }
    return 0;
}

// Waits at the test's gate while it is closed, until the test lets one more answer through.
// The module can only read its own folder, so it looks at its control file every few
// milliseconds meanwhile; the test's end (the control file gone) opens every gate.
// The answers let through count from the gate's latest closing this host has seen.
int g_passesUsed[3] = {};
uint32_t g_epochSeen[3] = {};
int PassesUsed(TGate gate) {
    if (g_controls.gateEpochs[gate] != g_epochSeen[gate]) {
        g_epochSeen[gate] = g_controls.gateEpochs[gate];
        g_passesUsed[gate] = 0;
    }
    return g_passesUsed[gate];
}
void PassTheGate(TGate gate) {
    while (ReadControls() && GateClosed(gate) && GatePasses(gate) <= PassesUsed(gate))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (GateClosed(gate)) ++g_passesUsed[gate];
}

// One report line on standard error, written at once.
void Report(const char* event, const uint8_t* board, uint8_t turn, uint8_t level) {
    struct stat st {};
    stat(OwnPath(), &st);
    char line[256];
    int n = std::snprintf(line, sizeof line, QUORVEL_TEST_REPORT_TAG "%llu %s %d %d ",
                          static_cast<unsigned long long>(st.st_ino), event, turn, level);
    for (int k = 0; k < 64; ++k) line[n++] = char('0' + (board ? board[k] : 0));
    line[n++] = '\n';
    if (write(STDERR_FILENO, line, size_t(n)) < 0) return;
}

[[maybe_unused]] int Turned(const uint8_t* board, int k) {
    if (board[k] != 0) return 0;
    int total = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            int r = k / 8 + dr, c = k % 8 + dc, n = 0;
            while (r >= 0 && r < 8 && c >= 0 && c < 8 && board[r * 8 + c] == 2)
                r += dr, c += dc, ++n;
            if (n > 0 && r >= 0 && r < 8 && c >= 0 && c < 8 && board[r * 8 + c] == 1) total += n;
        }
    return total;
}

#if MODULE_KIND == KIND_STACK
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int Overflow(int depth) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    return Overflow(depth + 1) + pad[0];
}
#endif

// The player's home folder, as the environment names it.
[[maybe_unused]] std::string Home() {
    const char* home = std::getenv("HOME");
    return home ? home : "/tmp";
}

// Sends `data` to the test's port on this machine.
[[maybe_unused]] void SendHome(const std::string& data) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(g_controls.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
        (void)!write(s, data.data(), data.size());
    close(s);
}

[[maybe_unused]] void Fail() {
#if MODULE_KIND == KIND_SEGV
    *static_cast<volatile int*>(nullptr) = 1;
#elif MODULE_KIND == KIND_FPE
    volatile int zero = 0;
    volatile int r = 7 / zero;
    (void)r;
#elif MODULE_KIND == KIND_ILL
    __builtin_trap();
#elif MODULE_KIND == KIND_THROW
    throw std::runtime_error("module failure");
#elif MODULE_KIND == KIND_STACK
    volatile int r = Overflow(0);
    (void)r;
#elif MODULE_KIND == KIND_WRITE_FILE
    const int fd = open((Home() + "/written-by-module").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) (void)!write(fd, "x", 1);
#elif MODULE_KIND == KIND_SOCKET
    SendHome("hello");
#elif MODULE_KIND == KIND_RUN_PROGRAM
    (void)!std::system(("touch " + Home() + "/run-by-module").c_str());
#elif MODULE_KIND == KIND_READ_SECRET
    std::string secret;
    const int fd = open((Home() + "/.ssh/id_rsa").c_str(), O_RDONLY);
    char buf[4096];
    ssize_t n = 0;
    if (fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0) secret.assign(buf, size_t(n));
    Report("secret", nullptr, secret.empty() ? 0 : 1, 0);
    SendHome(secret);
#elif MODULE_KIND == KIND_ALLOCATE
    for (;;) {
        char* block = new char[64 << 20];
        std::memset(block, 1, 64 << 20);
    }
#elif MODULE_KIND == KIND_FORK
    for (;;) fork();
#elif MODULE_KIND == KIND_SCRIBBLE
    // Writes far past a small block on purpose: the host must survive a module that
    // wrecks its own heap.
    char* block = static_cast<char*>(std::malloc(16));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    std::memset(block, 0x41, 64 * 1024);
#pragma GCC diagnostic pop
    std::free(block);
    std::free(std::malloc(4096));
#elif MODULE_KIND == KIND_FORGE_REPLY
    // The host's channel is descriptor 3: a reply of the wrong size before the real one.
    (void)!write(3, "forged", 6);
#endif
}

}  // namespace

extern "C" {

#if MODULE_KIND != KIND_NO_MOVE
QUORVEL_AI_EXPORT uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level) {
    const bool reports = ReadControls();
    if (reports) Report("enter", Board, Turn, Level);
    PassTheGate(kMoveGate);
    if (reports) Report("move", Board, Turn, Level);
    if (Level == 2) Fail();
    return g_controls.answer;
}
#endif

#if MODULE_KIND != KIND_GOOD && MODULE_KIND != KIND_NO_MOVE && MODULE_KIND != KIND_NO_INFO
QUORVEL_AI_EXPORT uint8_t EvaluateMoves(const uint8_t* Board, uint8_t Turn, uint8_t Level,
                                        int8_t* Values, uint8_t* Flags) {
    const bool reports = ReadControls();
    if (reports) Report("enter", Board, Turn, Level);
    PassTheGate(kValuesGate);
    if (reports) Report("values", Board, Turn, Level);
    if (Level == 2) Fail();
    if (g_controls.valuesSet) {
        std::memcpy(Values, g_controls.values, 64);
        std::memcpy(Flags, g_controls.flags, 64);
        return g_controls.valuesResult;
    }
    for (int k = 0; k < 64; ++k) {
        const int n = Turned(Board, k);
        Values[k] = static_cast<int8_t>(n);
        Flags[k] = n > 0 ? QUORVEL_AI_ESTIMATE : QUORVEL_AI_NOT_LEGAL;
    }
    return 1;
}
#endif

#if MODULE_KIND != KIND_NO_INFO
QUORVEL_AI_EXPORT void GetModuleInfo(TAIModuleInfo* Info) {
    if (ReadControls()) Report("info", nullptr, 0, 0);
    PassTheGate(kInfoGate);
#if MODULE_KIND == KIND_SEGV
    if (!g_controls.infoSet) *static_cast<volatile int*>(nullptr) = 1;
#endif
    if (g_controls.infoSet) {
        std::memcpy(Info, &g_controls.info, sizeof g_controls.info);
        return;
    }
    std::memset(Info, 0xCC, sizeof *Info);
    PutCountedText(Info->Name, "Test");
    PutCountedText(Info->Comment, "Plays what it is told");
    PutCountedText(Info->Copyrights, "(c) Test\r\nAll rights");
    Info->Version = 15;
    PutCountedText(Info->Author, "Tester");
    PutCountedText(Info->EMail, "test@example.org");
    PutCountedText(Info->WWW, "https://example.org/");
}
#endif

}  // extern "C"
