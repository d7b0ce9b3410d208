// quorvel-masterbook: builds the master module's opening book from deep searches of the
// engine and writes it in the format of master/OpeningBook.h.
//
//   quorvel-masterbook OUTPUT [--positions N] [--max-ply P] [--window W] [--level L]
//                             [--threads T] [--minutes M]
//
// The book grows from the two start layouts (the crossed one of the usual start and the
// parallel one; their mirror images are the same positions under symmetry) by the
// engine's own play: every book position is valued by the engine's move values at
// analysis level L (1..3 as in the game, default 3: every move searched 20 plies deep
// within a budget), and each move within W discs of the best (default 6) leads to a
// further book position, down to P moves from the start (default 18). Positions are taken in order of the discs
// their line gave away against the best moves (the sum over both sides), so the lines
// of good play fill the book first, up to N positions (default 40000) or M minutes
// (default 30) of searching, whichever comes first. Then the values are backed up from
// the deepest positions to the start: a move that leads to a book position is worth what
// the best move there is worth to the other side. T threads (default: every processor
// the program may use) search positions side by side, each with an engine of its own.
// Each search runs on a budget of positions, not on the clock, so a position's values do
// not depend on the machine's load; with several threads the last positions taken before
// the limit may differ from run to run.
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "Bitboard.h"
#include "MasterEngine.h"
#include "OpeningBook.h"

using namespace master;
using book::TBookEntry;
using book::TBookMove;
using book::TKey;

namespace {

struct TOptions {
    std::string Output;
    int Positions = 40000;
    int MaxPly = 18;
    int Window = 6;
    int Level = 3;
    int Threads = 0;
    double Minutes = 30;
};

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct TNode {
    TKey Key;
    int Ply = 0;
    int GivenAway = 0;  // discs the line to it gave away against the best
    std::vector<TBookMove> Moves;
};

struct TQueued {
    int GivenAway;
    int Ply;
    TKey Key;
    bool operator<(const TQueued& b) const {  // std::priority_queue takes the largest
        return GivenAway != b.GivenAway ? GivenAway > b.GivenAway
               : Ply != b.Ply           ? Ply > b.Ply
                                        : b.Key < Key;
    }
};

std::vector<TBookMove> Evaluate(TMasterEngine& engine, const TKey& key, int level) {
    uint8_t board[64];
    for (int k = 0; k < 64; ++k) board[k] = (key.P & Bit(k)) ? 1 : (key.O & Bit(k)) ? 2 : 0;
    int8_t values[64];
    uint8_t flags[64];
    std::vector<TBookMove> out;
    if (!engine.EvaluateMoves(board, uint8_t(level), values, flags)) return out;
    for (int k = 0; k < 64; ++k)
        if (flags[k]) out.push_back({uint8_t(k), values[k]});
    return out;
}

int Best(const std::vector<TBookMove>& moves) {
    int best = -65;
    for (const TBookMove& m : moves) best = std::max<int>(best, m.Value);
    return best;
}

// The position after `square`, the other side to move; nullopt when that side must pass
// (the book holds positions with a move only).
std::optional<TKey> After(const TKey& key, int square) {
    const TBits f = Flips(square, key.P, key.O);
    const TBits P = key.O & ~f, O = key.P | f | Bit(square);
    if (!Moves(P, O)) return std::nullopt;
    return book::Canonical(P, O).Key;
}

bool ParseOptions(int argc, char** argv, TOptions& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](auto& into) {
            if (i + 1 >= argc) return false;
            into = std::atof(argv[++i]);
            return true;
        };
        bool ok = true;
        if (a == "--positions") ok = number(opt.Positions);
        else if (a == "--max-ply") ok = number(opt.MaxPly);
        else if (a == "--window") ok = number(opt.Window);
        else if (a == "--level") ok = number(opt.Level);
        else if (a == "--threads") ok = number(opt.Threads);
        else if (a == "--minutes") ok = number(opt.Minutes);
        else if (!a.empty() && a[0] != '-' && opt.Output.empty()) opt.Output = a;
        else ok = false;
        if (!ok) return false;
    }
    return !opt.Output.empty() && opt.Positions > 0 && opt.MaxPly > 0 && opt.Window >= 0 &&
           opt.Level >= 1 && opt.Level <= 3;
}

}  // namespace

int main(int argc, char** argv) {
    TOptions opt;
    if (!ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: quorvel-masterbook OUTPUT [--positions N] [--max-ply P] "
                     "[--window W] [--level 1..3] [--threads T] [--minutes M]\n");
        return 2;
    }
    if (opt.Threads <= 0) {
        cpu_set_t set;
        opt.Threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    }
    const double start = Seconds();

    std::map<TKey, TNode> book;
    std::map<TKey, bool> queuedOrDone;
    std::priority_queue<TQueued> queue;
    auto offer = [&](const TKey& key, int ply, int givenAway) {
        if (queuedOrDone.emplace(key, true).second) queue.push({givenAway, ply, key});
    };
    // The crossed start (d5 and e4 black) and the parallel one (d5 and e5 black).
    offer(book::Canonical(Bit(28) | Bit(35), Bit(27) | Bit(36)).Key, 0, 0);
    offer(book::Canonical(Bit(35) | Bit(36), Bit(27) | Bit(28)).Key, 0, 0);

    std::vector<std::unique_ptr<TMasterEngine>> engines;
    for (int t = 0; t < opt.Threads; ++t) {
        engines.push_back(std::make_unique<TMasterEngine>());
        engines.back()->LiftSafetyCaps();
    }

    // Each thread takes the next position of the queue, values it and offers what its
    // moves lead to; a thread finding the queue empty waits while others may still fill it.
    std::mutex lock;
    std::condition_variable changed;
    int busy = 0;
    double lastReport = start;
    auto enough = [&] {
        return int(book.size()) + busy >= opt.Positions || Seconds() - start >= opt.Minutes * 60;
    };
    auto work = [&](TMasterEngine& engine) {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [&] { return !queue.empty() || busy == 0 || enough(); });
            if (queue.empty() || enough()) break;
            const TQueued q = queue.top();
            queue.pop();
            ++busy;
            hold.unlock();
            std::vector<TBookMove> moves = Evaluate(engine, q.Key, opt.Level - 1);
            hold.lock();
            --busy;
            if (!moves.empty()) {
                const int best = Best(moves);
                if (q.Ply < opt.MaxPly)
                    for (const TBookMove& m : moves)
                        if (m.Value >= best - opt.Window)
                            if (const auto child = After(q.Key, m.Square))
                                offer(*child, q.Ply + 1, q.GivenAway + best - m.Value);
                book.emplace(q.Key, TNode{q.Key, q.Ply, q.GivenAway, std::move(moves)});
            }
            if (Seconds() - lastReport > 60) {
                lastReport = Seconds();
                std::fprintf(stderr, "%zu positions, %zu waiting, %.0f s\n", book.size(),
                             queue.size(), lastReport - start);
            }
            changed.notify_all();
        }
        changed.notify_all();
    };
    std::vector<std::thread> workers;
    for (auto& engine : engines) workers.emplace_back(work, std::ref(*engine));
    for (std::thread& w : workers) w.join();

    // Back the values up: the deepest positions (most discs) first, so that every book
    // position a move leads to already holds its own backed-up values.
    std::vector<TNode*> order;
    for (auto& [key, node] : book) order.push_back(&node);
    std::stable_sort(order.begin(), order.end(), [](const TNode* a, const TNode* b) {
        return std::popcount(a->Key.P | a->Key.O) > std::popcount(b->Key.P | b->Key.O);
    });
    int backedUp = 0;
    for (TNode* node : order)
        for (TBookMove& m : node->Moves)
            if (const auto child = After(node->Key, m.Square)) {
                const auto it = book.find(*child);
                if (it == book.end()) continue;
                m.Value = int8_t(-Best(it->second.Moves));
                ++backedUp;
            }

    std::vector<TBookEntry> entries;
    int deepest = 0;
    size_t moves = 0;
    for (auto& [key, node] : book) {
        entries.push_back({key, node.Moves});
        deepest = std::max(deepest, node.Ply);
        moves += node.Moves.size();
    }
    const std::vector<uint8_t> bytes = book::TOpeningBook::Write(std::move(entries), deepest);
    std::ofstream out(opt.Output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", opt.Output.c_str());
        return 1;
    }
    const auto root = book.find(book::Canonical(Bit(28) | Bit(35), Bit(27) | Bit(36)).Key);
    std::printf(
        "%zu positions, %zu moves (%d valued by the book below them), deepest ply %d, "
        "%zu bytes, %.0f s with %d threads; the start is worth %d for black\n",
        book.size(), moves, backedUp, deepest, bytes.size(), Seconds() - start, opt.Threads,
        root == book.end() ? 0 : Best(root->second.Moves));
    return 0;
}
