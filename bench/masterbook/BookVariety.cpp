// bench_book_variety [GAMES] [LEVEL] [MODULE]: GAMES games (default 100) of master.qai
// (or MODULE) against itself from the usual start at LEVEL (1..3 as in the game, default
// 2), through the game's own rules. Prints every game's transcript, then how many of the
// games are distinct, how many distinct lines of their first 10 and 20 moves there are,
// and how many moves a game were answered within a millisecond (at levels 2 and 3 the
// book's moves and forced ones). The module's environment (QUORVEL_MASTER_BOOK,
// QUORVEL_MASTER_VARIETY) applies as in the game.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "Position.h"
#include "QuorvelAI.h"

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 100;
    const int level = (argc > 2 ? std::atoi(argv[2]) : 2) - 1;
    const char* path = argc > 3 ? argv[3] : MASTER_QAI_PATH;
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    auto move = module ? reinterpret_cast<TMakeMoveProc>(dlsym(module, "MakeMove")) : nullptr;
    if (!move || games < 1 || level < 0 || level > 2) {
        std::fprintf(stderr, "usage: bench_book_variety [GAMES] [LEVEL 1..3] [MODULE]\n");
        return 2;
    }
    std::set<std::string> whole, first10, first20;
    long instant = 0;
    for (int g = 0; g < games; ++g) {
        TPosition pos = TPosition::Start(0);
        std::string line;
        while (!pos.GameOver()) {
            uint8_t board[64];
            for (int k = 0; k < 64; ++k) {
                const TSide c = pos.FBoard[TSquare::FromRowMajor(k)];
                board[k] = c == kNone ? 0 : c == pos.FSideToMove ? 1 : 2;
            }
            const auto t0 = std::chrono::steady_clock::now();
            const int sq = move(board, 1, uint8_t(level));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            if (ms < 1) ++instant;
            if (!pos.Play(TSquare::FromRowMajor(sq))) {
                std::fprintf(stderr, "game %d: the module answered %d, not a legal move\n", g, sq);
                return 1;
            }
            line += SquareName(TSquare::FromRowMajor(sq));
            if (line.size() == 20) first10.insert(line);
            if (line.size() == 40) first20.insert(line);
        }
        const TDiscCounts c = pos.Counts();
        std::printf("%s %d-%d\n", line.c_str(), c.Black, c.White);
        std::fflush(stdout);
        whole.insert(line);
    }
    std::printf(
        "%d games at level %d: %zu distinct, %zu distinct first 10 moves, %zu distinct "
        "first 20 moves, %.1f instant moves a game\n",
        games, level + 1, whole.size(), first10.size(), first20.size(), double(instant) / games);
    dlclose(module);
    return 0;
}
