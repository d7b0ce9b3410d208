// quorvel-match: a match between two AI modules through the real rules and AI host.
//
// The openings are the distinct positions after a few moves from the usual start,
// taken at even steps from the list of all of them, so a run always plays the same
// ones. Each opening is played twice, each module once with black. Prints every game
// and then the score of module A (a win 1, a draw 1/2), the discs and the time each
// module took per move.
//
//   quorvel-match --a MODULE[:LEVEL] --b MODULE[:LEVEL] [--openings N] [--plies P]
//
// A module is a file name in the program folder or a path; LEVEL is 1 to 3 as in the
// game, 3 when left out.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AI.h"
#include "GameCtrl.h"
#include "GameNumbers.h"
#include "TerminalAIView.h"

namespace {

struct TMatchSide {
    std::string Module;
    uint8_t Level = kToolLevels - 1;  // 0-based inside, as the game keeps it
    // Per game of the match.
    int Moves = 0;
    double Seconds = 0, Longest = 0;
};

using TOpening = std::vector<TSquare>;

std::string Describe(const TMatchSide& s) {
    return s.Module + " level " + std::to_string(s.Level + 1);
}

// MODULE[:LEVEL] of `option` into `side`; the problem in words, or nothing.
std::string ParseSide(const std::string& option, const std::string& text, TMatchSide& side) {
    const auto colon = text.rfind(':');
    side.Module = text.substr(0, colon);
    if (side.Module.empty()) return option + " needs a module file";
    if (colon != std::string::npos) {
        const TGameNumber level = ReadGameNumber(text.substr(colon + 1), kToolLevels, "level",
                                                 option, option + " " + text);
        if (!level.Index) return level.Problem;
        side.Level = *level.Index;
    }
    return {};
}

void StartBoard(TGame& game) {
    game.Settings().FStartupType = 0;
    game.ResetGame();
    game.NewBoard();
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    game.FBlack.Kind = game.FWhite.Kind = kLocal;  // the match asks the modules itself
    game.SetTurn(kBlack);
}

// Every distinct position after `plies` moves (in the order of a depth-first walk over
// the squares in row-major order), with the moves that first reach it.
void CollectOpenings(const TPosition& pos, int plies, TOpening& line,
                     std::map<std::string, TOpening>& seen, std::vector<TOpening>& out) {
    if (int(line.size()) == plies) {
        std::string key;
        for (TSide c : pos.FBoard) key += char('0' + SideByte(c));
        key += char('0' + SideByte(pos.FSideToMove));
        if (seen.emplace(key, line).second) out.push_back(line);
        return;
    }
    for (const TSquare& sq : pos.LegalMoves(pos.FSideToMove)) {
        TPosition next = pos;
        next.Play(sq);
        if (next.GameOver()) continue;  // a game over this early is no opening
        line.push_back(sq);
        CollectOpenings(next, plies, line, seen, out);
        line.pop_back();
    }
}

std::string OpeningText(const TOpening& o) {
    std::string s;
    for (const TSquare& sq : o) s += SquareName(sq);
    return s;
}

// Plays one game; returns black's discs minus white's, and sets `failed` when a module
// failed or answered with a square that is not legal (that module then loses by 64).
int PlayGame(TGame& game, const TOpening& opening, TMatchSide& black, TMatchSide& white,
             TAIUnit& blackUnit, TAIUnit& whiteUnit, bool& failed) {
    StartBoard(game);
    game.FBlack.Level = black.Level;
    game.FWhite.Level = white.Level;
    for (const TSquare& sq : opening) game.ApplyMove(sq, game.CurrentPlayer()->Side);
    failed = false;
    for (;;) {
        const TSide side = game.CurrentPlayer()->Side;
        TMatchSide& s = side == kBlack ? black : white;
        TAIUnit& unit = side == kBlack ? blackUnit : whiteUnit;
        const auto t0 = std::chrono::steady_clock::now();
        const std::optional<TSquare> sq = unit.ComputerMove(side);
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++s.Moves;
        s.Seconds += secs;
        s.Longest = std::max(s.Longest, secs);
        if (!sq || !sq->Valid() ||
            game.Position().FlipCounts(TSquare(sq->Col, sq->Row), side).Total == 0) {
            std::fprintf(stderr, "quorvel-match: %s failed or chose a square that is not legal\n",
                         Describe(s).c_str());
            failed = true;
            return side == kBlack ? -64 : 64;
        }
        if (game.ApplyMove(TSquare(sq->Col, sq->Row), side) == TMoveResult::GameOver) break;
    }
    return int(game.DiscCount(kBlack)) - int(game.DiscCount(kWhite));
}

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: quorvel-match --a MODULE[:LEVEL] --b MODULE[:LEVEL] [--openings N] "
                 "[--plies P]\n"
                 "  MODULE      a module file in the program folder, or a path\n"
                 "  LEVEL       1 to 3, as in the game; default 3\n"
                 "  --openings  how many openings, each played with both colours; default 20\n"
                 "  --plies     moves in each opening; default 6\n");
}

}  // namespace

int main(int argc, char** argv) {
    TMatchSide a, b;
    int openings = 20, plies = 6;
    bool haveA = false, haveB = false;
    const auto side = [&](const std::string& option, const char* text, TMatchSide& into) {
        const std::string problem = ParseSide(option, text, into);
        if (!problem.empty()) std::fprintf(stderr, "quorvel-match: %s\n", problem.c_str());
        return problem.empty();
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--a" && hasValue) {
            if (!(haveA = side(arg, argv[++i], a))) return 2;
        } else if (arg == "--b" && hasValue) {
            if (!(haveB = side(arg, argv[++i], b))) return 2;
        } else if (arg == "--openings" && hasValue) {
            openings = std::atoi(argv[++i]);
        } else if (arg == "--plies" && hasValue) {
            plies = std::atoi(argv[++i]);
        } else {
            Usage(stderr);
            return 2;
        }
    }
    if (!haveA || !haveB || openings < 1 || plies < 0 || plies > 12) {
        Usage(stderr);
        return 2;
    }

    TGame start;
    StartBoard(start);
    TOpening line;
    std::map<std::string, TOpening> seen;
    std::vector<TOpening> all;
    CollectOpenings(start.Position(), plies, line, seen, all);
    std::vector<TOpening> chosen;
    const size_t count = std::min(all.size(), size_t(openings));
    for (size_t i = 0; i < count; ++i) chosen.push_back(all[i * all.size() / count]);

    TGame game;  // played again for every game of the match
    TTerminalAIView view;
    std::string moduleA = a.Module, moduleB = b.Module;
    TAIUnit unitA(game, view, moduleA), unitB(game, view, moduleB);
    if (!unitA.LoadModule() || !unitB.LoadModule()) {
        std::fprintf(stderr, "quorvel-match: a module could not be loaded; match failed\n");
        return 1;
    }

    std::printf("%s (A) against %s (B): %zu openings of %d moves, each with both colours\n",
                Describe(a).c_str(), Describe(b).c_str(), chosen.size(), plies);
    double points = 0;
    int wins = 0, draws = 0, losses = 0, discs = 0, failures = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        for (int aBlack = 1; aBlack >= 0; --aBlack) {
            bool failed = false;
            const int diff = aBlack ? PlayGame(game, chosen[i], a, b, unitA, unitB, failed)
                                    : PlayGame(game, chosen[i], b, a, unitB, unitA, failed);
            const int forA = aBlack ? diff : -diff;
            failures += failed;
            discs += forA;
            if (forA > 0) ++wins, points += 1;
            if (forA == 0) ++draws, points += 0.5;
            if (forA < 0) ++losses;
            std::printf("opening %2zu %-*s A %s: %+3d  (A %d wins, %d draws, %d losses)\n", i + 1,
                        plies * 2, OpeningText(chosen[i]).c_str(), aBlack ? "black" : "white", forA,
                        wins, draws, losses);
            std::fflush(stdout);
        }
    }
    const int games = int(chosen.size()) * 2;
    std::printf("\n%s against %s: %.1f of %d (%d wins, %d draws, %d losses), discs %+.1f a game\n",
                Describe(a).c_str(), Describe(b).c_str(), points, games, wins, draws, losses,
                double(discs) / games);
    for (const TMatchSide* s : {&a, &b})
        std::printf("  %-28s %5d moves, %.3f s a move on average, longest %.3f s\n",
                    Describe(*s).c_str(), s->Moves, s->Moves ? s->Seconds / s->Moves : 0.0,
                    s->Longest);
    if (failures) std::printf("%d games ended by a failing module\n", failures);
    return failures ? 1 : 0;
}
