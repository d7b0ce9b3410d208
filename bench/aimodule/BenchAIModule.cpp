// Plays the built quorvel.qai over a fixed set of positions from random games and
// prints, per level as the user sees it, the median and 99th-percentile time per move
// and the nanoseconds per searched position, called in this process; then the same moves
// asked through the module host the game uses (quorvel-aihost, beside this program), and
// the time from a game's start (the module loaded in a new host) to its first answer.
//
//   bench_aimodule [positions]     (default 1200, seed fixed)
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "ModuleThread.h"
#include "QuorvelAI.h"
#include "RandomGames.h"
#include "TQuorvel.h"

uint64_t QuorvelNodeCount = 0;  // bumped by the counting build of the engine

namespace {

using TClock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kLimit{30000};

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * v.size()))];
}

// One MakeMove through the module's host, waited for; false when it failed.
bool HostMove(TModuleThread& module, const randomgames::TBoard& board, uint8_t level) {
    TModuleRequest request;
    request.Call = THostCall::MakeMove;
    request.Turn = 1;
    request.Level = level;
    std::copy(board.begin(), board.end(), request.Board.begin());
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false, ok = false;
    module.Call(request, kLimit, [&](TCallStatus status, const TModuleAnswer&) {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ok = status == TCallStatus::Done;
        ready.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [&] { return done; });
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1200;
    void* lib = dlopen(QUORVEL_QAI_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "cannot load %s: %s\n", QUORVEL_QAI_PATH, dlerror());
        return 1;
    }
    auto makeMove = reinterpret_cast<TMakeMoveProc>(dlsym(lib, "MakeMove"));
    if (!makeMove) {
        std::fprintf(stderr, "no MakeMove in %s\n", QUORVEL_QAI_PATH);
        return 1;
    }
    const std::vector<randomgames::TBoard> boards = randomgames::Positions(20260101u, count);
    static TQuorvel counting;  // ~1.2 KB of state; static keeps it off the stack

    std::printf("quorvel.qai: %zu positions from random games (seed 20260101)\n", boards.size());
    std::printf("%-7s %12s %12s %12s %14s %10s\n", "level", "median us", "p99 us", "max us",
                "positions/move", "ns/pos");
    double inProcessMedian[3] = {};
    for (uint8_t level = 0; level <= 2; ++level) {
        std::vector<double> micros;
        micros.reserve(boards.size());
        double totalNs = 0;
        uint64_t nodes = 0;
        int differ = 0;
        for (const auto& b : boards) {
            const auto t0 = std::chrono::steady_clock::now();
            const uint8_t square = makeMove(b.data(), 1, level);
            const auto t1 = std::chrono::steady_clock::now();
            const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
            micros.push_back(ns / 1000.0);
            totalNs += ns;
            QuorvelNodeCount = 0;
            if (counting.MakeMove(b.data(), level) != square) ++differ;
            nodes += QuorvelNodeCount;
        }
        std::sort(micros.begin(), micros.end());
        inProcessMedian[level] = micros[micros.size() / 2];
        const auto at = [&](double q) {
            return micros[std::min(micros.size() - 1, size_t(q * micros.size()))];
        };
        std::printf("%-7d %12.1f %12.1f %12.1f %14.0f %10.1f\n", level + 1, at(0.5), at(0.99),
                    micros.back(), double(nodes) / boards.size(), totalNs / double(nodes));
        if (differ)
            std::printf("  WARNING: counting build chose differently on %d positions\n", differ);
    }
    dlclose(lib);

    // The same moves through the module host, as the game asks them.
    std::printf("\nthrough the module host (quorvel-aihost, sandboxed):\n");
    std::printf("%-7s %12s %12s %12s %16s\n", "level", "median us", "p99 us", "max us",
                "median added us");
    {
        auto module = TModuleThread::Open(QUORVEL_QAI_PATH, kLimit);
        if (module->Load() != TModuleLoad::Loaded || module->Health() != TModuleHealth::Sound) {
            std::fprintf(stderr, "the module host did not load %s\n", QUORVEL_QAI_PATH);
            return 1;
        }
        for (uint8_t level = 0; level <= 2; ++level) {
            std::vector<double> host, direct;
            host.reserve(boards.size());
            for (const auto& b : boards) {
                const auto t0 = TClock::now();
                if (!HostMove(*module, b, level)) {
                    std::fprintf(stderr, "a move through the host failed\n");
                    return 1;
                }
                host.push_back(
                    std::chrono::duration<double, std::micro>(TClock::now() - t0).count());
            }
            std::printf("%-7d %12.1f %12.1f %12.1f %16.1f\n", level + 1, Quantile(host, 0.5),
                        Quantile(host, 0.99), Quantile(host, 1.0),
                        Quantile(host, 0.5) - inProcessMedian[level]);
        }
    }
    // A game's start: the module loaded in a new host, then its first answer.
    std::vector<double> loads, firsts;
    for (int i = 0; i < 40; ++i) {
        TModuleThread::WaitForAllIdle(kLimit);  // the last host has ended
        const auto t0 = TClock::now();
        auto module = TModuleThread::Open(QUORVEL_QAI_PATH, kLimit);
        const auto t1 = TClock::now();
        if (!HostMove(*module, boards[size_t(i) % boards.size()], 2)) return 1;
        const auto t2 = TClock::now();
        loads.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        firsts.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
    std::printf("\ngame start to the first answer (new host, level 3 move), 40 starts:\n");
    std::printf("  module loaded: median %.2f ms, max %.2f ms\n", Quantile(loads, 0.5),
                Quantile(loads, 1.0));
    std::printf("  first answer:  median %.2f ms, max %.2f ms\n", Quantile(firsts, 0.5),
                Quantile(firsts, 1.0));
    return 0;
}
