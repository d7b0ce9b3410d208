#pragma once
// The file dialog of a game record (a move list or a GGF record): opened in the player's
// documents folder with the record types as filters, over the game window.
#include <QString>
#include <functional>

class TPopupPage;

enum class TRecordFileUse { Save, Open };

// Asks for the file to save a record in or to open one from: the dialog opens and this
// returns at once; `then` hears the chosen file once the dialog closes with one (and
// nothing when it is cancelled, or the page is gone by then).
// `ggf`: the GGF record is the chosen format (its filter first, its name suggested).
void AskRecordFile(TPopupPage& page, TRecordFileUse use, bool ggf,
                   std::function<void(const QString& path)> then);
