#pragma once
// A continuation that runs only while the object it belongs to lives. A page or a dialog
// answers through a continuation some time after it was opened; by then the window or the
// object that asked may be gone (the program closing, a test ending), and the answer must
// find nothing rather than a destroyed object.
#include <QObject>
#include <QPointer>
#include <utility>

// `step`, called with whatever the answer brings, as long as `owner` lives; nothing after.
template <typename F>
auto WhileAlive(QObject* owner, F step) {
    return [guard = QPointer<QObject>(owner), step = std::move(step)](auto&&... answer) {
        if (guard) step(std::forward<decltype(answer)>(answer)...);
    };
}
