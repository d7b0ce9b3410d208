#pragma once
// The program's own message box.
#include <QString>
#include <functional>

class QWidget;

// What a message of the program is: an error stays above every window.
enum class TMessageKind { Warning, Error };

// A message box with the caption "Quorvel", `text` shown as plain text, OK and a warning
// or an error icon, over `parent` or on its own. It opens and returns at once
// (OpenDialog.h); `then` runs once it is closed.
void OpenQuorvelMessage(QWidget* parent, const QString& text, TMessageKind kind,
                        std::function<void()> then = {});
