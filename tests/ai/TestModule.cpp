// Small AI modules for the host's tests, one source built several ways (MODULE_KIND).
// Each records its calls; the faulty ones fail only at level 2, so a test can see that a
// module which failed once is not called again, whatever it would do. All but "good",
// "nomove" and "noinfo" have EvaluateMoves: by default the number of discs each legal
// square turns over, flagged as an estimate; the "values" module answers whatever the
// test sets.
#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "CountedText.h"
#include "QuorvelAI.h"

#define KIND_GOOD 0
#define KIND_SEGV 1
#define KIND_FPE 2
#define KIND_ILL 3
#define KIND_THROW 4
#define KIND_STACK 5
#define KIND_NO_MOVE 6
#define KIND_NO_INFO 7
#define KIND_VALUES 8

namespace {

// What a module that was just loaded is set to; TestReset goes back to it.
constexpr uint8_t kFirstAnswer = 19;  // D3
std::atomic<uint8_t> g_answer{kFirstAnswer};
std::atomic<int> g_calls{0};
uint8_t g_board[64];
uint8_t g_turn = 0, g_level = 0;
TAIModuleInfo g_info;
std::atomic<bool> g_infoSet{false};
std::atomic<int> g_delayMs{0};  // how long each MakeMove thinks
// The gate a test may close: while it is closed, each MakeMove waits until the test lets
// one more answer through, so that a test sees the module thinking for as long as it needs.
// Atomics only: the module is loaded and unloaded again and again, and a global with a
// destructor would be torn down by whichever thread unloads it last.
std::atomic<bool> g_gateClosed{false};
std::atomic<int> g_passes{0};  // answers let through the closed gate and not yet given

[[maybe_unused]] void PassTheGate() {
    while (g_gateClosed) {
        int passes = g_passes;
        if (passes > 0 && g_passes.compare_exchange_weak(passes, passes - 1)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
std::atomic<int> g_inCall{0}, g_mostInCall{0};
// The answer EvaluateMoves gives when the test has set one.
std::atomic<bool> g_valuesSet{false};
int8_t g_values[64];
uint8_t g_flags[64];
uint8_t g_valuesResult = 1;
std::atomic<int> g_valueCalls{0};

// How many discs a disc of the mover (1) on square k turns over on a board seen by the
// mover.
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
std::atomic<int> g_infoCalls{0};
std::atomic<int> g_infoDelayMs{0};  // how long each GetModuleInfo takes

#if MODULE_KIND == KIND_STACK
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int Overflow(int depth) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    return Overflow(depth + 1) + pad[0];
}
#endif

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
#endif
}

}  // namespace

extern "C" {

// Test controls, reached by opening the same file once more.
QUORVEL_AI_EXPORT void TestSetAnswer(uint8_t answer) { g_answer = answer; }
QUORVEL_AI_EXPORT int TestCalls() { return g_calls; }
QUORVEL_AI_EXPORT void TestSetDelay(int ms) { g_delayMs = ms; }
// Closes the gate: every later MakeMove answers only once TestLetThrough lets it.
QUORVEL_AI_EXPORT void TestCloseGate() {
    g_passes = 0;
    g_gateClosed = true;
}
QUORVEL_AI_EXPORT void TestLetThrough() { ++g_passes; }
QUORVEL_AI_EXPORT void TestSetInfoDelay(int ms) { g_infoDelayMs = ms; }
QUORVEL_AI_EXPORT int TestInfoCalls() { return g_infoCalls; }
// The most calls that were ever inside MakeMove at the same time.
QUORVEL_AI_EXPORT int TestMostAtOnce() { return g_mostInCall; }
QUORVEL_AI_EXPORT const uint8_t* TestLastBoard() { return g_board; }
QUORVEL_AI_EXPORT uint8_t TestLastTurn() { return g_turn; }
QUORVEL_AI_EXPORT uint8_t TestLastLevel() { return g_level; }
// The answer of every later EvaluateMoves: 64 values, 64 flags and the result.
QUORVEL_AI_EXPORT void TestSetValues(const int8_t* values, const uint8_t* flags, uint8_t result) {
    std::memcpy(g_values, values, sizeof g_values);
    std::memcpy(g_flags, flags, sizeof g_flags);
    g_valuesResult = result;
    g_valuesSet = true;
}
QUORVEL_AI_EXPORT int TestValueCalls() { return g_valueCalls; }
QUORVEL_AI_EXPORT void TestSetInfo(const TAIModuleInfo* info) {
    std::memcpy(&g_info, info, sizeof g_info);
    g_infoSet = true;
}
// Back to the answers and delays of a module just loaded; the counts stay. A library stays
// loaded while a module thread still holds it, so the next test may get this same copy.
QUORVEL_AI_EXPORT void TestReset() {
    g_answer = kFirstAnswer;
    g_delayMs = 0;
    g_gateClosed = false;
    g_passes = 0;
    g_infoDelayMs = 0;
    g_valuesSet = false;
    g_infoSet = false;
}

#if MODULE_KIND != KIND_NO_MOVE
QUORVEL_AI_EXPORT uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level) {
    const int inside = ++g_inCall;
    if (inside > g_mostInCall) g_mostInCall = inside;
    if (g_delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(g_delayMs));
    PassTheGate();
    --g_inCall;
    ++g_calls;
    std::memcpy(g_board, Board, 64);
    g_turn = Turn;
    g_level = Level;
    if (Level == 2) Fail();
    return g_answer;
}
#endif

#if MODULE_KIND != KIND_GOOD && MODULE_KIND != KIND_NO_MOVE && MODULE_KIND != KIND_NO_INFO
QUORVEL_AI_EXPORT uint8_t EvaluateMoves(const uint8_t* Board, uint8_t Turn, uint8_t Level,
                                        int8_t* Values, uint8_t* Flags) {
    const int inside = ++g_inCall;
    if (inside > g_mostInCall) g_mostInCall = inside;
    if (g_delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(g_delayMs));
    --g_inCall;
    ++g_valueCalls;
    std::memcpy(g_board, Board, 64);
    g_turn = Turn;
    g_level = Level;
    if (Level == 2) Fail();
    if (g_valuesSet) {
        std::memcpy(Values, g_values, 64);
        std::memcpy(Flags, g_flags, 64);
        return g_valuesResult;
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
    ++g_infoCalls;
    if (g_infoDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(g_infoDelayMs));
#if MODULE_KIND == KIND_SEGV
    if (!g_infoSet) *static_cast<volatile int*>(nullptr) = 1;
#endif
    if (g_infoSet) {
        std::memcpy(Info, &g_info, sizeof g_info);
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
