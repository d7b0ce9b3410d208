// The master module's exact endgame solver on positions #40 to #59 of the FFO endgame
// test suite (20 to 24 empty squares), on one thread or several: for each position the
// time, the positions searched, their rate, the score and the chosen move against the
// published ones; then the totals. The time is the processor time of all the search's
// threads, with the wall time beside it (on a shared machine, and on several threads,
// the two differ); the rate is per second of wall time. On several threads the totals
// also give the split points made, the times a thread joined one, and those cut off.
//
//   bench_master [--threads N] [first [last]]      (default 1 thread, 40 59)
//   bench_master_v3 ...              the same with the x86-64-v3 build of the engine
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchMeasure.h"
#include "Endgame.h"
#include "EngineBuild.h"
#include "Evaluation.h"
#include "FfoPositions.h"
#include "Midgame.h"
#include "SearchThreads.h"
#include "TranspositionTable.h"

using namespace master;
using benchmeasure::ProcessSeconds;

namespace {

std::string SquareName(int sq) {
    if (sq < 0) return "--";
    return std::string{char('A' + sq % 8), char('1' + sq / 8)};
}

bool IsListed(const char* list, int sq) {
    const std::string name = SquareName(sq);
    for (const char* p = list; *p; p += *p == ',' ? 1 : 0) {
        if (std::strncmp(p, name.c_str(), 2) == 0) return true;
        p += 2;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!enginebuild::ProcessorRunsIt()) return 1;
    int threads = 1, first = 40, last = 59, positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
            if (threads < 1) {
                std::fprintf(stderr, "--threads wants a number of threads, 1 or more\n");
                return 2;
            }
        } else {
            (positional++ == 0 ? first : last) = std::atoi(argv[i]);
            if (positional == 1) last = std::max(last, first);
        }
    }
    TEvaluation eval;
    TTranspositionTable table(20);
    TSearchControl control;
    TTranspositionTable midTable(18);  // for the midgame searches that order moves
    TMidgameSearch midgame(midTable, control, eval);
    TEndgameSolver solver(table, control, midgame);
    TSearchThreads pool(threads, midTable, table, eval, control, midgame, solver);
    const TSearchThreads::TSession session(pool);

    std::printf(
        "FFO endgame test suite #%d-#%d, exact solve (selective searches, then the exact one "
        "around their score), %s build, %d thread%s\n",
        first, last, enginebuild::kName, threads, threads == 1 ? "" : "s");
    std::printf("%-4s %7s %9s %9s %14s %8s %6s %6s %5s %5s\n", "#", "empties", "cpu s", "wall s",
                "nodes", "Mnps", "score", "want", "move", "best");
    double totalTime = 0, totalWall = 0;
    uint64_t totalNodes = 0;
    int wrong = 0, count = 0;
    for (const ffo::TPosition& pos : ffo::kPositions) {
        if (pos.Number < first || pos.Number > last) continue;
        TBits black = 0, white = 0;
        for (int i = 0; i < 64; ++i) {
            if (pos.Board[i] == 'X') black |= Bit(i);
            if (pos.Board[i] == 'O') white |= Bit(i);
        }
        const TBits P = pos.ToMove == 'X' ? black : white;
        const TBits O = pos.ToMove == 'X' ? white : black;
        table.Clear();
        midTable.Clear();
        control.Nodes = 0;
        control.Unlimit();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ProcessSeconds();
        const TEndgameSolver::TResult r = solver.Solve(P, O);
        const double s = ProcessSeconds() - c0;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const bool scoreOk = r.Score == pos.Score;
        const bool moveOk = IsListed(pos.BestMoves, r.Move);
        if (!scoreOk || !moveOk) ++wrong;
        ++count;
        totalTime += s;
        totalWall += wall;
        totalNodes += control.Nodes;
        std::printf("%-4d %7d %9.3f %9.3f %14llu %8.1f %+6d %+6d %5s %5s\n", pos.Number,
                    64 - Count(P | O), s, wall, (unsigned long long)control.Nodes,
                    control.Nodes / wall / 1e6, r.Score, pos.Score, SquareName(r.Move).c_str(),
                    moveOk ? "yes" : "NO");
        std::fflush(stdout);
    }
    std::printf(
        "total %d positions: %.3f s processor time, %.3f s wall time, %llu nodes, %.1f Mnps, "
        "%d wrong\n",
        count, totalTime, totalWall, (unsigned long long)totalNodes, totalNodes / totalWall / 1e6,
        wrong);
    if (threads > 1) {
        const TSearchThreads::TStatistics st = pool.Statistics();
        std::printf("threads %d: %llu split points, %llu joins, %llu cut off; %.3f s idle in all\n",
                    threads, (unsigned long long)st.Splits, (unsigned long long)st.Joins,
                    (unsigned long long)st.CutSplits, st.IdleSeconds);
    }
    return wrong == 0 ? 0 : 1;
}
