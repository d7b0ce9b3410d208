// How far from the end the top level plays exactly: the top level's move (MakeMove with
// its budgets and its 1.6 s safety cap, as in a game) on positions with a given number
// of empty squares, from two sources:
//   - games: four random moves from a diagonal start, then the middle level against
//     itself until that many empties are left (positions like those of a real game);
//   - random: positions from wholly random games (wild ones, far harder to solve).
// For each group: how many moves were proven best by the exact solver, and the
// positions searched and the wall time per move (median, 90th percentile, longest). The
// games are played on one thread, so that the positions are the same whatever the
// threads of the top level's moves. Then, for the positions from games at 24 empties
// (or those of --empties), the count proven out of the set and one line a position: its
// wall time, positions searched and what the move was proven to be (best, or winning or
// drawing at least, or nothing).
//
//   bench_master_toplevel [--threads N] [--empties E] [positions per group]
//     (default 1 thread, 24 positions; --empties E measures the games' group of E
//     empties alone)
// Built with the engine the module uses on this processor family: on x86-64 the
// x86-64-v3 build (which stops at once on a processor without those instructions).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "BenchMeasure.h"
#include "EngineBuild.h"
#include "MasterEngine.h"
#include "RandomGames.h"

using namespace master;
using benchmeasure::Quantile;
using randomgames::Empties;
using randomgames::TBoard;

namespace {

constexpr uint8_t kMiddleLevel = 1, kTopLevel = 2;  // Level bytes

// Game positions by their number of empty squares.
using TGroups = std::map<int, std::vector<TBoard>>;

// For each of `empties`, `count` distinct positions with that many empty squares, side to
// move first, from games of the middle level against itself after four random moves. Each
// game passes through every group on its way to the last.
TGroups GamePositions(TMasterEngine& engine, const std::vector<int>& empties, size_t count) {
    TGroups out;
    std::set<TBoard> seen;
    const int last = *std::min_element(empties.begin(), empties.end());
    const auto full = [&] {
        for (const int e : empties)
            if (out[e].size() < count) return false;
        return true;
    };
    for (const TBoard& start : randomgames::Positions(20261215u, 4000)) {
        if (full()) break;
        if (Empties(start) != 56) continue;
        TBoard b = start;  // seen from the side to move (1)
        for (int left = 56;;) {
            const bool canMove = !randomgames::LegalSquares(b, 1).empty();
            const bool wanted = std::count(empties.begin(), empties.end(), left) > 0;
            if (canMove && wanted && out[left].size() < count && seen.insert(b).second)
                out[left].push_back(b);
            if (left == last) break;
            if (canMove) {
                randomgames::Play(b, engine.MakeMove(b.data(), kMiddleLevel), 1);
                --left;
            } else if (randomgames::LegalSquares(b, 2).empty()) {
                break;  // the game is over
            }
            b = randomgames::ViewOf(b, 2);
        }
    }
    return out;
}

std::vector<TBoard> RandomPositions(int empties, size_t count) {
    std::vector<TBoard> out;
    for (const TBoard& b : randomgames::Positions(20260102u, 20000))
        if (out.size() < count && Empties(b) == empties) out.push_back(b);
    return out;
}

// One top-level move a position.
struct TMoveResult {
    double Wall;
    uint64_t Nodes;
    bool Exact, Sign;
};

std::vector<TMoveResult> Measure(TMasterEngine& engine, const char* source, int empties,
                                 const std::vector<TBoard>& positions) {
    std::vector<TMoveResult> each;
    std::vector<double> wall;
    std::vector<uint64_t> nodes;
    int exact = 0;
    for (const TBoard& b : positions) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.MakeMove(b.data(), kTopLevel);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const TMasterEngine::TReport& r = engine.LastReport();
        each.push_back({seconds, r.Nodes, r.Exact, r.Sign});
        wall.push_back(seconds);
        nodes.push_back(r.Nodes);
        exact += r.Exact;
    }
    if (positions.empty()) return each;
    std::printf("%-7s %7d %4zu %5d %3d%%  %6.1f %6.1f %6.1f   %6.3f %6.3f %6.3f\n", source, empties,
                positions.size(), exact, int(100 * exact / positions.size()),
                Quantile(nodes, 0.5) / 1e6, Quantile(nodes, 0.9) / 1e6, Quantile(nodes, 1.0) / 1e6,
                Quantile(wall, 0.5), Quantile(wall, 0.9), Quantile(wall, 1.0));
    std::fflush(stdout);
    return each;
}

void PrintEach(int empties, const std::vector<TMoveResult>& each) {
    int exact = 0;
    for (const TMoveResult& m : each) exact += m.Exact;
    std::printf("\ngames at %d empties: %d of %zu proven best by the exact search\n", empties,
                exact, each.size());
    std::printf("%8s %8s %9s  %s\n", "position", "wall s", "M nodes", "the move");
    for (size_t i = 0; i < each.size(); ++i)
        std::printf("%8zu %8.3f %9.1f  %s\n", i + 1, each[i].Wall, each[i].Nodes / 1e6,
                    each[i].Exact  ? "proven best"
                    : each[i].Sign ? "proven to win or draw"
                                   : "midgame search");
}

}  // namespace

int main(int argc, char** argv) {
    if (!enginebuild::ProcessorRunsIt()) return 1;
    size_t perGroup = 24;
    int threads = 1;
    int only = 0;  // every group
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) threads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--empties") == 0 && i + 1 < argc) only = std::atoi(argv[++i]);
        else perGroup = std::strtoul(argv[i], nullptr, 10);
    }
    if (only < 0 || only > 56) {
        std::fprintf(stderr, "--empties wants a number of empty squares, 1 to 56\n");
        return 2;
    }
    if (threads < 1) {
        std::fprintf(stderr, "--threads wants a number of threads, 1 or more\n");
        return 2;
    }
    TMasterEngine player(1);
    TMasterEngine engine(threads);
    std::printf("master engine, top level on %d thread%s, %zu positions per group\n", threads,
                threads == 1 ? "" : "s", perGroup);
    std::printf("%-7s %7s %4s %5s %4s  %20s   %20s\n", "source", "empties", "n", "exact", "",
                "M nodes: median p90 max", "wall s: median p90 max");
    const int listed = only ? only : 24;
    const TGroups games =
        GamePositions(player, only ? std::vector<int>{only} : std::vector<int>{20, 22, 24}, perGroup);
    std::vector<TMoveResult> each;
    for (const auto& [empties, positions] : games) {
        std::vector<TMoveResult> r = Measure(engine, "games", empties, positions);
        if (empties == listed) each = std::move(r);
    }
    if (!only)
        for (const int empties : {20, 22})
            Measure(engine, "random", empties, RandomPositions(empties, perGroup));
    PrintEach(listed, each);
    return 0;
}
