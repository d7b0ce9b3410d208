#pragma once
// The threads of a search: the caller's own and helpers, each with a control, a midgame
// search and an endgame solver of its own over the two shared tables.
//
// The searches split where a node is deep enough to pay (young brothers wait: after the
// node's first move, searched alone, has set the window; see SplitPoint.h). An idle
// helper joins the open split point nearest the root and takes its moves one by one; the
// thread that made a split point, once none of its moves is left to take, helps only at
// split points below its own until the last helper there is done, so that no thread
// ever waits for one that waits for it.
//
// The helper threads run from Start() to Stop() (a session: the engine holds one for
// each call of the module, so that no thread of the module outlives the call); between
// searches they sleep. Searches on the caller's thread run in parallel while a TSearch
// is alive; nested ones are part of it.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Endgame.h"
#include "Midgame.h"
#include "SearchControl.h"
#include "SplitPoint.h"
#include "TranspositionTable.h"

namespace master::inline MASTER_ISA {

class TEvaluation;

class TSearchThreads {
public:
    // `count` threads in all (at least 1); the caller's thread is the first, with the
    // control, midgame search and solver given here, which this object joins to it.
    TSearchThreads(int count, TTranspositionTable& midTable, TTranspositionTable& endTable,
                   const TEvaluation& eval, TSearchControl& control, TMidgameSearch& midgame,
                   TEndgameSolver& solver);
    ~TSearchThreads();
    TSearchThreads(const TSearchThreads&) = delete;
    TSearchThreads& operator=(const TSearchThreads&) = delete;

    int Count() const { return int(workers_.size()); }

    void Start();
    void Stop();
    class TSession {
    public:
        explicit TSession(TSearchThreads& threads) : threads_(threads) { threads_.Start(); }
        ~TSession() { threads_.Stop(); }
        TSession(const TSession&) = delete;
        TSession& operator=(const TSession&) = delete;

    private:
        TSearchThreads& threads_;
    };

    // A search of the caller's thread; in parallel while the helpers run.
    class TSearch {
    public:
        explicit TSearch(TSearchThreads* threads)
            : threads_(threads && threads->running_ && !threads->searching_.load() ? threads
                                                                                   : nullptr) {
            if (threads_) threads_->Begin();
        }
        ~TSearch() {
            if (threads_) threads_->End();
        }
        TSearch(const TSearch&) = delete;
        TSearch& operator=(const TSearch&) = delete;

    private:
        TSearchThreads* threads_;
    };

    // Whether a split now, at a node under the split point `chain` (nullptr: none), would
    // find a thread to help: a helper with nothing to do, or the owner of a split point
    // above waiting for its last helpers.
    bool Splitting(const TSplitPoint* chain) const {
        if (!searching_.load(std::memory_order_relaxed)) return false;
        if (idle_.load(std::memory_order_relaxed) > 0) return true;
        for (const TSplitPoint* s = chain; s; s = s->Parent)
            if (s->OwnerWaiting.load(std::memory_order_relaxed)) return true;
        return false;
    }
    // Searches the moves of `split` (filled in but for its lock's fields) with the help
    // of idle threads, from the thread of worker `self`; returns when every move is
    // searched, or the node is cut off, or the budget is spent (the caller's control then
    // says Stopped).
    void Split(TSplitPoint& split, int self);

    // What the threads did in the searches since the last Reset: for benchmarks.
    struct TStatistics {
        uint64_t Splits = 0;     // split points made
        uint64_t Joins = 0;      // times a thread joined one made by another
        uint64_t CutSplits = 0;  // split points cut off
        double IdleSeconds = 0;  // threads' time in a search with no move to search
    };
    TStatistics Statistics() const;
    void ResetStatistics();

private:
    struct TWorker {
        TSearchControl* Control;
        TMidgameSearch* Midgame;
        TEndgameSolver* Solver;
        // Helpers own theirs.
        std::unique_ptr<TSearchControl> OwnControl;
        std::unique_ptr<TMidgameSearch> OwnMidgame;
        std::unique_ptr<TEndgameSolver> OwnSolver;
        TSearchControl::TClock::time_point IdleSince{};  // under mutex_ while idle
    };

    void Begin();
    void End();
    void HelperLoop(int self);
    // The moves of `split` taken one by one by the thread of worker `self`, which has
    // joined it (counted in Workers).
    void SearchMoves(TSplitPoint& split, int self);
    // The open split point nearest the root, under `below` if that is not nullptr; counts
    // the caller in its Workers. Under mutex_.
    TSplitPoint* JoinOpen(const TSplitPoint* below);
    void Close(TSplitPoint& split);  // no more moves to take; under mutex_
    void NoteIdleEnd(int self);      // under mutex_

    std::vector<TWorker> workers_;
    std::vector<std::thread> helpers_;
    bool running_ = false;
    TSharedLimits limits_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;                   // under mutex_
    std::atomic<bool> searching_{false};  // set under mutex_
    std::atomic<int> idle_{0};            // helpers looking for moves to search
    std::atomic<int> open_{0};            // split points with moves left to take
    std::vector<TSplitPoint*> splits_;    // the split points now searched; under mutex_
    TStatistics statistics_;              // under mutex_
};

}  // namespace master::inline MASTER_ISA
