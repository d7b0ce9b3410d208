// quorvel-balanced: writes the list of balanced openings, the 8-move lines from the usual
// start that the master engine judges within a few discs of even.
//
//   quorvel-balanced OUTPUT [--depth D] [--margin M] [--threads T]
//
// Every line of 8 moves from the usual start (d5 and e4 black, black to move) that
// begins with f5 and has no pass is played out; since the other three first moves are
// images of f5 under the board's symmetries, these reach every 8-move position up to
// symmetry. Lines whose positions are images of one another are one opening, kept as the
// line that comes first when the moves are compared square by square in row-major order
// (a1, b1, ..., h8). Each position, black to move, is judged by balanced::TJudge (a
// midgame search D plies deep, default 12, its value a function of the position and the
// depth alone); those within M discs of even (default 2) are written, sorted by their
// line, with the value for black. T threads (default: every processor the program may
// use) judge positions side by side; the list is the same for any T.
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BalancedJudge.h"
#include "Bitboard.h"
#include "OpeningBook.h"

using namespace master;

namespace {

constexpr int kPlies = 8;

struct TOptions {
    std::string Output;
    int Depth = 12;
    int Margin = 2;
    int Threads = 0;
};

struct TLine {
    std::vector<int> Squares;
    TBits P = 0, O = 0;  // black, white after the line (black to move)
    int Value = 0;
};

std::string Notation(const std::vector<int>& squares) {
    std::string s;
    for (int k : squares) {
        s += char('a' + k % 8);
        s += char('1' + k / 8);
    }
    return s;
}

// Every line from (P to move, O) of `left` more moves, in row-major order of the squares
// at every ply; the first line to reach a position up to symmetry keeps it.
void Expand(TBits P, TBits O, int left, std::vector<int>& line, std::map<book::TKey, TLine>& out) {
    if (left == 0) {
        // An even number of moves: P is black again.
        if (!Moves(P, O)) return;
        out.emplace(book::Canonical(P, O).Key, TLine{line, P, O, 0});
        return;
    }
    const TBits moves = Moves(P, O);
    for (TBits m = moves; m; m = WithoutFirst(m)) {
        const int x = FirstSquare(m);
        const TBits f = Flips(x, P, O);
        const TBits nextP = O & ~f, nextO = P | f | Bit(x);
        if (left > 1 && !Moves(nextP, nextO)) continue;  // a pass: not a line of 8 moves
        line.push_back(x);
        Expand(nextP, nextO, left - 1, line, out);
        line.pop_back();
    }
}

bool ParseOptions(int argc, char** argv, TOptions& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](int& into) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            into = int(std::strtol(argv[++i], &end, 10));
            return end && *end == 0;
        };
        bool ok = true;
        if (a == "--depth") ok = number(opt.Depth);
        else if (a == "--margin") ok = number(opt.Margin);
        else if (a == "--threads") ok = number(opt.Threads);
        else if (!a.empty() && a[0] != '-' && opt.Output.empty()) opt.Output = a;
        else ok = false;
        if (!ok) return false;
    }
    return !opt.Output.empty() && opt.Depth >= 1 && opt.Depth <= 30 && opt.Margin >= 0 &&
           opt.Threads >= 0;
}

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    TOptions opt;
    if (!ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: quorvel-balanced OUTPUT [--depth 1..30] [--margin M] "
                     "[--threads T]\n");
        return 2;
    }
    if (opt.Threads == 0) {
        cpu_set_t set;
        opt.Threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    }
    const double start = Seconds();

    // The usual start, black (d5, e4) to move, after black's f5.
    const TBits black0 = Bit(28) | Bit(35), white0 = Bit(27) | Bit(36);
    const int f5 = 4 * 8 + 5;
    const TBits f = Flips(f5, black0, white0);
    std::map<book::TKey, TLine> positions;
    std::vector<int> line{f5};
    Expand(white0 & ~f, black0 | f | Bit(f5), kPlies - 1, line, positions);

    std::vector<TLine*> work;
    for (auto& [key, l] : positions) work.push_back(&l);
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < opt.Threads; ++t)
        threads.emplace_back([&] {
            balanced::TJudge judge;
            for (size_t i; (i = next.fetch_add(1)) < work.size();)
                work[i]->Value = judge.Value(work[i]->P, work[i]->O, opt.Depth);
        });
    for (std::thread& t : threads) t.join();

    std::map<std::string, int> kept;
    for (const TLine* l : work)
        if (std::abs(l->Value) <= opt.Margin) kept.emplace(Notation(l->Squares), l->Value);

    std::ofstream out(opt.Output);
    out << "# Balanced openings: 8-move lines from the usual start (d5 and e4 black, black to\n"
           "# move), one a line: the moves in the usual notation, a tab, the value in discs\n"
           "# for black (the side to move after them).\n"
           "#\n"
           "# Written by quorvel-balanced (tools/balanced): every line of 8 moves that begins\n"
           "# with f5 and has no pass, one line kept for each position up to the board's\n"
           "# eight symmetries (the first in row-major order of the squares), each position\n"
           "# judged by the master engine's midgame search "
        << opt.Depth
        << " plies deep (no budget, nothing\n"
           "# carried over from another position), kept when within "
        << opt.Margin
        << " discs of even.\n"
           "# "
        << positions.size() << " positions judged, " << kept.size()
        << " kept. Regenerate (depth 10 takes 5 to 13 minutes on 13\n"
           "# cores, by the machine's load; the same list for any number of threads):\n"
           "#   taskset -c 0-12 build/tools/balanced/quorvel-balanced openings/balanced.txt "
           "--depth "
        << opt.Depth << " --margin " << opt.Margin << "\n";
    for (const auto& [moves, value] : kept) out << moves << '\t' << value << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", opt.Output.c_str());
        return 1;
    }
    std::printf("%zu positions judged at depth %d, %zu within %d discs, %.0f s on %d threads\n",
                positions.size(), opt.Depth, kept.size(), opt.Margin, Seconds() - start,
                opt.Threads);
    return 0;
}
