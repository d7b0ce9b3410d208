#pragma once
// Language files: Data/<language>.qlg beside the program, Windows-1250 text of
// "KEY=text" lines, with an optional flag picture Data/<language>.bmp.
// Language names inside the program are Windows-1250, like every other text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1250.h"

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

// Paths (UTF-8, for the file system) of a language's file and flag picture.
std::string LanguageFilePath(const TCp1250Text& name);
std::string LanguageFlagPath(const TCp1250Text& name);

struct LanguageEntry {
    TCp1250Text name;      // the file name without ".qlg"
    std::string flagPath;  // Data/<name>.bmp when that file exists, else empty
};

// The languages in Data/: every entry named *.qlg, ordered by name ignoring case.
std::vector<LanguageEntry> ListLanguages();

// The entry the language page selects first (-1 only for an empty list):
// the current language when set (entry 0 when it is not listed); else the installer's
// language, or "English", when listed; else entry 0. Names compare ignoring case.
int PreselectLanguage(const std::vector<TCp1250Text>& names, const TCp1250Text& language,
                      const TCp1250Text& setupLanguage);

// The name stored for a chosen entry: cut to kLanguageNameMax characters.
TCp1250Text ChosenLanguageName(const TCp1250Text& entryText);

// The help frame document of the language in use: the program folder's
// "help/<HELPPREFIX>_help.htm". Empty when the prefix could lead out of the help folder.
std::string HelpFramePath();
// A topic document of the language in use: "help/<HELPPREFIX>_<topic>.htm" in the program
// folder. Empty when the prefix or the topic could lead out of the help folder.
std::string HelpTopicPath(const std::string& topic);
