#pragma once
// Pages open with a continuation and return at once; a test that drives a page to its end
// opens it, lets the event loop run until the page has closed and takes its result.
#include <functional>
#include <optional>
#include <utility>

#include "EventWait.h"
#include "Popup.h"

using TPageOpen = std::function<void(std::function<void(int)>)>;

// The result the page that `open` shows closed with; -1 when it did not close in time.
inline int ResultWhenClosed(const TPageOpen& open) {
    std::optional<int> result;
    open([&](int r) { result = r; });
    EXPECT_TRUE(WaitUntil([&] { return result.has_value(); }, kEventWaitMs, "the page to close"));
    return result.value_or(-1);
}

// The popup opened with its current page until it has closed; its result.
inline int ResultWhenClosed(TfrmPopup& popup) {
    return ResultWhenClosed([&](auto then) { popup.Open(std::move(then)); });
}

// The new-game page opened with `choice` until it has closed; `choice` then holds the choice
// it handed over.
inline int NewGameResultWhenClosed(TfrmPopup& popup, TNewGameChoice& choice) {
    return ResultWhenClosed([&](auto then) {
        popup.ShowNewGame(choice, [&choice, then](int result, const TNewGameChoice& chosen) {
            choice = chosen;
            then(result);
        });
    });
}
