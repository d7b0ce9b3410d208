#pragma once
// Moves a frameless window with the mouse, as if its caption were dragged: through the
// window system where it can, otherwise by following the pointer.
#include <QPoint>

class QMouseEvent;
class QWidget;

class TWindowDrag {
public:
    // A press of the left button starts a drag of `window`.
    void Press(QWidget& window, QMouseEvent* e);
    // True when the move belonged to a drag (the window followed the pointer).
    bool Move(QWidget& window, QMouseEvent* e);
    void Release() { dragging_ = false; }

private:
    bool dragging_ = false;
    QPoint offset_;
};
