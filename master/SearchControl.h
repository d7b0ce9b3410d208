#pragma once
// What a search may spend: a budget of positions (nodes), which keeps the module's
// choice the same on every machine, and a deadline by the module's own clock, a safety
// cap that only a much slower machine than intended ever reaches. Searches count every
// position they visit and ask Exhausted() now and then; once it answers true they
// unwind at once and their unfinished results are not used.
#include <chrono>
#include <cstdint>

#include "Isa.h"

namespace master::inline MASTER_ISA {

class TSearchControl {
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

    // Nodes the current budget still allows.
    uint64_t Remaining() const { return Nodes < nodeLimit_ ? nodeLimit_ - Nodes : 0; }

    bool Stopped() const { return stopped_; }

    // Cheap enough for every interior node: the clock is read every few thousand nodes.
    bool Exhausted() {
        if (Nodes < nextPoll_) return stopped_;
        return Poll();
    }

private:
    static constexpr uint64_t kPollInterval = 4096;

    bool Poll() {
        nextPoll_ = Nodes + kPollInterval;
        if (Nodes >= nodeLimit_ || (timed_ && TClock::now() >= deadline_)) stopped_ = true;
        return stopped_;
    }

    uint64_t nodeLimit_ = UINT64_MAX;
    uint64_t nextPoll_ = UINT64_MAX;
    TClock::time_point deadline_{};
    bool timed_ = false;
    bool stopped_ = false;
};

}  // namespace master::inline MASTER_ISA
