/*
 * Qt stacks override cursors, so shown_ pairs one push with exactly one restore.
 */
#include "BusyCursor.h"

#include <QApplication>

void TBusyCursor::Show() {
    if (shown_) return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    shown_ = true;
}

void TBusyCursor::Hide() {
    if (!shown_) return;
    QApplication::restoreOverrideCursor();
    shown_ = false;
}
