#include "MasterEngine.h"

#include <algorithm>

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

constexpr TLevelSettings kLevels[3] = {
    {1, 20000, 6, 6, 1000000, 4 * kDisc, 40},
    {60, 600000, 16, 18, 5000000, 0, 0},
    {60, 3200000, 20, 22, 24000000, 0, 0},
};

constexpr auto kSafetyCap = std::chrono::milliseconds(1600);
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

TMasterEngine::TMasterEngine()
    : midTable_(18),
      endTable_(20),
      mid_(midTable_, control_, eval_),
      end_(endTable_, control_, mid_) {}

uint8_t TMasterEngine::MakeMove(const uint8_t* board, uint8_t level) {
    level_ = EffectiveLevel(level);
    report_ = TReport{};
    TBits P = 0, O = 0;
    for (int k = 0; k < 64; ++k) {
        if (board[k] == 1) P |= Bit(k);
        if (board[k] == 2) O |= Bit(k);
    }
    const TBits moves = Moves(P, O);
    if (!moves) return kNoSquare;
    if (!WithoutFirst(moves)) return uint8_t(FirstSquare(moves));
    control_.Nodes = 0;
    const int square = kLevels[level_].Blur ? ChooseLoosely(P, O) : Choose(P, O);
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
    control_.Limit(s.MidgameNodes, TSearchControl::TClock::now() + kSafetyCap);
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
    const TLevelSettings& s = kLevels[level_];
    const auto deadline = TSearchControl::TClock::now() + kSafetyCap;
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
    const TEndgameSolver::TResult r = end_.Solve(P, O, mid.Move);
    if (r.Complete) {
        report_.Exact = true;
        report_.Score = r.Score;
        return r.Move;
    }
    if (r.SignKnown && r.Score >= 0) {  // a move that surely wins, or draws
        report_.Sign = true;
        return r.Move;
    }
    return mid.Move;
}

}  // namespace master::inline MASTER_ISA

std::unique_ptr<master::IEngine> master::MASTER_NEW_ENGINE() {
    return std::make_unique<master::TMasterEngine>();
}
