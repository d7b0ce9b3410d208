#pragma once
// Language files: Data/<language>.qlg beside the program, Windows-1250 text of
// "KEY=text" lines, with an optional flag picture Data/<language>.bmp.
//
// Languages that Windows-1250 cannot write (Cyrillic, Japanese, Chinese, ...) come as
// UTF-8 files Data/Languages/<language>.qlgu, their flags Data/Languages/<language>.bmp
// beside them. A copy of the game that knows only the Windows-1250 files lists
// Data\*.qlg and shows the bytes as Windows-1250: it never looks into a subfolder, so it
// never offers a UTF-8 file as garbage. (An extension of its own beside the .qlg files
// would not do: Windows matches "*.qlg" against the short 8.3 names as well, and the
// short name of "Russian.qlgu" ends in ".QLG".)
//
// Language names (the file names without extension, and what the settings keep) are
// Windows-1250, like every other stored text; the name a language is shown under is its
// file's "LANGUAGENAME" text, in its own script.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1250.h"
#include "UiText.h"

// Shown when the language page finds no language file; the program then ends.
inline constexpr const char* kNoLanguageFilesText =
    "Cennot find language file(s). Application will be terminated.";
// Caption of the language page; the same in every language.
inline constexpr const char* kSelectLanguageCaption = "Select Language";
// Longest language name the settings keep.
inline constexpr std::size_t kLanguageNameMax = 30;

// The window code registers the step that puts the texts on its controls. It throws
// when it fails (for example while the windows do not exist yet).
void SetApplyTexts(std::function<void()> apply);

// Replaces the text table with the lines of Data/<name>.qlg and, when apply is set,
// runs the registered apply step. True when all of this succeeded; nothing is reported.
// When the file cannot be read the previous texts stay.
bool LoadLanguage(const TCp1250Text& name, bool apply);

// Runs the registered apply step on the texts loaded; false when it fails or none is
// registered.
bool ApplyLanguageTexts();

// The UTF-8 language files' folder, "Data/Languages/" in the program folder.
std::string Utf8LanguageFolder();

enum class TLanguageEncoding { Cp1250, Utf8 };

// A language's file: Data/<name>.qlg when it exists (it wins over a UTF-8 file of the
// same name), else Data/Languages/<name>.qlgu. Paths are UTF-8, for the file system.
struct TLanguageFile {
    std::string path;
    TLanguageEncoding encoding = TLanguageEncoding::Cp1250;
};
TLanguageFile FindLanguageFile(const TCp1250Text& name);
// The flag picture beside the language's file.
std::string LanguageFlagPath(const TCp1250Text& name);

struct LanguageEntry {
    TCp1250Text name;      // the file name without its extension
    TUiText shownName;     // the file's LANGUAGENAME, or the name when it has none
    std::string code;      // the file's HELPPREFIX ("pl", "pt_BR", ...), ASCII
    std::string flagPath;  // the flag beside the file when it exists, else empty
    TLanguageEncoding encoding = TLanguageEncoding::Cp1250;
};

// The languages: every regular file Data/*.qlg, and every Data/Languages/*.qlgu whose
// name Windows-1250 can write (the settings keep the name) and that no .qlg file of the
// same name hides. Ordered by name ignoring case; the page orders them by the names
// shown.
std::vector<LanguageEntry> ListLanguages();

// The entry the language page selects first (-1 only for an empty list):
// the current language when set (entry 0 when it is not listed); else the installer's
// language, or "English", when listed; else entry 0. Names compare ignoring case.
int PreselectLanguage(const std::vector<TCp1250Text>& names, const TCp1250Text& language,
                      const TCp1250Text& setupLanguage);

// The name stored for a chosen entry: cut to kLanguageNameMax characters.
TCp1250Text ChosenLanguageName(const TCp1250Text& entryText);

// The help frame document of the language in use: the program folder's
// "help/<HELPPREFIX>_help.htm"; for a language without help documents of its own, the
// English "help/en_help.htm" when that exists. Empty when the prefix could lead out of the
// help folder.
std::string HelpFramePath();
// A topic document of the help in use: "help/<prefix>_<topic>.htm" in the program folder,
// the prefix the frame document's. Empty when the prefix or the topic could lead out of
// the help folder.
std::string HelpTopicPath(const std::string& topic);
// True when the language has no help of its own and the English help stands in for it
// (the help page then says so, in the language's HELPINENGLISH text).
bool HelpInEnglishInstead();
