#pragma once
// What a search may spend: a budget of positions (nodes), which keeps the module's
// choice the same on every machine, and a deadline by the module's own clock, a safety
// cap that only a much slower machine than intended ever reaches. Searches count every
// position they visit and ask Exhausted() now and then; once it answers true they
// unwind at once and their unfinished results are not used.
//
// A search on several threads gives each thread a control of its own, joined to one
// TSharedLimits: the threads add their counts there and one that finds the budget spent
// stops them all. A thread inside a split point also stops, until it is back in that
// node, when the split point or one above it is cut off (see SplitPoint.h).
#include <atomic>
#include <chrono>
#include <cstdint>

#include "Isa.h"
#include "SplitPoint.h"

namespace master::inline MASTER_ISA {

// Each on cache lines of its own: the count of positions changes all the time, and a
// thread that only reads something beside it would wait for the line at every read.
struct alignas(64) TSharedLimits {
    using TClock = std::chrono::steady_clock;
    std::atomic<uint64_t> Nodes{0};  // of every thread, as far as each has reported
    std::atomic<bool> Stop{false};
    uint64_t NodeLimit = UINT64_MAX;
    TClock::time_point Deadline{};
    bool Timed = false;
};

class alignas(64) TSearchControl {
public:
    using TClock = std::chrono::steady_clock;

    uint64_t Nodes = 0;

    // No limit until Limit() is called.
    void Limit(uint64_t nodeBudget, TClock::time_point deadline) {
        nodeLimit_ = nodeBudget;
        deadline_ = deadline;
        timed_ = true;
        stopped_ = false;
        nextPoll_ = Nodes + kPollInterval;
    }
    void Unlimit() {
        nodeLimit_ = UINT64_MAX;
        timed_ = false;
        stopped_ = false;
        nextPoll_ = UINT64_MAX;
    }

    // Nodes spent: on several threads, by all as far as they have reported.
    uint64_t Spent() const {
        return shared_ ? shared_->Nodes.load(std::memory_order_relaxed) + (Nodes - reported_)
                       : Nodes;
    }
    // Nodes the current budget still allows.
    uint64_t Remaining() const {
        const uint64_t spent = Spent();
        return spent < nodeLimit_ ? nodeLimit_ - spent : 0;
    }

    bool Stopped() const { return stopped_; }

    // Cheap enough for every interior node: the clock is read every few thousand nodes.
    bool Exhausted() {
        if (Nodes < nextPoll_) return stopped_;
        return Poll();
    }

    // ---- searches on several threads ----

    // This control's budget, for the threads of a search that starts now.
    void ShareLimits(TSharedLimits& shared) const {
        shared.Nodes.store(Nodes, std::memory_order_relaxed);
        shared.Stop.store(stopped_, std::memory_order_relaxed);
        shared.NodeLimit = nodeLimit_;
        shared.Deadline = deadline_;
        shared.Timed = timed_;
    }
    // Counts from here on against `shared` (nullptr: on its own budget again, with the
    // nodes of the other threads added to Nodes by the caller).
    void Join(TSharedLimits* shared) {
        shared_ = shared;
        reported_ = Nodes;
        if (shared) nextPoll_ = Nodes + kSharedPollInterval;
        else nextPoll_ = nodeLimit_ == UINT64_MAX && !timed_ ? UINT64_MAX : Nodes + kPollInterval;
    }
    // The split point whose move this thread searches now (nullptr: none), and whether
    // it must stop: when the shared budget is spent or that node was cut off.
    void EnterSplit(const TSplitPoint* split) {
        split_ = split;
        stopped_ = (shared_ && shared_->Stop.load(std::memory_order_relaxed)) ||
                   (split && split->CutOff());
    }
    const TSplitPoint* Split() const { return split_; }

private:
    static constexpr uint64_t kPollInterval = 4096;
    static constexpr uint64_t kSharedPollInterval = 1024;

    bool Poll() {
        if (shared_) return PollShared();
        nextPoll_ = Nodes + kPollInterval;
        if (Nodes >= nodeLimit_ || (timed_ && TClock::now() >= deadline_)) stopped_ = true;
        return stopped_;
    }

    bool PollShared() {
        nextPoll_ = Nodes + kSharedPollInterval;
        const uint64_t delta = Nodes - reported_;
        reported_ = Nodes;
        const uint64_t total = shared_->Nodes.fetch_add(delta, std::memory_order_relaxed) + delta;
        if (shared_->Stop.load(std::memory_order_relaxed)) {
            stopped_ = true;
        } else if (total >= shared_->NodeLimit ||
                   (shared_->Timed && TClock::now() >= shared_->Deadline)) {
            shared_->Stop.store(true, std::memory_order_relaxed);
            stopped_ = true;
        } else if (split_ && split_->CutOff()) {
            stopped_ = true;
        }
        return stopped_;
    }

    uint64_t nodeLimit_ = UINT64_MAX;
    uint64_t nextPoll_ = UINT64_MAX;
    TClock::time_point deadline_{};
    bool timed_ = false;
    bool stopped_ = false;
    TSharedLimits* shared_ = nullptr;
    uint64_t reported_ = 0;
    const TSplitPoint* split_ = nullptr;
};

}  // namespace master::inline MASTER_ISA
