// Time per move of the built master.qai at each level, over fixed positions from random
// games grouped by the number of empty squares: median, 90th percentile and longest,
// in processor time of the calling thread and in wall time (they differ on a shared
// machine; the module's safety cap of 1.6 s counts wall time). Then the same for the
// values of all moves (EvaluateMoves), with the share of exact values.
//
//   bench_master_levels [positions per group]      (default 12)
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchMeasure.h"
#include "QuorvelAI.h"
#include "RandomGames.h"

using benchmeasure::Quantile;
using benchmeasure::ThreadSeconds;

namespace {

struct TGroup {
    const char* Name;
    int Lo, Hi;  // empty squares
};

}  // namespace

int main(int argc, char** argv) {
    const size_t perGroup = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 12;
    void* lib = dlopen(MASTER_QAI_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "cannot load %s: %s\n", MASTER_QAI_PATH, dlerror());
        return 1;
    }
    auto makeMove = reinterpret_cast<TMakeMoveProc>(dlsym(lib, "MakeMove"));
    auto evaluateMoves = reinterpret_cast<TEvaluateMovesProc>(dlsym(lib, "EvaluateMoves"));
    if (!makeMove || !evaluateMoves) return 1;
    const TGroup groups[] = {{"opening", 46, 56}, {"midgame", 28, 45}, {"late", 23, 27},
                             {"endgame", 19, 22}, {"endgame", 15, 18}, {"endgame", 8, 14}};
    const std::vector<randomgames::TBoard> pool = randomgames::Positions(20260102u, 20000);
    // The first call makes the engine and its tables; it is not timed.
    makeMove(pool[0].data(), 1, 0);

    for (const bool analysis : {false, true}) {
        std::printf("master.qai, %s, %zu positions from random games per group\n",
                    analysis ? "EvaluateMoves" : "MakeMove", perGroup);
        std::printf("%-6s %-9s %7s  %21s  %21s  %s\n", "level", "group", "empties",
                    "cpu s: median p90 max", "wall s: median p90 max", analysis ? "exact" : "");
        for (uint8_t level = 0; level <= 2; ++level) {
            for (const TGroup& g : groups) {
                std::vector<double> cpu, wall;
                int moves = 0, exact = 0;
                for (const auto& b : pool) {
                    const int empties = randomgames::Empties(b);
                    if (empties < g.Lo || empties > g.Hi) continue;
                    int8_t values[64];
                    uint8_t flags[64];
                    const auto w0 = std::chrono::steady_clock::now();
                    const double c0 = ThreadSeconds();
                    if (analysis) evaluateMoves(b.data(), 1, level, values, flags);
                    else makeMove(b.data(), 1, level);
                    cpu.push_back(ThreadSeconds() - c0);
                    wall.push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - w0)
                            .count());
                    if (analysis)
                        for (uint8_t f : flags) moves += f != 0, exact += f == 2;
                    if (cpu.size() == perGroup) break;
                }
                std::printf("%-6d %-9s %3d-%-3d  %6.3f %6.3f %6.3f   %6.3f %6.3f %6.3f", level + 1,
                            g.Name, g.Lo, g.Hi, Quantile(cpu, 0.5), Quantile(cpu, 0.9),
                            Quantile(cpu, 1.0), Quantile(wall, 0.5), Quantile(wall, 0.9),
                            Quantile(wall, 1.0));
                if (analysis) std::printf("  %3d%%", moves ? 100 * exact / moves : 0);
                std::printf("\n");
                std::fflush(stdout);
            }
        }
    }
    dlclose(lib);
    return 0;
}
