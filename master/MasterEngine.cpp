#include "MasterEngine.h"

#include <algorithm>

#include "MasterLevels.h"
#include "ThreadCount.h"

namespace master::inline MASTER_ISA {

namespace {

struct TLevelSettings {
    int Depth;              // deepest midgame search (level 0: the depth of every move)
    uint64_t MidgameNodes;  // midgame budget
    int ExactEmpties;       // solve exactly from this many empty squares
    int TryExactEmpties;    // try to, within the endgame budget, from this many
    uint64_t EndgameNodes;  // endgame budget
    int Blur;               // level 0: move values vary by up to this much
    int SlipPercent;        // level 0: in about this share of positions, any legal move
};

// The empty squares from which each level plays exactly are the figures the help states
// (MasterLevels.h).
constexpr TLevelSettings kLevels[kLevelCount] = {
    {1, 20000, kExactEmpties[0], kTryExactEmpties[0], 1000000, 4 * kDisc, 40},
    {60, 600000, kExactEmpties[1], kTryExactEmpties[1], 5000000, 0, 0},
    {60, 3200000, kExactEmpties[2], kTryExactEmpties[2], 32000000, 0, 0},
};
// On several threads (level 0 stays on one) the budgets grow with the threads, as the
// positions a search visits in the same time do; the top level then solves exactly from
// kExactEmptiesOnThreads (MasterLevels.h), within this budget a thread, so that the safety
// cap rather than the budget ends the search.
constexpr int kTopLevel = 2;
constexpr uint64_t kParallelTopEndgameNodes = 48000000;

TLevelSettings OnThreads(TLevelSettings s, int level, int threads) {
    if (threads == 1 || s.Blur) return s;
    s.MidgameNodes *= uint64_t(threads);
    s.EndgameNodes *= uint64_t(threads);
    if (level == kTopLevel) {
        s.ExactEmpties = s.TryExactEmpties = kExactEmptiesOnThreads[kTopLevel];
        s.EndgameNodes = kParallelTopEndgameNodes * uint64_t(threads);
    }
    return s;
}

constexpr auto kSafetyCap = std::chrono::milliseconds(1600);

// Move values for analysis.
struct TAnalysisSettings {
    int Depth;              // deepest midgame search of each move
    uint64_t MidgameNodes;  // budget of the estimates
    int TryExactEmpties;    // exact values from this many empties, within:
    uint64_t EndgameNodes;  // the budget of the exact values
};
// kAnalysisExactEmpties (MasterLevels.h): exact at every level, with no budget.
constexpr TAnalysisSettings kAnalysis[kLevelCount] = {
    {10, 500000, kAnalysisTryExactEmpties[0], 4000000},
    {14, 1500000, kAnalysisTryExactEmpties[1], 15000000},
    {20, 4000000, kAnalysisTryExactEmpties[2], 40000000},
};
constexpr auto kAnalysisCap = std::chrono::milliseconds(10000);

// Evaluation units to whole discs, rounded to the nearest, within -64..64.
int ToDiscs(int v) {
    const int d = (v >= 0 ? v + kDisc / 2 : v - kDisc / 2) / kDisc;
    return std::clamp(d, -64, 64);
}
constexpr int kNoSquare = 54;  // the answer when the side to move has no legal square

// A fixed value in -range..range for a position and a move.
int Blur(TBits P, TBits O, int move, int range) {
    TBits h = P * 0x9E3779B97F4A7C15ULL ^ O * 0xC2B2AE3D27D4EB4FULL ^
              TBits(move + 1) * 0x165667B19E3779F9ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return int(h % TBits(2 * range + 1)) - range;
}

}  // namespace

TMasterEngine::TMasterEngine() : TMasterEngine(SearchThreadCount()) {}

TMasterEngine::TMasterEngine(int threads)
    : midTable_(18),
      endTable_(20),
      mid_(midTable_, control_, eval_),
      end_(endTable_, control_, mid_),
      threads_(threads, midTable_, endTable_, eval_, control_, mid_, end_) {}

namespace {

void ReadBoard(const uint8_t* board, TBits& P, TBits& O) {
    P = O = 0;
    for (int k = 0; k < 64; ++k) {
        if (board[k] == 1) P |= Bit(k);
        if (board[k] == 2) O |= Bit(k);
    }
}

}  // namespace

TSearchControl::TClock::time_point TMasterEngine::Deadline(std::chrono::milliseconds cap) const {
    return capped_ ? TSearchControl::TClock::now() + cap
                   : TSearchControl::TClock::time_point::max();
}

uint8_t TMasterEngine::MakeMove(const uint8_t* board, uint8_t level) {
    level_ = EffectiveLevel(level);
    report_ = TReport{};
    TBits P, O;
    ReadBoard(board, P, O);
    const TBits moves = Moves(P, O);
    if (!moves) return kNoSquare;
    if (!WithoutFirst(moves)) return uint8_t(FirstSquare(moves));
    control_.Nodes = 0;
    mid_.Forget();
    int square;
    if (kLevels[level_].Blur) {
        square = ChooseLoosely(P, O);
    } else {
        const TSearchThreads::TSession session(threads_);
        square = Choose(P, O);
    }
    report_.Nodes = control_.Nodes;
    return uint8_t(square);
}

int TMasterEngine::ChooseLoosely(TBits P, TBits O) {
    const TLevelSettings& s = kLevels[level_];
    const int empties = 64 - Count(P | O);
    if (empties <= s.ExactEmpties) {
        control_.Unlimit();
        endTable_.Clear();
        const TEndgameSolver::TResult r = end_.Solve(P, O);
        report_.Exact = true;
        report_.Score = r.Score;
        return r.Move;
    }
    // A slip: now and then a move that is merely legal, the same one for the same position.
    const TBits legal = Moves(P, O);
    if (Blur(P, O, 64, 50) + 50 < s.SlipPercent) {
        TBits m = legal;
        for (int skip = (Blur(P, O, 65, 32) + 32) % Count(legal); skip > 0; --skip)
            m = WithoutFirst(m);
        report_.Depth = 0;
        return FirstSquare(m);
    }
    control_.Limit(s.MidgameNodes, Deadline(kSafetyCap));
    midTable_.Clear();
    int best = -1, bestValue = 0;
    for (TBits m = Moves(P, O); m; m = WithoutFirst(m)) {
        const int x = FirstSquare(m);
        const int v = mid_.MoveValue(P, O, x, s.Depth) + Blur(P, O, x, s.Blur);
        if (control_.Stopped()) break;
        if (best < 0 || v > bestValue) {
            best = x;
            bestValue = v;
        }
    }
    if (best < 0) best = FirstSquare(Moves(P, O));
    report_.Depth = s.Depth;
    report_.Score = bestValue;
    return best;
}

int TMasterEngine::Choose(TBits P, TBits O) {
    const TLevelSettings s = OnThreads(kLevels[level_], level_, threads_.Count());
    const auto deadline = Deadline(kSafetyCap);
    const int empties = 64 - Count(P | O);
    const bool endgame = empties <= s.TryExactEmpties;

    // The midgame search: the answer far from the end, the fallback and the first move
    // to try near it.
    control_.Limit(endgame ? s.MidgameNodes / 8 : s.MidgameNodes, deadline);
    midTable_.Clear();
    const TMidgameSearch::TResult mid = mid_.Search(P, O, s.Depth);
    report_.Depth = mid.Depth;
    report_.Score = mid.Score;
    if (!endgame) return mid.Move;

    control_.Limit(control_.Nodes + s.EndgameNodes, deadline);
    endTable_.Clear();
    // On threads the move need only be proven best; one thread keeps the exact search of
    // old, and with it its positions searched.
    const TEndgameSolver::TGoal goal =
        threads_.Count() > 1 ? TEndgameSolver::TGoal::BestMove : TEndgameSolver::TGoal::Score;
    const TEndgameSolver::TResult r = end_.Solve(P, O, mid.Move, goal);
    if (r.Complete) {
        report_.Exact = true;
        report_.AtLeast = r.AtLeast;
        report_.Score = r.Score;
        return r.Move;
    }
    if (r.SignKnown && r.Score >= 0) {  // a move that surely wins, or draws
        report_.Sign = true;
        return r.Move;
    }
    return mid.Move;
}

bool TMasterEngine::EvaluateMoves(const uint8_t* board, uint8_t level, int8_t* values,
                                  uint8_t* flags) {
    // The level byte is read as by MakeMove, but an analysis does not change the level
    // that a later MakeMove with an out-of-range byte repeats.
    // The same budgets on any number of threads: more threads answer sooner.
    const TAnalysisSettings& s = kAnalysis[EffectiveLevel(level)];
    const TSearchThreads::TSession session(threads_);
    TBits P, O;
    ReadBoard(board, P, O);
    std::fill(values, values + 64, int8_t(0));
    std::fill(flags, flags + 64, uint8_t(0));
    const TBits moves = Moves(P, O);
    const int empties = 64 - Count(P | O);
    control_.Nodes = 0;
    mid_.Forget();
    const auto deadline = Deadline(kAnalysisCap);

    int estimate[64] = {};
    if (empties > kAnalysisExactEmpties) {
        control_.Limit(s.MidgameNodes, deadline);
        EstimateMoves(P, O, std::min(s.Depth, empties), estimate);
        for (TBits m = moves; m; m = WithoutFirst(m)) {
            const int x = FirstSquare(m);
            values[x] = int8_t(ToDiscs(estimate[x]));
            flags[x] = 1;
        }
    }
    if (empties > s.TryExactEmpties) return true;

    // Exact values, the most promising moves first (they fill the table for the others).
    int order[32], n = 0;
    for (TBits m = moves; m; m = WithoutFirst(m)) order[n++] = FirstSquare(m);
    std::stable_sort(order, order + n, [&](int a, int b) { return estimate[a] > estimate[b]; });
    if (empties <= kAnalysisExactEmpties) control_.Unlimit();
    else control_.Limit(control_.Nodes + s.EndgameNodes, deadline);
    endTable_.Clear();
    for (int i = 0; i < n; ++i) {
        const int x = order[i];
        const TBits f = Flips(x, P, O);
        const TEndgameSolver::TResult r = end_.Solve(O & ~f, P | f | Bit(x));
        if (!r.Complete) break;
        values[x] = int8_t(-r.Score);
        flags[x] = 2;
    }
    return true;
}

void TMasterEngine::EstimateMoves(TBits P, TBits O, int maxDepth, int* values) {
    midTable_.Clear();
    const TBits moves = Moves(P, O);
    for (TBits m = moves; m; m = WithoutFirst(m)) {  // depth 0: the evaluation after the move
        const int x = FirstSquare(m);
        const TBits f = Flips(x, P, O);
        values[x] = -eval_(O & ~f, P | f | Bit(x));
    }
    int found[64];
    for (int depth = 1; depth <= maxDepth; ++depth) {
        const uint64_t before = control_.Nodes;
        for (TBits m = moves; m; m = WithoutFirst(m)) {
            const int x = FirstSquare(m);
            found[x] = mid_.MoveValue(P, O, x, depth);
            if (control_.Stopped()) return;  // an unfinished depth is not used
        }
        for (TBits m = moves; m; m = WithoutFirst(m))
            values[FirstSquare(m)] = found[FirstSquare(m)];
        // The next depth costs a few times this one: start it only if it can end.
        if (control_.Remaining() < 2 * (control_.Nodes - before)) return;
    }
}

}  // namespace master::inline MASTER_ISA

std::unique_ptr<master::IEngine> master::MASTER_NEW_ENGINE() {
    return std::make_unique<master::TMasterEngine>();
}
