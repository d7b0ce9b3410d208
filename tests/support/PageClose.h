#pragma once
// Pages open with a continuation and return at once; a test that drives a page to its end
// opens it, lets the event loop run until the page has closed and takes its result.
#include <functional>
#include <optional>

#include "EventWait.h"

using TPageOpen = std::function<void(std::function<void(int)>)>;

// The result the page that `open` shows closed with; -1 when it did not close in time.
inline int ResultWhenClosed(const TPageOpen& open) {
    std::optional<int> result;
    open([&](int r) { result = r; });
    EXPECT_TRUE(WaitUntil([&] { return result.has_value(); }, kEventWaitMs, "the page to close"));
    return result.value_or(-1);
}
