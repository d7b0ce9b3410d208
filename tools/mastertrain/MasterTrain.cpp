// quorvel-mastertrain: fits the master module's evaluation to positions of games the
// engine plays against itself, and writes the weights as master/EvaluationWeights.inc.
//
//   quorvel-mastertrain OUTPUT [--games N] [--per-stage N] [--depth D] [--exact E]
//                              [--rounds R] [--seed S] [--blend B] [--refine]
//
// One round: play N games (a few random moves to open, then mostly the best move of a
// short search with the current weights, now and then a random one), keep up to
// --per-stage positions of each stage, and fit the stages from the end of the game
// backwards. A position with at most E empty squares is valued by the exact solver; an
// earlier one by a D-ply search whose leaves lie in stages already fitted. Each stage is
// a least-squares fit (Adam) with a small penalty on pattern weights, mirror images
// sharing one weight. With --blend B the positions of the two neighbouring stages join
// a stage's fit, each counting B times a position of its own (a stage has thousands of
// pattern weights and only --per-stage positions; its neighbours look much alike); the
// stages are then fitted once more at the end of the round, when both neighbours are
// valued. With --refine the fit starts from the weights the round began with and its
// penalty pulls towards them rather than towards 0, so a pattern the new positions show
// seldom or never keeps what earlier runs learnt of it. Everything is seeded, so a run
// repeats.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "Endgame.h"
#include "Evaluation.h"
#include "Midgame.h"
#include "StageFit.h"

using namespace master;

namespace {

struct TOptions {
    std::string Output;
    int Games = 3000;
    int PerStage = 8000;
    int Depth = 6;
    int Exact = 15;
    int Rounds = 1;
    uint32_t Seed = 20260101;
    double Blend = 0;
    bool Refine = false;
};

struct TPosition {
    TBits P, O;
};

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Self-play games; every position with a move for the side to move, once.
std::vector<TPosition> PlayGames(const TOptions& opt, TEvaluation& eval, std::mt19937& rng) {
    TTranspositionTable table(16);
    TSearchControl control;
    TMidgameSearch search(table, control, eval);
    std::vector<TPosition> out;
    std::unordered_set<uint64_t> seen;
    for (int g = 0; g < opt.Games; ++g) {
        TBits P = Bit(28) | Bit(35), O = Bit(27) | Bit(36);  // black to move
        const int randomPlies = 4 + int(rng() % 10);
        for (int ply = 0;; ++ply) {
            TBits moves = Moves(P, O);
            if (!moves) {
                if (!Moves(O, P)) break;
                std::swap(P, O);
                moves = Moves(P, O);
            }
            const uint64_t key = P * 0x9E3779B97F4A7C15ULL ^ O * 0xC2B2AE3D27D4EB4FULL;
            if (seen.insert(key).second) out.push_back({P, O});
            int square;
            if (ply < randomPlies || rng() % 100 < 12) {
                int n = int(rng() % unsigned(Count(moves)));
                while (n--) moves = WithoutFirst(moves);
                square = FirstSquare(moves);
            } else {
                table.Clear();
                control.Unlimit();
                square = search.Search(P, O, 2).Move;
            }
            const TBits f = Flips(square, P, O);
            const TBits nP = O & ~f, nO = P | f | Bit(square);
            P = nP;
            O = nO;
        }
    }
    return out;
}

void Report(const TFitResult& fit) {
    std::printf("    rms error %.2f discs over %zu positions\n", fit.RmsError / kDisc,
                fit.Positions);
}

void Write(const TOptions& opt, const TEvaluation& eval) {
    FILE* out = std::fopen(opt.Output.c_str(), "w");
    if (!out) {
        std::perror(opt.Output.c_str());
        std::exit(1);
    }
    char blend[32] = "";
    if (opt.Blend > 0) std::snprintf(blend, sizeof blend, " --blend %.2f", opt.Blend);
    std::fprintf(out,
                 "// The evaluation's weights, by stage (empty squares / 4). Written by\n"
                 "// quorvel-mastertrain (tools/mastertrain) with --games %d --per-stage %d "
                 "--depth %d\n// --exact %d --rounds %d --seed %u%s%s; a pattern weight stands "
                 "for its mirror\n// image too, and patterns not listed weigh 0.\n"
                 "struct TTrainedEntry {\n    uint8_t Stage;\n    uint16_t Index;\n"
                 "    int16_t Value;\n};\n\n"
                 "// Mobility, corner moves, potential mobility, frontier, stable, discs, parity, "
                 "bias.\nconst int32_t kTrainedScalars[16][8] = {\n",
                 opt.Games, opt.PerStage, opt.Depth, opt.Exact, opt.Rounds, opt.Seed, blend,
                 opt.Refine ? " --refine" : "");
    for (int s = 0; s < TEvaluation::kStages; ++s) {
        std::fprintf(out, "    {");
        for (int i = 0; i < TEvaluation::kScalars; ++i)
            std::fprintf(out, "%s%d", i ? ", " : "", eval.Stage(s).Scalars[i]);
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    const auto table = [&](const char* name, int size, auto weight, auto mirror) {
        std::fprintf(out, "\nconst TTrainedEntry %s[] = {\n", name);
        int column = 0;
        for (int s = 0; s < TEvaluation::kStages; ++s)
            for (int i = 0; i < size; ++i) {
                const int w = weight(s, i);
                if (w == 0 || mirror(i) < i) continue;
                std::fprintf(out, "%s{%d,%d,%d},", column == 0 ? "    " : "", s, i, w);
                if (++column == 6) {
                    std::fprintf(out, "\n");
                    column = 0;
                }
            }
        std::fprintf(out, "%s{0, 0, 0}};\n", column ? "\n    " : "    ");
    };
    table(
        "kTrainedEdges", TEvaluation::kEdgeConfigs,
        [&](int s, int i) { return int(eval.Stage(s).Edge[i]); }, TEvaluation::MirrorEdge);
    table(
        "kTrainedCorners", TEvaluation::kCornerConfigs,
        [&](int s, int i) { return int(eval.Stage(s).Corner[i]); }, TEvaluation::MirrorCorner);
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
    TOptions opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--games" && more) opt.Games = std::atoi(argv[++i]);
        else if (a == "--per-stage" && more) opt.PerStage = std::atoi(argv[++i]);
        else if (a == "--depth" && more) opt.Depth = std::atoi(argv[++i]);
        else if (a == "--exact" && more) opt.Exact = std::atoi(argv[++i]);
        else if (a == "--rounds" && more) opt.Rounds = std::atoi(argv[++i]);
        else if (a == "--seed" && more) opt.Seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--blend" && more) opt.Blend = std::atof(argv[++i]);
        else if (a == "--refine") opt.Refine = true;
        else if (a[0] != '-' && opt.Output.empty()) opt.Output = a;
        else {
            std::fprintf(stderr,
                         "usage: quorvel-mastertrain OUTPUT [--games N] [--per-stage N] "
                         "[--depth D] [--exact E] [--rounds R] [--seed S] [--blend B] "
                         "[--refine]\n");
            return 2;
        }
    }
    if (opt.Output.empty()) {
        std::fprintf(stderr, "quorvel-mastertrain: no output file named\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::mt19937 rng(opt.Seed);
    TEvaluation eval;
    TTranspositionTable table(18);
    TSearchControl control;
    TMidgameSearch search(table, control, eval);
    TTranspositionTable endTable(18);
    TEndgameSolver solver(endTable, control, search);

    for (int round = 1; round <= opt.Rounds; ++round) {
        const double t0 = Seconds();
        std::vector<TPosition> positions = PlayGames(opt, eval, rng);
        std::printf("round %d: %zu positions from %d games (%.0f s)\n", round, positions.size(),
                    opt.Games, Seconds() - t0);
        // The weights the round began with, or none.
        std::vector<TEvaluation::TStage> prior(TEvaluation::kStages);
        if (opt.Refine)
            for (int s = 0; s < TEvaluation::kStages; ++s) prior[s] = eval.Stage(s);
        std::vector<std::vector<TSample>> valued(TEvaluation::kStages);
        std::vector<std::vector<TPosition>> byStage(TEvaluation::kStages);
        for (const TPosition& p : positions)
            byStage[TEvaluation::StageOf(64 - Count(p.P | p.O))].push_back(p);
        for (int s = 0; s < TEvaluation::kStages; ++s) {
            std::vector<TPosition>& list = byStage[s];
            std::shuffle(list.begin(), list.end(), rng);
            if (int(list.size()) > opt.PerStage) list.resize(size_t(opt.PerStage));
            if (list.size() < 50) continue;
            const double t1 = Seconds();
            std::vector<TSample>& samples = valued[s];
            for (const TPosition& p : list) {
                const int empties = 64 - Count(p.P | p.O);
                double label;
                control.Unlimit();
                if (empties <= opt.Exact) {
                    endTable.Clear();
                    label = solver.Score(p.P, p.O) * double(kDisc);
                } else {
                    table.Clear();
                    label = search.Search(p.P, p.O, opt.Depth).Score;
                }
                samples.push_back({TEvaluation::Features(p.P, p.O), label});
            }
            std::printf("  stage %2d (%2d-%2d empties): %zu positions valued in %.0f s\n", s, 4 * s,
                        4 * s + 3, samples.size(), Seconds() - t1);
            Report(FitStage(FitSet(valued, s, opt.Blend), prior[s], eval.Stage(s)));
        }
        if (opt.Blend > 0) {
            std::printf("  all stages again, with both neighbours:\n");
            for (int s = 0; s < TEvaluation::kStages; ++s)
                if (valued[s].size() >= 50)
                    Report(FitStage(FitSet(valued, s, opt.Blend), prior[s], eval.Stage(s)));
        }
        Write(opt, eval);
        std::printf("round %d written to %s (%.0f s)\n", round, opt.Output.c_str(), Seconds() - t0);
    }
    return 0;
}
