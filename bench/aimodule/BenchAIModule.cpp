// Plays the built quorvel.qai over a fixed set of positions from random games and
// prints, per level as the user sees it, the median and 99th-percentile time per move
// and the nanoseconds per searched position.
//
//   bench_aimodule [positions]     (default 1200, seed fixed)
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "QuorvelAI.h"
#include "RandomGames.h"
#include "TQuorvel.h"

uint64_t QuorvelNodeCount = 0;  // bumped by the counting build of the engine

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
        const auto at = [&](double q) {
            return micros[std::min(micros.size() - 1, size_t(q * micros.size()))];
        };
        std::printf("%-7d %12.1f %12.1f %12.1f %14.0f %10.1f\n", level + 1, at(0.5), at(0.99),
                    micros.back(), double(nodes) / boards.size(), totalNs / double(nodes));
        if (differ)
            std::printf("  WARNING: counting build chose differently on %d positions\n", differ);
    }
    dlclose(lib);
    return 0;
}
