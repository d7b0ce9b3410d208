#include "WindowDrag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A Wayland compositor starts a move only for a button it still sees held (the request
// carries the press's serial), and moves the window from where the pointer is then: there
// the move is asked at the press, so that the grip stays under the pointer.
bool MoveAtPress() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

void TWindowDrag::Press(QWidget& window, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (MoveAtPress() && window.windowHandle() && window.windowHandle()->startSystemMove()) {
        state_ = TState::SystemMove;
        return;
    }
    state_ = TState::Pressed;
    pressAt_ = e->globalPosition().toPoint();
    offset_ = pressAt_ - window.frameGeometry().topLeft();
}

bool TWindowDrag::Move(QWidget& window, QMouseEvent* e) {
    if (state_ == TState::Idle) return false;
    if (!(e->buttons() & Qt::LeftButton)) {
        // The release went to someone else (the window system, during its move).
        state_ = TState::Idle;
        return false;
    }
    const QPoint at = e->globalPosition().toPoint();
    switch (state_) {
        case TState::Pressed:
            if ((at - pressAt_).manhattanLength() < QApplication::startDragDistance()) return true;
            // The window system moves the window from where it is when asked: the way
            // the pointer went before that is made up first, so the grip stays put.
            window.move(at - offset_);
            if (window.windowHandle() && window.windowHandle()->startSystemMove()) {
                state_ = TState::SystemMove;
                return true;
            }
            state_ = TState::Following;
            [[fallthrough]];
        case TState::Following:
            window.move(at - offset_);
            return true;
        case TState::SystemMove:
        case TState::Idle:
            break;
    }
    return true;
}
