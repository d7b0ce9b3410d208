/*
 * Dragging keeps the point of the window that was grabbed under the pointer.
 */
#include "WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void TWindowDrag::Press(QWidget& window, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (window.windowHandle() && window.windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // Pointer at (500, 300) and window at (450, 280) give (50, 20), which Move subtracts again.
    offset_ = e->globalPosition().toPoint() - window.frameGeometry().topLeft();
}

bool TWindowDrag::Move(QWidget& window, QMouseEvent* e) {
    if (!dragging_) return false;
    window.move(e->globalPosition().toPoint() - offset_);
    return true;
}
