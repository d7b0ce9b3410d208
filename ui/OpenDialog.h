#pragma once
// The window system's dialogs (message boxes, the colour and file choosers, the about box)
// open without waiting: shown modally, they return at once, and what follows the user's
// answer runs in a continuation when the dialog closes. Nothing waits in an event loop of
// its own, so whatever arrives meanwhile (timer ticks, packets, a module's answer) is
// handled by the program's one loop, never inside a caller that expects to be alone.
#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QObject;
class QWidget;

// Shows `dialog` (made with new) modally to the whole program and returns at once. When it
// closes, `then` runs with its result, while `context` lives when one is given (the object
// that asked may be gone by then); the dialog is freed afterwards, so `then` may still read
// it (the chosen colour, file or button).
void OpenDialog(QDialog* dialog, std::function<void(int result)> then = {},
                QObject* context = nullptr);

// A message box (made with new, for OpenDialog) with the program's caption "Quorvel",
// `icon`, `text` as plain text and `buttons`, over `parent`, on its own without one.
QMessageBox* NewMessageBox(QMessageBox::Icon icon, const QString& text,
                           QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);
