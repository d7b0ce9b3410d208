#pragma once
// Qt's own texts in the language of the interface: the buttons of the message boxes, the
// colour dialog and the file dialogs come from Qt itself, with Qt's own translation
// catalogues (Debian ships them in qt6-translations-l10n). The catalogue "qtbase_CODE"
// is taken from Qt's translations folder, CODE being the language file's "HELPPREFIX"
// ("pl" for the Polish file, "en" for the English one). Where it is missing, Qt's own
// English stays, without a message.
#include <QString>
#include <string>

#include "Cp1250.h"
#include "UiText.h"

// Puts the catalogue of the language in use in place of the one used so far (none when
// no language is loaded). True when a catalogue was loaded.
bool UseQtTranslations();
// The same for the language code `code` (only letters, digits and '_' count, anything
// else loads nothing), looked for in `folder`.
bool UseQtTranslations(const TUiText& code, const QString& folder);
