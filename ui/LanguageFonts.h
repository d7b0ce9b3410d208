#pragma once
// The typeface of Han characters by the language of the interface. Chinese and Japanese
// write many of the same characters in different forms; fonts-noto-cjk carries both in
// one file as "Noto Sans CJK SC" and "Noto Sans CJK JP", and without a hint fontconfig
// gives every Han character the Japanese forms. The windows' fonts name the face of the
// language in use after their Latin ones, so Simplified Chinese reads in the SC forms and
// Japanese in the JP ones.
#include <QStringList>
#include <string>

// The families to try for the Han characters of a language code (the language file's
// "HELPPREFIX": "zh_CN", "ja"); none for a language without them.
QStringList HanFamilies(const std::string& code);

// The families of the game's own font (QuorvelFont): the Latin faces, then those of the
// language in use.
QStringList QuorvelFamilies();

// Takes the faces of the language in use (the loaded language file): QuorvelFont, the
// application's font (Qt's own dialogs) and every widget given the game's font before
// follow it.
void UseLanguageFonts();
// The same for the language code `code`.
void UseLanguageFonts(const std::string& code);
