#include "SearchThreads.h"

#include <algorithm>

#include "SpinPause.h"

namespace master::inline MASTER_ISA {

namespace {

// How long a helper waits for the next search before it sleeps: the searches of one
// move of the module follow each other closely, and waking a sleeping thread takes
// longer than this.
constexpr auto kLinger = std::chrono::microseconds(500);

// A split point's height above the leaves, to pick the one nearest the root.
int Height(const TSplitPoint& s) {
    return s.Kind == TSplitPoint::TKind::Endgame ? s.Empties : s.Depth;
}

// A thread that waits for work spins a little, then offers its processor to any other
// thread that can run: on a machine with fewer free processors than threads, a spinning
// thread would otherwise take the time of the ones that search.
class TBackoff {
public:
    void Wait() {
        if (++misses_ < kSpins) SpinPause();
        else std::this_thread::yield();
    }
    void Reset() { misses_ = 0; }

private:
    static constexpr int kSpins = 2000;  // some tens of microseconds
    int misses_ = 0;
};

}  // namespace

TSearchThreads::TSearchThreads(int count, TTranspositionTable& midTable,
                               TTranspositionTable& endTable, const TEvaluation& eval,
                               TSearchControl& control, TMidgameSearch& midgame,
                               TEndgameSolver& solver) {
    count = std::max(1, count);
    workers_.resize(size_t(count));
    workers_[0].Control = &control;
    workers_[0].Midgame = &midgame;
    workers_[0].Solver = &solver;
    for (int i = 1; i < count; ++i) {
        TWorker& w = workers_[size_t(i)];
        w.OwnControl = std::make_unique<TSearchControl>();
        w.OwnMidgame = std::make_unique<TMidgameSearch>(midTable, *w.OwnControl, eval);
        w.OwnSolver = std::make_unique<TEndgameSolver>(endTable, *w.OwnControl, *w.OwnMidgame);
        w.Control = w.OwnControl.get();
        w.Midgame = w.OwnMidgame.get();
        w.Solver = w.OwnSolver.get();
    }
    for (int i = 0; i < count; ++i) {
        workers_[size_t(i)].Midgame->UseThreads(this, i);
        workers_[size_t(i)].Solver->UseThreads(this, i);
    }
}

TSearchThreads::~TSearchThreads() {
    Stop();
    for (TWorker& w : workers_) {
        w.Midgame->UseThreads(nullptr, 0);
        w.Solver->UseThreads(nullptr, 0);
    }
}

void TSearchThreads::Start() {
    if (running_ || Count() == 1) return;
    quit_ = false;
    for (int i = 1; i < Count(); ++i) helpers_.emplace_back([this, i] { HelperLoop(i); });
    running_ = true;
}

void TSearchThreads::Stop() {
    if (!running_) return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
    running_ = false;
}

void TSearchThreads::Begin() {
    TSearchControl& main = *workers_[0].Control;
    main.ShareLimits(limits_);
    main.Join(&limits_);
    for (int i = 1; i < Count(); ++i) {
        TSearchControl& c = *workers_[size_t(i)].Control;
        c.Nodes = 0;
        c.Join(&limits_);
    }
    {
        std::lock_guard lock(mutex_);
        searching_.store(true);
    }
    wake_.notify_all();
}

void TSearchThreads::End() {
    searching_.store(false);
    TSearchControl& main = *workers_[0].Control;
    main.EnterSplit(nullptr);  // takes up a stop that another thread found
    // Every split point has ended (each waits for its helpers), and with it every
    // helper's counting: its last count was made before it left a split point's loop
    // under the lock.
    std::lock_guard lock(mutex_);
    for (int i = 1; i < Count(); ++i) {
        TSearchControl& c = *workers_[size_t(i)].Control;
        main.Nodes += c.Nodes;
        c.Nodes = 0;
        c.Join(nullptr);
    }
    main.Join(nullptr);
}

void TSearchThreads::HelperLoop(int self) {
    TSearchControl::TClock::time_point lastWork = TSearchControl::TClock::now();
    TBackoff backoff;
    for (;;) {
        if (!searching_.load(std::memory_order_acquire)) {
            if (TSearchControl::TClock::now() - lastWork < kLinger) {
                backoff.Wait();
                continue;
            }
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || searching_.load(); });
            if (quit_) return;
        }
        {
            std::lock_guard lock(mutex_);
            workers_[size_t(self)].IdleSince = TSearchControl::TClock::now();
        }
        idle_.fetch_add(1);
        while (searching_.load(std::memory_order_acquire)) {
            TSplitPoint* split = nullptr;
            if (open_.load(std::memory_order_relaxed) > 0) {
                std::lock_guard lock(mutex_);
                if ((split = JoinOpen(nullptr))) NoteIdleEnd(self);
            }
            if (!split) {
                backoff.Wait();
                continue;
            }
            backoff.Reset();
            idle_.fetch_sub(1);
            SearchMoves(*split, self);
            idle_.fetch_add(1);
            std::lock_guard lock(mutex_);
            workers_[size_t(self)].IdleSince = TSearchControl::TClock::now();
        }
        idle_.fetch_sub(1);
        {
            std::lock_guard lock(mutex_);
            NoteIdleEnd(self);
        }
        lastWork = TSearchControl::TClock::now();
    }
}

TSplitPoint* TSearchThreads::JoinOpen(const TSplitPoint* below) {
    TSplitPoint* best = nullptr;
    for (TSplitPoint* s : splits_) {
        if (!s->Open || (below && (s == below || !s->Under(below)))) continue;
        if (s->CutOff() || limits_.Stop.load(std::memory_order_relaxed)) continue;
        if (!best || Height(*s) > Height(*best)) best = s;
    }
    if (best) {
        ++best->Workers;
        ++statistics_.Joins;
    }
    return best;
}

void TSearchThreads::NoteIdleEnd(int self) {
    statistics_.IdleSeconds += std::chrono::duration<double>(TSearchControl::TClock::now() -
                                                             workers_[size_t(self)].IdleSince)
                                   .count();
}

void TSearchThreads::Close(TSplitPoint& split) {
    if (!split.Open) return;
    split.Open = false;
    open_.fetch_sub(1, std::memory_order_relaxed);
}

void TSearchThreads::SearchMoves(TSplitPoint& split, int self) {
    TWorker& w = workers_[size_t(self)];
    TSearchControl& control = *w.Control;
    const TSplitPoint* outer = control.Split();
    control.EnterSplit(&split);
    std::unique_lock lock(mutex_);
    while (!control.Stopped() && !split.Cut.load(std::memory_order_relaxed) &&
           split.Next < split.Count) {
        const int i = split.Next++;
        if (split.Next == split.Count) Close(split);
        const int lo = std::max(split.Alpha, split.Best);
        lock.unlock();
        const int v = split.Kind == TSplitPoint::TKind::Endgame
                          ? w.Solver->SearchSplitMove(split, i, lo)
                          : w.Midgame->SearchSplitMove(split, i, lo);
        lock.lock();
        if (control.Stopped()) break;
        if (v > split.Best) {
            split.Best = v;
            split.BestMove = split.Moves[i].Square;
            if (v >= split.Beta) {
                split.Cut.store(true, std::memory_order_relaxed);
                Close(split);
                ++statistics_.CutSplits;
            }
        }
    }
    // Back in the outer split point before leaving this one: once the last worker has
    // left, the owner may end the search and reset every thread's control.
    control.EnterSplit(outer);
    --split.Workers;
}

void TSearchThreads::Split(TSplitPoint& split, int self) {
    TSearchControl& control = *workers_[size_t(self)].Control;
    split.Parent = control.Split();
    split.Next = 0;
    split.Workers = 1;
    {
        std::lock_guard lock(mutex_);
        splits_.push_back(&split);
        split.Open = true;
        open_.fetch_add(1, std::memory_order_relaxed);
        ++statistics_.Splits;
    }
    SearchMoves(split, self);
    // Help below until the last helper has left.
    split.OwnerWaiting.store(true, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        workers_[size_t(self)].IdleSince = TSearchControl::TClock::now();
    }
    TBackoff backoff;
    for (;;) {
        TSplitPoint* below = nullptr;
        if (split.Workers.load(std::memory_order_relaxed) > 0 &&
            open_.load(std::memory_order_relaxed) == 0) {
            backoff.Wait();
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            if (split.Workers == 0) {
                Close(split);
                splits_.erase(std::find(splits_.begin(), splits_.end(), &split));
                NoteIdleEnd(self);
                break;
            }
            if (open_.load(std::memory_order_relaxed) > 0 && (below = JoinOpen(&split)))
                NoteIdleEnd(self);
        }
        if (below) {
            backoff.Reset();
            split.OwnerWaiting.store(false, std::memory_order_relaxed);
            SearchMoves(*below, self);
            split.OwnerWaiting.store(true, std::memory_order_relaxed);
            std::lock_guard lock(mutex_);
            workers_[size_t(self)].IdleSince = TSearchControl::TClock::now();
        } else {
            backoff.Wait();
        }
    }
    control.EnterSplit(split.Parent);
}

TSearchThreads::TStatistics TSearchThreads::Statistics() const {
    std::lock_guard lock(mutex_);
    return statistics_;
}

void TSearchThreads::ResetStatistics() {
    std::lock_guard lock(mutex_);
    statistics_ = {};
}

}  // namespace master::inline MASTER_ISA
