// The master module's exact endgame solver on positions #40 to #59 of the FFO endgame
// test suite (20 to 24 empty squares), single-threaded: for each position the time, the
// positions searched, their rate, the score and the chosen move against the published
// ones; then the totals. The time is the processor time of the solving thread, with the
// wall time beside it (on a shared machine the two differ).
//
//   bench_master [first [last]]      (default 40 59)
//   bench_master_v3 ...              the same with the x86-64-v3 build of the engine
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
#include "TranspositionTable.h"

using namespace master;
using benchmeasure::ThreadSeconds;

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
    const int first = argc > 1 ? std::atoi(argv[1]) : 40;
    const int last = argc > 2 ? std::atoi(argv[2]) : 59;
    TEvaluation eval;
    TTranspositionTable table(20);
    TSearchControl control;
    TTranspositionTable midTable(18);  // for the midgame searches that order moves
    TMidgameSearch midgame(midTable, control, eval);
    TEndgameSolver solver(table, control, midgame);

    std::printf(
        "FFO endgame test suite #%d-#%d, exact solve (selective searches, then the exact one "
        "around their score), %s build\n",
        first, last, enginebuild::kName);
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
        const double c0 = ThreadSeconds();
        const TEndgameSolver::TResult r = solver.Solve(P, O);
        const double s = ThreadSeconds() - c0;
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
                    control.Nodes / s / 1e6, r.Score, pos.Score, SquareName(r.Move).c_str(),
                    moveOk ? "yes" : "NO");
        std::fflush(stdout);
    }
    std::printf(
        "total %d positions: %.3f s processor time (%.3f s wall), %llu nodes, %.1f Mnps, "
        "%d wrong\n",
        count, totalTime, totalWall, (unsigned long long)totalNodes, totalNodes / totalTime / 1e6,
        wrong);
    return wrong == 0 ? 0 : 1;
}
