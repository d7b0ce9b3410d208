#pragma once
// Moves a frameless window with the mouse, as if its caption were dragged: through the
// window system where it can, otherwise by following the pointer.
//
// On X11 the drag starts only once the pointer has moved the system's drag distance with
// the left button held, never at the press itself: a window manager asked to move a
// window after a quick click (a touchpad tap) has already seen the button go up, and
// would move the window with the pointer until the next click.
#include <QPoint>

class QMouseEvent;
class QWidget;

class TWindowDrag {
public:
    // A press of the left button may start a drag of `window`.
    void Press(QWidget& window, QMouseEvent* e);
    // True when the move belonged to a drag (the window moved or follows the pointer).
    bool Move(QWidget& window, QMouseEvent* e);
    void Release() { state_ = TState::Idle; }

private:
    enum class TState { Idle, Pressed, Following, SystemMove };
    TState state_ = TState::Idle;
    QPoint pressAt_;  // global
    QPoint offset_;   // from the window's corner to the pointer
};
