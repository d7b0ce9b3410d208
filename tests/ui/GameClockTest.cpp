#include <gtest/gtest.h>

#include "GameClock.h"

namespace {

// Steps of a game's clock on a fake tick count: each moves the ticks on, acts, and names
// the reading it must show then.
TEST(GameClock, CountsOnlyWhileItRuns) {
    uint32_t tick = 0xFFFFF000u;  // the tick count wraps during the game
    TGameClock clock([&] { return tick; });
    enum TAct { None, Start, Pause, Resume };
    const struct {
        uint32_t after;
        TAct act;
        uint32_t reading;
        bool running;
        const char* why;
    } steps[] = {
        {500, None, 0, false, "not started"},
        {0, Start, 0, true, "from 0"},
        {2500, None, 2500, true, "counting"},
        {0, Pause, 2500, false, "paused"},
        {60000, None, 2500, false, "a page covers the board"},
        {0, Pause, 2500, false, "a second pause changes nothing"},
        {0, Resume, 2500, true, "on from the reading"},
        {1700, None, 4200, true, "across the wrap of the tick count"},
        {0, Resume, 4200, true, "a second resume changes nothing"},
        {0, Start, 0, true, "a new game"},
    };
    for (const auto& s : steps) {
        tick += s.after;
        if (s.act == Start) clock.Start();
        if (s.act == Pause) clock.Pause();
        if (s.act == Resume) clock.Resume();
        EXPECT_EQ(clock.Reading(), s.reading) << s.why;
        EXPECT_EQ(clock.Running(), s.running) << s.why;
    }
}

}  // namespace
