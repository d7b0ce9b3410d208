#include "GameClock.h"

void TGameClock::Start(uint32_t from) {
    counted_ = from;
    since_ = ticks_();
    running_ = true;
}

void TGameClock::Pause() {
    if (!running_) return;
    counted_ = Reading();
    running_ = false;
}

void TGameClock::Resume() {
    if (running_) return;
    since_ = ticks_();
    running_ = true;
}

uint32_t TGameClock::Reading() const {
    // The tick count wraps after 49 days; the difference of two ticks does not.
    return running_ ? counted_ + (ticks_() - since_) : counted_;
}
