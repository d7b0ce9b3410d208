#include "Endgame.h"

#include <algorithm>

#include "Evaluation.h"
#include "LastMove.h"
#include "Midgame.h"
#include "SearchThreads.h"
#include "Stability.h"

namespace master::inline MASTER_ISA {

namespace {

constexpr int kInfinity = 100;            // beyond every score
constexpr int kFirstKey = 1 << 30;        // the ordering key of the table's move
constexpr int kUnrankedKey = -(1 << 30);  // and of the others before they are ranked
constexpr int kTableEmpties = 7;  // the table serves positions with this many empties or more
constexpr int kEtcEmpties = 11;   // from here the children are looked up before searching
constexpr int kSearchOrderEmpties = 13;  // from here moves are ordered by a short search
constexpr int kEvalOrderEmpties = 14;    // and from here that search uses the evaluation,
constexpr int kDeepOrderEmpties = 20;    // and from here it is a midgame search
constexpr int kDeepOrderDepth = 3;       // of this many plies after the move
// On several threads, a node splits from this many empties (below, a move's search is
// too short to pay for sharing it).
constexpr int kSplitEmpties = 12;

// Selective searches: the probable cut-off is tried from this many empties, by a
// midgame search of empties / kProbableCutDivisor plies, where it lies this many discs
// outside the window at each level of selectivity (about 1.1, 1.5 and 2 standard errors
// of such a search against the exact score, which is some 7 discs on positions from
// random games); the root runs them from kProbableCutEmpties + 4 empties.
constexpr int kProbableCutEmpties = 10;
constexpr int kProbableCutDivisor = 5;
constexpr int kProbableCutMargin[TEndgameSolver::kExact] = {8, 11, 14};
// For the best move alone the root runs the two least selective searches only: the
// proof of the best move from their guess costs less than the third would save it (on
// the top level's positions from games at 24 empties, bench_master_toplevel).
constexpr int kBestMoveSelectivity = 2;

// Quadrant of a square, 0..3, and its bit in a parity set (bit q: quadrant q holds an
// odd number of empty squares).
inline unsigned QuadrantBit(int sq) { return 1u << (((sq >> 2) & 1) | ((sq >> 4) & 2)); }

constexpr std::array<TBits, 16> MakeQuadrantMasks() {
    std::array<TBits, 16> t{};
    const TBits q[4] = {0x000000000F0F0F0FULL, 0x00000000F0F0F0F0ULL, 0x0F0F0F0F00000000ULL,
                        0xF0F0F0F000000000ULL};
    for (int set = 0; set < 16; ++set)
        for (int i = 0; i < 4; ++i)
            if (set >> i & 1) t[set] |= q[i];
    return t;
}
constexpr std::array<TBits, 16> kParityMask = MakeQuadrantMasks();

unsigned ParityOf(TBits empty) {
    unsigned parity = 0;
    for (TBits e = empty; e; e = WithoutFirst(e)) parity ^= QuadrantBit(FirstSquare(e));
    return parity;
}

// Square classes in the order the parity search tries them: corners, edges away from
// the corners, the inner squares, C-squares, X-squares.
constexpr TBits kClassOrder[5] = {kCorners, 0x3C0081818181003CULL, 0x003C7E7E7E7E3C00ULL, kCSquares,
                                  kXSquares};

// Whether O has discs enough that its stable ones could hold P to alpha or below: a
// cheap test before the count of stable discs.
inline bool StableCutPossible(TBits O, int alpha) { return 64 - 2 * Count(O) <= alpha; }

// The stable discs of O cap what P can reach: true, with the cap in `cap`, where that is
// at or below alpha. Every search layer from 3 empties up tries it first.
inline bool StableCut(TBits P, TBits O, int alpha, int& cap) {
    if (!StableCutPossible(O, alpha)) return false;
    cap = 64 - 2 * Count(StableDiscs(O, P));
    return cap <= alpha;
}

// Score of a finished game: empty squares go to the winner.
inline int FinalScore(TBits P, TBits O) {
    const int p = Count(P), o = Count(O), empties = 64 - p - o;
    const int diff = p - o;
    return diff > 0 ? diff + empties : diff < 0 ? diff - empties : 0;
}

// A quick judgement of a position for move ordering: mobility and potential mobility,
// corners counted extra.
int OrderingValue(TBits P, TBits O) {
    // 16 * (mobility + corner moves) + 4 * potential mobility + 32 * corners, each the
    // difference between the sides, summed byte by byte for both sides at once (a byte
    // holds at most 4 * 8 + 8 + 4 * 2 + 8 * 2 = 64).
    const TBitsPair moves = MovesOfBoth(P, O);
    const TBitsPair potential = Neighbours(TBitsPair{O, P}) & ~(P | O);
    constexpr TBits kCornerBits = 0x0100000000000001ULL;  // corners counted at bytes 0 and 7
    const TBitsPair discs{P, O};
    const TBitsPair corners = ((moves & kCornerBits) + ((moves >> 7) & kCornerBits)) * 4 +
                              ((discs & kCornerBits) + ((discs >> 7) & kCornerBits)) * 8;
    return 4 * ByteSumDifference(ByteCounts(moves) * 4 + ByteCounts(potential) + corners);
}

// OrderingValue one move ahead: the best reply of P by that judgement.
int OrderingSearch(TBits P, TBits O) {
    TBits m = Moves(P, O);
    if (!m) {
        if (!Moves(O, P)) return 64 * (Count(P) - Count(O));
        return -OrderingValue(O, P);
    }
    int best = -(1 << 20);
    for (; m; m = WithoutFirst(m)) {
        const int x = FirstSquare(m);
        const TBits f = Flips(x, P, O);
        best = std::max(best, -OrderingValue(O & ~f, P | f | Bit(x)));
    }
    return best;
}

// The evaluation one move ahead: the best reply of P by it.
int EvaluationSearch(TBits P, TBits O, const TEvaluation& eval) {
    TBits m = Moves(P, O);
    if (!m) {
        if (!Moves(O, P)) return kDisc * (Count(P) - Count(O));
        return -eval(O, P);
    }
    int best = -(1 << 20);
    for (; m; m = WithoutFirst(m)) {
        const int x = FirstSquare(m);
        const TBits f = Flips(x, P, O);
        best = std::max(best, -eval(O & ~f, P | f | Bit(x)));
    }
    return best;
}

}  // namespace

struct TEndgameSolver::TChild {
    TBits P, O;  // the position after the move, the opponent to move
    int Key;     // the ordering key; while Pending is not empty an upper bound of it
    int Square;
    // A key from a search one reply ahead is found lazily: Pending holds the replies not
    // yet judged, Best the best value of the opponent over those judged so far, and
    // Base the rest of the key.
    TBits Pending;
    int Best;
    int Base;
};

TEndgameSolver::TEndgameSolver(TTranspositionTable& table, TSearchControl& control,
                               TMidgameSearch& midgame)
    : table_(table), control_(control), midgame_(midgame), eval_(midgame.Evaluation()) {}

// ---- the last empties ------------------------------------------------------------------

int TEndgameSolver::Solve1(TBits P, int x) {
    ++control_.Nodes;
    const int p = Count(P);
    int n = LastFlipCount(x, P, false);
    if (n) return 2 * (p + n + 1) - 64;
    n = LastFlipCount(x, P, true);
    if (n) return 2 * (p - n) - 64;
    const int diff = 2 * p - 63;  // nobody can take the last square
    return diff > 0 ? diff + 1 : diff - 1;
}

int TEndgameSolver::Solve2(TBits P, TBits O, int alpha, int beta, int x1, int x2) {
    ++control_.Nodes;
    int best = -kInfinity;
    TBits f;
    if ((O & kNeighbour[x1]) && (f = Flips(x1, P, O))) {
        best = -Solve1(O & ~f, x2);
        if (best >= beta) return best;
    }
    if ((O & kNeighbour[x2]) && (f = Flips(x2, P, O))) {
        const int v = -Solve1(O & ~f, x1);
        return std::max(v, best);
    }
    if (best > -kInfinity) return best;
    // P passes: the opponent plays, P answers on the last square.
    best = kInfinity;
    if ((P & kNeighbour[x1]) && (f = Flips(x1, O, P))) {
        best = Solve1(P & ~f, x2);
        if (best <= alpha) return best;
    }
    if ((P & kNeighbour[x2]) && (f = Flips(x2, O, P))) return std::min(best, Solve1(P & ~f, x1));
    if (best < kInfinity) return best;
    return FinalScore(P, O);
}

int TEndgameSolver::Solve3(TBits P, TBits O, int alpha, int beta, int x1, int x2, int x3) {
    ++control_.Nodes;
    if (int cap; StableCut(P, O, alpha, cap)) return cap;
    // The square alone in its quadrant (odd parity) first.
    const unsigned q1 = QuadrantBit(x1), q2 = QuadrantBit(x2), q3 = QuadrantBit(x3);
    if (q1 == q2) std::swap(x1, x3);
    else if (q1 == q3) std::swap(x1, x2);
    int best = -kInfinity;
    const int order[3][3] = {{x1, x2, x3}, {x2, x1, x3}, {x3, x1, x2}};
    for (const auto& m : order) {
        if (!(O & kNeighbour[m[0]])) continue;
        const TBits f = Flips(m[0], P, O);
        if (!f) continue;
        const int v = -Solve2(O & ~f, P | f | Bit(m[0]), -beta, -std::max(alpha, best), m[1], m[2]);
        if (v > best) {
            best = v;
            if (v >= beta) return v;
        }
    }
    if (best > -kInfinity) return best;
    best = kInfinity;
    for (const auto& m : order) {
        if (!(P & kNeighbour[m[0]])) continue;
        const TBits f = Flips(m[0], O, P);
        if (!f) continue;
        const int v = Solve2(P & ~f, O | f | Bit(m[0]), alpha, std::min(beta, best), m[1], m[2]);
        if (v < best) {
            best = v;
            if (v <= alpha) return v;
        }
    }
    if (best < kInfinity) return best;
    return FinalScore(P, O);
}

int TEndgameSolver::Solve4(TBits P, TBits O, int alpha, int beta, unsigned parity) {
    ++control_.Nodes;
    if (int cap; StableCut(P, O, alpha, cap)) return cap;
    // The four empties, those of odd quadrants first.
    const TBits empty = ~(P | O);
    int sq[4], n = 0;
    for (TBits e = empty & kParityMask[parity]; e; e = WithoutFirst(e)) sq[n++] = FirstSquare(e);
    for (TBits e = empty & ~kParityMask[parity]; e; e = WithoutFirst(e)) sq[n++] = FirstSquare(e);
    const int order[4][4] = {{sq[0], sq[1], sq[2], sq[3]},
                             {sq[1], sq[0], sq[2], sq[3]},
                             {sq[2], sq[0], sq[1], sq[3]},
                             {sq[3], sq[0], sq[1], sq[2]}};
    int best = -kInfinity;
    for (const auto& m : order) {
        if (!(O & kNeighbour[m[0]])) continue;
        const TBits f = Flips(m[0], P, O);
        if (!f) continue;
        const int v =
            -Solve3(O & ~f, P | f | Bit(m[0]), -beta, -std::max(alpha, best), m[1], m[2], m[3]);
        if (v > best) {
            best = v;
            if (v >= beta) return v;
        }
    }
    if (best > -kInfinity) return best;
    if (!Moves(O, P)) return FinalScore(P, O);
    return -Solve4(O, P, -beta, -alpha, parity);
}

// ---- parity search -------------------------------------------------------------------

int TEndgameSolver::SolveParity(TBits P, TBits O, int alpha, int beta, unsigned parity,
                                int empties) {
    ++control_.Nodes;
    if (int cap; StableCut(P, O, alpha, cap)) return cap;
    const TBits empty = ~(P | O);
    const TBits odd = kParityMask[parity];
    int best = -kInfinity;
    for (const TBits half : {odd, ~odd}) {
        for (const TBits squareClass : kClassOrder) {
            for (TBits e = empty & half & squareClass; e; e = WithoutFirst(e)) {
                const int x = FirstSquare(e);
                if (!(O & kNeighbour[x])) continue;
                const TBits f = Flips(x, P, O);
                if (!f) continue;
                const TBits nP = O & ~f, nO = P | f | Bit(x);
                const unsigned np = parity ^ QuadrantBit(x);
                const int a = -beta, b = -std::max(alpha, best);
                const int v = empties == 5 ? -Solve4(nP, nO, a, b, np)
                                           : -SolveParity(nP, nO, a, b, np, empties - 1);
                if (v > best) {
                    best = v;
                    if (v >= beta) return v;
                }
            }
        }
    }
    if (best > -kInfinity) return best;
    if (!Moves(O, P)) return FinalScore(P, O);
    return -SolveParity(O, P, -beta, -alpha, parity, empties);
}

// ---- move ordering -------------------------------------------------------------------

int TEndgameSolver::MakeChildren(TBits P, TBits O, TBits moves, int ttMove, TChild* list) {
    int n = 0;
    for (TBits m = moves; m; m = WithoutFirst(m)) {
        const int x = FirstSquare(m);
        const TBits f = Flips(x, P, O);
        TChild& c = list[n++];
        c.P = O & ~f;
        c.O = P | f | Bit(x);
        c.Square = x;
        c.Key = x == ttMove ? kFirstKey : kUnrankedKey;
        c.Pending = 0;
    }
    return n;
}

void TEndgameSolver::RankChildren(TBits P, TBits O, TChild* list, int n, int empties) {
    for (int i = 0; i < n; ++i) {
        TChild& c = list[i];
        if (c.Key == kFirstKey) continue;
        // Few replies first, then little potential mobility for the opponent; far from
        // the end also the position one reply ahead.
        const TBits replies = Moves(c.P, c.O);
        int key = -32 * Count2(replies, replies & kCorners);
        key -= 4 * Count(Neighbours(c.O) & ~(c.P | c.O));
        if (empties >= kDeepOrderEmpties) {
            key += 3 * midgame_.MoveValue(P, O, c.Square, kDeepOrderDepth + 1);
        } else if (empties >= kSearchOrderEmpties) {
            if (!replies) {
                key -= empties >= kEvalOrderEmpties ? 2 * EvaluationSearch(c.P, c.O, eval_)
                                                    : OrderingSearch(c.P, c.O);
            } else {
                // Judged reply by reply when the order asks for it (see Select).
                c.Pending = replies;
                c.Best = -(1 << 20);
                c.Base = key;
                key = ReplyBound(c, empties);
            }
        }
        c.Key = key;
    }
}

// The key of a child whose replies judged so far leave the opponent `Best` at least.
int TEndgameSolver::ReplyBound(const TChild& c, int empties) {
    return c.Base - (empties >= kEvalOrderEmpties ? 2 : 1) * c.Best;
}

// Judges one more reply of the opponent in child c.
void TEndgameSolver::JudgeReply(TChild& c, int empties) {
    // Corners first: they are most often the best reply, which bounds the key soonest.
    const TBits corners = c.Pending & kCorners;
    const int x = FirstSquare(corners ? corners : c.Pending);
    c.Pending &= ~Bit(x);
    const TBits f = Flips(x, c.P, c.O);
    const TBits nP = c.O & ~f, nO = c.P | f | Bit(x);
    const int v = empties >= kEvalOrderEmpties ? -eval_(nP, nO) : -OrderingValue(nP, nO);
    c.Best = std::max(c.Best, v);
    c.Key = ReplyBound(c, empties);
}

// Index of the child with the highest key among list[i..n-1], the first of equal ones.
// Keys still bounds are made exact where they could win, so the choice is the same as
// with every key known, at the cost of the replies needed alone.
int TEndgameSolver::Select(TChild* list, int i, int n, int empties) {
    for (;;) {
        int k = i;
        for (int j = i + 1; j < n; ++j)
            if (list[j].Key > list[k].Key) k = j;
        if (!list[k].Pending || i == n - 1) return k;
        JudgeReply(list[k], empties);
    }
}

// ---- deep search with the table -------------------------------------------------------

// Where a short midgame search lies far enough outside the window, the exact search would
// most probably end outside it too: `value` is then the bound on that side.
bool TEndgameSolver::ProbableCut(TBits P, TBits O, int alpha, int beta, int empties, int& value) {
    const int depth = std::max(1, empties / kProbableCutDivisor);
    const int margin = kProbableCutMargin[selectivity_];
    if (beta + margin <= 64) {
        const int bound = (beta + margin) * kDisc;
        if (midgame_.Bound(P, O, depth, bound - 1, bound) >= bound) {
            value = beta;
            return true;
        }
    }
    if (alpha - margin >= -64) {
        const int bound = (alpha - margin) * kDisc;
        if (midgame_.Bound(P, O, depth, bound, bound + 1) <= bound) {
            value = alpha;
            return true;
        }
    }
    return false;
}

int TEndgameSolver::SearchChildren(TBits P, TBits O, TChild* list, int n, int orderEmpties,
                                   int alpha, int beta, unsigned parity, int empties, int& bestMove,
                                   bool ranked) {
    // The table's move is tried before the others are ranked, which it often spares.
    bool first = false;
    for (int i = 0; i < n; ++i) first |= list[i].Key == kFirstKey;
    if (!first && !ranked) RankChildren(P, O, list, n, orderEmpties);
    int best = -kInfinity;
    for (int i = 0; i < n; ++i) {
        if (i == 1 && first) RankChildren(P, O, list, n, orderEmpties);
        std::swap(list[i], list[Select(list, i, n, orderEmpties)]);
        const TChild& c = list[i];
        const unsigned np = parity ^ QuadrantBit(c.Square);
        const int lo = std::max(alpha, best);
        int v;
        if (i == 0) {
            v = -SolveAny(c.P, c.O, -beta, -lo, np, empties - 1);
        } else {
            v = -SolveAny(c.P, c.O, -lo - 1, -lo, np, empties - 1);
            if (v > lo && v < beta && !control_.Stopped())
                v = -SolveAny(c.P, c.O, -beta, -v, np, empties - 1);
        }
        if (control_.Stopped()) return 0;
        if (v > best) {
            best = v;
            bestMove = c.Square;
            if (v >= beta) break;
        }
        if (i == 0 && n > 1 && threads_ && empties >= kSplitEmpties &&
            threads_->Splitting(control_.Split()))
            return Split(P, O, list, n, orderEmpties, first, alpha, beta, parity, empties, best,
                         bestMove);
    }
    return best;
}

// The moves after the first, searched on several threads.
int TEndgameSolver::Split(TBits P, TBits O, TChild* list, int n, int orderEmpties, bool first,
                          int alpha, int beta, unsigned parity, int empties, int best,
                          int& bestMove) {
    if (first) RankChildren(P, O, list, n, orderEmpties);
    TSplitPoint split(TSplitPoint::TKind::Endgame, alpha, beta, best, bestMove);
    for (int i = 1; i < n; ++i) {
        std::swap(list[i], list[Select(list, i, n, orderEmpties)]);
        split.Add(list[i].P, list[i].O, list[i].Square);
    }
    split.Parity = parity;
    split.Empties = empties;
    split.Selectivity = selectivity_;
    threads_->Split(split, self_);
    if (control_.Stopped()) return 0;
    bestMove = split.BestMove;
    return split.Best;
}

int TEndgameSolver::SearchSplitMove(const TSplitPoint& split, int i, int lo) {
    selectivity_ = split.Selectivity;
    const TSplitPoint::TMove& m = split.Moves[i];
    const unsigned np = split.Parity ^ QuadrantBit(m.Square);
    const int empties = split.Empties - 1;
    int v = -SolveAny(m.P, m.O, -lo - 1, -lo, np, empties);
    if (v > lo && v < split.Beta && !control_.Stopped())
        v = -SolveAny(m.P, m.O, -split.Beta, -v, np, empties);
    return v;
}

int TEndgameSolver::SolveDeep(TBits P, TBits O, int alpha, int beta, unsigned parity, int empties) {
    ++control_.Nodes;
    if (control_.Exhausted()) return 0;

    if (int cap; StableCut(P, O, alpha, cap)) return cap;

    // A table entry answers for a search as exact as its own or less so; its depth is
    // 4 * empties + selectivity.
    const int depth = empties * 4 + selectivity_;
    int ttMove = -1;
    if (const auto e = table_.Find(P, O)) {
        if (e->Depth >= depth) {
            if (e->Lower >= beta) return e->Lower;
            if (e->Upper <= alpha) return e->Upper;
            if (e->Lower == e->Upper) return e->Lower;
            alpha = std::max(alpha, int(e->Lower));
            beta = std::min(beta, int(e->Upper));
        }
        if (e->Move != TTranspositionTable::kNoMove) ttMove = e->Move;
    }

    const TBits moves = Moves(P, O);
    if (!moves) {
        if (!Moves(O, P)) return FinalScore(P, O);
        return -SolveDeep(O, P, -beta, -alpha, parity, empties);
    }

    int cut;
    if (selectivity_ < kExact && empties >= kProbableCutEmpties &&
        ProbableCut(P, O, alpha, beta, empties, cut))
        return cut;

    TChild list[32];
    const int n = MakeChildren(P, O, moves, ttMove, list);
    // The children's slots are far apart in the table: fetched all at once, the wait
    // for memory is paid about once instead of once a child.
    if (empties > kTableEmpties)
        for (int i = 0; i < n; ++i) table_.Prefetch(list[i].P, list[i].O);
    // Without a move from the table the children are ranked now, while their slots
    // arrive (far from the end the ranking counts positions of its own: not there).
    const bool ranked = ttMove < 0 && empties < kDeepOrderEmpties;
    if (ranked) RankChildren(P, O, list, n, empties);
    if (empties >= kEtcEmpties) {
        // A child already known to be bad enough for the opponent cuts off at once.
        const int childDepth = depth - 4;
        for (int i = 0; i < n; ++i) {
            const auto e = table_.Find(list[i].P, list[i].O);
            if (e && e->Depth >= childDepth && -e->Upper >= beta) return -e->Upper;
        }
    }
    int bestMove = TTranspositionTable::kNoMove;
    const int best =
        SearchChildren(P, O, list, n, empties, alpha, beta, parity, empties, bestMove, ranked);
    if (control_.Stopped()) return 0;
    table_.Store(P, O, depth, alpha, beta, best, bestMove);
    return best;
}

int TEndgameSolver::SolveAny(TBits P, TBits O, int alpha, int beta, unsigned parity, int empties) {
    if (empties >= kTableEmpties) return SolveDeep(P, O, alpha, beta, parity, empties);
    if (empties > 4) return SolveParity(P, O, alpha, beta, parity, empties);
    const TBits empty = ~(P | O);
    int sq[4], n = 0;
    for (TBits e = empty; e; e = WithoutFirst(e)) sq[n++] = FirstSquare(e);
    switch (empties) {
        case 4:
            return Solve4(P, O, alpha, beta, parity);
        case 3:
            return Solve3(P, O, alpha, beta, sq[0], sq[1], sq[2]);
        case 2:
            return Solve2(P, O, alpha, beta, sq[0], sq[1]);
        case 1: {
            // Solve1 expects the last empty square; a position where P can't move there
            // is handled inside.
            return Solve1(P, sq[0]);
        }
        default:
            ++control_.Nodes;
            return FinalScore(P, O);
    }
}

// ---- root ------------------------------------------------------------------------------

TEndgameSolver::TResult TEndgameSolver::SolveRoot(TBits P, TBits O, int alpha, int beta,
                                                  int firstMove, TBits skipped) {
    const TSearchThreads::TSearch parallel(threads_);
    TResult result;
    const TBits empty = ~(P | O);
    const int empties = Count(empty);
    const unsigned parity = ParityOf(empty);
    const TBits legal = Moves(P, O);
    const TBits moves = legal & ~skipped;
    if (!legal) {
        result.Score =
            Moves(O, P) ? -SolveAny(O, P, -beta, -alpha, parity, empties) : FinalScore(P, O);
        result.Complete = !control_.Stopped();
        return result;
    }
    ++control_.Nodes;
    TChild list[32];
    int ttMove = firstMove;
    if (const auto e = table_.Find(P, O);
        e && e->Move != TTranspositionTable::kNoMove && (moves & Bit(e->Move)))
        ttMove = e->Move;
    const int n = MakeChildren(P, O, moves, ttMove, list);
    int bestMove = -1;
    const int best = SearchChildren(P, O, list, n, std::max(empties, kSearchOrderEmpties), alpha,
                                    beta, parity, empties, bestMove, false);
    if (control_.Stopped()) return result;
    result.Score = best;
    result.Move = bestMove;
    result.Complete = true;
    if (!skipped) table_.Store(P, O, empties * 4 + selectivity_, alpha, beta, best, result.Move);
    return result;
}

TEndgameSolver::TResult TEndgameSolver::Solve(TBits P, TBits O, int firstMove, TGoal goal) {
    const TSearchThreads::TSearch parallel(threads_);
    const bool bestMove = goal == TGoal::BestMove;
    // Selective searches first, each in a window around the score of the one before.
    const int empties = 64 - Count(P | O);
    int guess = 0;
    bool guessed = false;
    for (selectivity_ = 0; selectivity_ < (bestMove ? kBestMoveSelectivity : kExact);
         ++selectivity_) {
        if (empties < kProbableCutEmpties + 4) break;
        int lo = guessed ? guess - 4 : -65, hi = guessed ? guess + 4 : 65;
        TResult r;
        for (;;) {
            r = SolveRoot(P, O, lo, hi, firstMove);
            if (!r.Complete) break;
            if (r.Score <= lo && lo > -65) lo = -65;
            else if (r.Score >= hi && hi < 65) hi = 65;
            else break;
        }
        if (!r.Complete) break;
        guess = r.Score;
        guessed = true;
        firstMove = r.Move;
    }
    selectivity_ = kExact;
    if (control_.Stopped()) return TResult{};

    if (!guessed) {
        // Win, loss or draw first, then the margin on that side of zero.
        TResult wld = SolveRoot(P, O, -1, 1, firstMove);
        wld.SignKnown = wld.Complete;
        if (!wld.Complete || wld.Score == 0) return wld;
        TResult exact =
            wld.Score > 0 ? SolveRoot(P, O, 0, 65, wld.Move) : SolveRoot(P, O, -65, 0, wld.Move);
        if (!exact.Complete) {
            wld.Complete = false;
            return wld;
        }
        exact.SignKnown = true;
        return exact;
    }

    return SolveNear(P, O, guess, firstMove, goal);
}

TEndgameSolver::TResult TEndgameSolver::SolveNear(TBits P, TBits O, int guess, int firstMove,
                                                  TGoal goal) {
    const TSearchThreads::TSearch parallel(threads_);
    // Where P has no move, there is none to prove best: the score is the answer.
    const bool bestMove = goal == TGoal::BestMove && Moves(P, O);
    selectivity_ = kExact;
    if (bestMove) {
        const TResult proof = ProveBest(P, O, guess, firstMove);
        if (proof.Complete || control_.Stopped()) return proof;
    }

    // The exact search in a window around the guess (scores are even: the window holds
    // the guess alone), moved to the side where it fails. The score lies in
    // lower..upper; a move that reaches `lower` is kept.
    int lower = -64, upper = 64, lowerMove = -1;
    int lo = guess - 1, hi = guess + 1;
    TResult result;
    for (;;) {
        lo = std::max(lo, lower - 1);
        hi = std::min(hi, upper + 1);
        const TResult r = SolveRoot(P, O, lo, hi, firstMove);
        if (!r.Complete) break;
        firstMove = r.Move;
        if (r.Score <= lo) {  // the score is at most r.Score
            upper = r.Score;
            // For the best move alone the next window holds that bound alone: a move
            // that reaches it is best, as none reaches more.
            lo = r.Score - (bestMove ? 1 : 9);
            hi = r.Score + 1;
        } else if (r.Score >= hi) {  // at least r.Score, which r.Move reaches
            if (bestMove) return ProveOthersBelow(P, O, r.Move, r.Score);
            lower = r.Score;
            lowerMove = r.Move;
            lo = r.Score - 1;
            hi = r.Score + 9;
        } else {
            result = r;
            result.SignKnown = true;
            return result;
        }
        if (lower >= upper) {
            result.Score = lower;
            result.Move = lowerMove >= 0 ? lowerMove : r.Move;
            result.Complete = result.SignKnown = true;
            return result;
        }
    }
    // Unfinished: what the finished searches proved.
    if (lower >= 0 && lowerMove >= 0) {
        result.Score = lower;
        result.Move = lowerMove;
        result.SignKnown = true;
    }
    return result;
}

TEndgameSolver::TResult TEndgameSolver::ProveBest(TBits P, TBits O, int guess, int move) {
    const TBits legal = Moves(P, O);
    if (move < 0 || !(legal & Bit(move))) return TResult{};
    // Exact scores are even: the move is to reach the even value at or below the guess.
    const int value = guess - (guess & 1);
    const TResult reach = SolveRoot(P, O, value - 1, value, move, legal & ~Bit(move));
    if (!reach.Complete || reach.Score < value) return TResult{};
    return ProveOthersBelow(P, O, move, reach.Score);
}

TEndgameSolver::TResult TEndgameSolver::ProveOthersBelow(TBits P, TBits O, int move, int value) {
    TResult result;
    for (;;) {
        const TResult others = SolveRoot(P, O, value, value + 1, -1, Bit(move));
        if (!others.Complete) {
            if (value >= 0) {  // what is proven: a move that wins or draws
                result.Score = value;
                result.Move = move;
                result.SignKnown = true;
            }
            return result;
        }
        if (others.Score <= value) {
            result.Score = value;
            result.Move = move;
            result.Complete = result.AtLeast = true;
            result.SignKnown = value >= 0;  // at least a draw
            return result;
        }
        // That one reaches more: the best if none of the others exceeds it.
        move = others.Move;
        value = others.Score;
    }
}

int TEndgameSolver::Score(TBits P, TBits O) {
    const TSearchThreads::TSearch parallel(threads_);
    const TBits empty = ~(P | O);
    return SolveAny(P, O, -kInfinity, kInfinity, ParityOf(empty), Count(empty));
}

}  // namespace master::inline MASTER_ISA
