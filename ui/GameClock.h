#pragma once
// The game clock: the time a game has been played. It counts while it runs and keeps its
// reading while it is paused (the rules cover the board, the game has ended), so that
// every page that shows the time shows one value.
#include <cstdint>
#include <functional>

class TGameClock {
public:
    // `ticks` gives the system's millisecond tick count (a fake one in tests).
    explicit TGameClock(std::function<uint32_t()> ticks) : ticks_(std::move(ticks)) {}

    // From `from` (0 for a new game, the kept reading for a game continued), running.
    void Start(uint32_t from = 0);
    // Stops counting; the reading stays.
    void Pause();
    // Counts on from the reading.
    void Resume();
    bool Running() const { return running_; }
    // The time counted so far, in milliseconds.
    uint32_t Reading() const;

private:
    std::function<uint32_t()> ticks_;
    bool running_ = false;
    uint32_t counted_ = 0;  // ms counted before the last Start or Resume
    uint32_t since_ = 0;    // the tick of the last Start or Resume
};
