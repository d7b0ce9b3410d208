#pragma once
// The file dialog of a game record (a move list or a GGF record): opened in the player's
// documents folder with the record types as filters, over the game window.
#include <QString>

class TPopupPage;

enum class TRecordFileUse { Save, Open };

// Asks for the file to save a record in or to open one from; empty when cancelled.
// `ggf`: the GGF record is the chosen format (its filter first, its name suggested).
QString AskRecordFile(TPopupPage& page, TRecordFileUse use, bool ggf);
