#pragma once
// The program's own message box.
#include <QWidget>

#include "UiText.h"

// A message box with the caption "Quorvel", the text shown as plain text; an error box
// stays on top.
void QuorvelMessage(QWidget* parent, const TUiText& text, bool error);
