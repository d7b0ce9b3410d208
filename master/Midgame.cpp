/*
 * Searches a position to a limited depth by principal variation search, with results in evaluation
 * units for the side to move; each step down swaps the sides and negates the value. Search deepens
 * one ply at a time from the root, while Pvs does the recursion, drawing on the shared table, the
 * killer and history tables and the move keys to try good moves first. Once the control reports a
 * stop, returned values mean nothing, so callers test Stopped before using one. Killers and
 * history last from one search to the next until Forget is called.
 */
#include "Midgame.h"

#include <algorithm>
#include <cstring>

#include "Evaluation.h"
#include "SearchThreads.h"

namespace master::inline MASTER_ISA {

namespace {

// Above any finished game (64 discs make 512 units), and negated without overflow, so it serves as
// an open window bound.
constexpr int kInfinity = 30000;
constexpr int kEvalOrderDepth = 3;  // from this remaining depth children are ordered by value
// On several threads, a node splits from this remaining depth (the short searches that
// order the endgame's moves stay on their thread).
constexpr int kSplitDepth = 5;

// A finished game: its exact margin, empty squares to the winner.
int FinalValue(TBits P, TBits O) {
    // With 40 discs to 20 and 4 empty squares the margin is 24 discs, returned as 192 units; a
    // draw stays 0 whatever is empty.
    const int p = Count(P), o = Count(O), empties = 64 - p - o, diff = p - o;
    return kDisc * (diff > 0 ? diff + empties : diff < 0 ? diff - empties : 0);
}

}  // namespace

struct TMidgameSearch::TChild {
    TBits P, O;  // after the move, the opponent to move
    // First the ordering key from Order; at the root, Search later overwrites it with the searched
    // value.
    int Key;
    int Square;
};

TMidgameSearch::TMidgameSearch(TTranspositionTable& table, TSearchControl& control,
                               const TEvaluation& eval)
    : table_(table), control_(control), eval_(eval) {
    Forget();
}

void TMidgameSearch::Forget() {
    // Filling the bytes with -1 makes every entry the int -1, which matches no square.
    std::memset(killers_, -1, sizeof killers_);
    std::memset(history_, 0, sizeof history_);
}

void TMidgameSearch::NoteCutoff(int square, int depth, int ply) {
    // Plies beyond the last slot share it, which keeps the index inside the array.
    int* k = killers_[std::min(ply, kMaxPly - 1)];
    if (k[0] != square) {
        k[1] = k[0];
        k[0] = square;
    }
    // Deeper cutoffs weigh more: depth 6 adds 36, depth 2 only 4. Halving every entry together
    // limits growth while roughly keeping their ranking.
    history_[square] += depth * depth;
    if (history_[square] > (1 << 16))
        for (int& h : history_) h /= 2;
}

int TMidgameSearch::Order(TBits P, TBits O, TBits moves, int depth, int ttMove, int ply,
                          TChild* list) {
    const int* k = killers_[std::min(ply, kMaxPly - 1)];
    int n = 0;
    for (TBits m = moves; m; m = WithoutFirst(m)) {
        const int x = FirstSquare(m);
        const TBits f = Flips(x, P, O);
        TChild& c = list[n++];
        c.P = O & ~f;
        c.O = P | f | Bit(x);
        c.Square = x;
        int key;
        if (x == ttMove) {
            key = 1 << 30;
        } else if (depth >= kEvalOrderDepth) {
            // The factor 256 exceeds the history bonus, capped at 255 below, so history only
            // separates moves of equal evaluation.
            key = -eval_(c.P, c.O) * 256;
        } else {
            const TBits replies = Moves(c.P, c.O);
            // Near the leaves the opponent's replies stand in for the evaluation: the fewer, the
            // higher the key. The first killer makes up for two units of this count, the second
            // for one.
            key = -Count2(replies, replies & kCorners) * 4096;
            if (x == k[0]) key += 2 * 4096;
            if (x == k[1]) key += 4096;
        }
        c.Key = key + std::min(history_[x], 255);
    }
    return n;
}

int TMidgameSearch::Pvs(TBits P, TBits O, int depth, int alpha, int beta, int ply) {
    ++control_.Nodes;
    if (depth == 0) return eval_(P, O);
    // The 0 is only a placeholder for a stopped search.
    if (control_.Exhausted()) return 0;

    int ttMove = -1;
    if (const auto e = table_.Find(P, O)) {
        // An entry from a shallower search cannot answer here, but its move is still tried first.
        if (e->Depth >= depth) {
            if (e->Lower >= beta) return e->Lower;
            if (e->Upper <= alpha) return e->Upper;
            if (e->Lower == e->Upper) return e->Lower;
        }
        if (e->Move != TTranspositionTable::kNoMove) ttMove = e->Move;
    }

    const TBits moves = Moves(P, O);
    if (!moves) {
        if (!Moves(O, P)) return FinalValue(P, O);
        // A pass uses up no depth. It cannot recurse forever, because the opponent was just found
        // to have a move.
        return -Pvs(O, P, depth, -beta, -alpha, ply + 1);
    }

    TChild list[32];
    const int n = Order(P, O, moves, depth, ttMove, ply, list);
    if (depth > 1)  // the children's slots, fetched all at once (the leaves have none)
        for (int i = 0; i < n; ++i) table_.Prefetch(list[i].P, list[i].O);
    int best = -kInfinity, bestMove = TTranspositionTable::kNoMove;
    for (int i = 0; i < n; ++i) {
        // Picks the best remaining key one move at a time, since a cutoff often makes sorting the
        // rest needless.
        int k = i;
        for (int j = i + 1; j < n; ++j)
            if (list[j].Key > list[k].Key) k = j;
        std::swap(list[i], list[k]);
        const TChild& c = list[i];
        const int lo = std::max(alpha, best);
        int v;
        if (i == 0) {
            v = -Pvs(c.P, c.O, depth - 1, -beta, -lo, ply + 1);
        } else {
            // A window one unit wide only asks whether the move beats lo. With lo 16 and beta 40,
            // an answer of 24 leads to a second search between 24 and 40 for the real value.
            v = -Pvs(c.P, c.O, depth - 1, -lo - 1, -lo, ply + 1);
            if (v > lo && v < beta && !control_.Stopped())
                v = -Pvs(c.P, c.O, depth - 1, -beta, -v, ply + 1);
        }
        // Leaving before best changes keeps a stopped search's value out of the table.
        if (control_.Stopped()) return 0;
        if (v > best) {
            best = v;
            bestMove = c.Square;
            if (v >= beta) {
                NoteCutoff(c.Square, depth, ply);
                break;
            }
        }
        // Splitting waits until the first move has been searched without a cutoff, so the other
        // moves start with a useful bound.
        if (i == 0 && n > 1 && threads_ && depth >= kSplitDepth &&
            threads_->Splitting(control_.Split())) {
            // The other moves on several threads, in the order they would have here.
            TSplitPoint split(TSplitPoint::TKind::Midgame, alpha, beta, best, bestMove);
            std::stable_sort(list + 1, list + n,
                             [](const TChild& a, const TChild& b) { return a.Key > b.Key; });
            for (int j = 1; j < n; ++j) split.Add(list[j].P, list[j].O, list[j].Square);
            split.Depth = depth;
            split.Ply = ply;
            threads_->Split(split, self_);
            if (control_.Stopped()) return 0;
            best = split.Best;
            bestMove = split.BestMove;
            if (best >= beta) NoteCutoff(bestMove, depth, ply);
            break;
        }
    }
    // The original alpha and beta go along because best alone does not tell an exact value from a
    // bound.
    table_.Store(P, O, depth, alpha, beta, best, bestMove);
    return best;
}

// The same two-step search as for later moves in Pvs, with lo supplied by the caller. The result
// must be ignored if the search has stopped.
int TMidgameSearch::SearchSplitMove(const TSplitPoint& split, int i, int lo) {
    const TSplitPoint::TMove& m = split.Moves[i];
    int v = -Pvs(m.P, m.O, split.Depth - 1, -lo - 1, -lo, split.Ply + 1);
    if (v > lo && v < split.Beta && !control_.Stopped())
        v = -Pvs(m.P, m.O, split.Depth - 1, -split.Beta, -v, split.Ply + 1);
    return v;
}

int TMidgameSearch::Bound(TBits P, TBits O, int depth, int alpha, int beta) {
    const TSearchThreads::TSearch parallel(threads_);
    return Pvs(P, O, depth, alpha, beta, 0);
}

TMidgameSearch::TResult TMidgameSearch::Search(TBits P, TBits O, int maxDepth) {
    const TSearchThreads::TSearch parallel(threads_);
    TResult result;
    const TBits moves = Moves(P, O);
    const int empties = 64 - Count(P | O);
    if (!moves) {
        // With no move to play, Move keeps its default; a pass is scored by the static evaluation
        // alone.
        result.Score = Moves(O, P) ? -eval_(O, P) : FinalValue(P, O);
        return result;
    }
    TChild list[32];
    const int n = Order(P, O, moves, kEvalOrderDepth, -1, 0, list);
    std::stable_sort(list, list + n,
                     [](const TChild& a, const TChild& b) { return a.Key > b.Key; });
    // The move with the best static evaluation is the answer if not even depth 1 finishes.
    result.Move = list[0].Square;
    result.Score = -eval_(list[0].P, list[0].O);

    for (int depth = 1; depth <= std::min(maxDepth, empties); ++depth) {
        const uint64_t before = control_.Spent();
        int best = -kInfinity, bestMove = -1;
        bool firstDone = false;
        for (int i = 0; i < n; ++i) {
            TChild& c = list[i];
            int v;
            if (i == 0) {
                // The open window gives the first move a true value for the others to be measured
                // against.
                v = -Pvs(c.P, c.O, depth - 1, -kInfinity, kInfinity, 1);
            } else {
                v = -Pvs(c.P, c.O, depth - 1, -best - 1, -best, 1);
                if (v > best && !control_.Stopped())
                    v = -Pvs(c.P, c.O, depth - 1, -kInfinity, -v, 1);
            }
            if (control_.Stopped()) break;
            if (i == 0) firstDone = true;
            // For a move that failed to beat best this is only an upper bound, good enough for
            // ordering the next iteration.
            c.Key = v;
            if (v > best) {
                best = v;
                bestMove = c.Square;
            }
        }
        if (control_.Stopped()) {
            // An unfinished iteration counts only where a move beat the previous best
            // after both were searched to the end.
            if (firstDone && bestMove != list[0].Square) {
                result.Score = best;
                result.Move = bestMove;
            }
            break;
        }
        result.Score = best;
        result.Move = bestMove;
        result.Depth = depth;
        // The best move first, the others by their bounds from this iteration.
        for (int i = 0; i < n; ++i)
            if (list[i].Square == bestMove) list[i].Key = kInfinity;
        std::stable_sort(list, list + n,
                         [](const TChild& a, const TChild& b) { return a.Key > b.Key; });
        // The next iteration costs a few times this one: start it only if it can end.
        if (control_.Remaining() < 2 * (control_.Spent() - before)) break;
    }
    return result;
}

int TMidgameSearch::MoveValue(TBits P, TBits O, int move, int depth) {
    const TSearchThreads::TSearch parallel(threads_);
    const TBits f = Flips(move, P, O);
    // The open window yields a value rather than a bound, so moves can be compared with each
    // other. Depth 1 is just the evaluation after the move.
    return -Pvs(O & ~f, P | f | Bit(move), depth - 1, -kInfinity, kInfinity, 1);
}

}  // namespace master::inline MASTER_ISA
