#pragma once
// Waiting in a test for what it needs (a window shown, an answer arrived, a socket
// closed) while the Qt event loop runs. The time limit guards against a test that hangs
// and is far above what anything takes, even on a loaded machine: it is never a
// measurement, and no test passes or fails because something was quick.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <string>

constexpr int kEventWaitMs = 30000;

// Runs the event loop until `done` holds. On a time-out the result says what was awaited
// (`what`), so that EXPECT_TRUE(WaitUntil(...)) reports it.
inline ::testing::AssertionResult WaitUntil(const std::function<bool()>& done,
                                            int ms = kEventWaitMs,
                                            const std::string& what = "the condition") {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return ::testing::AssertionFailure()
                   << "timed out after " << ms << " ms waiting for " << what;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return ::testing::AssertionSuccess();
}

// Whether `object` is gone once the deletions waiting for an event loop (deleteLater) have
// run: the program's own loop runs them, a test's WaitUntil does not by itself.
template <typename T>
bool Deleted(const QPointer<T>& object) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return object.isNull();
}
