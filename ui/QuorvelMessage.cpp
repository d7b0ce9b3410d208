/*
 * Turns the message kind into an icon and a stacking hint, then leaves showing the box to
 * OpenDialog.
 */
#include "QuorvelMessage.h"

#include <QMessageBox>
#include <utility>

#include "OpenDialog.h"

void OpenQuorvelMessage(QWidget* parent, const QString& text, TMessageKind kind,
                        std::function<void()> then) {
    const bool error = kind == TMessageKind::Error;
    QMessageBox* box = NewMessageBox(error ? QMessageBox::Critical : QMessageBox::Warning, text,
                                     QMessageBox::Ok, parent);
    if (error) box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Calling an empty std::function throws, so a handler is passed just when `then` holds one.
    if (then)
        OpenDialog(
            box, [then = std::move(then)](int) { then(); }, parent);
    else OpenDialog(box);
}
