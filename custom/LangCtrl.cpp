/*
 * Lists the language files of the data folder, loads one as the current texts and builds the paths
 * of the help pages. LoadLanguage reads the whole file before it replaces the current lines, then
 * runs the step kept by SetApplyTexts, which must be set before a load that applies. The help
 * paths take their prefix from the language texts, so they are built anew on each call.
 */
#include "LangCtrl.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Cp1250.h"
#include "Folders.h"
#include "LangText.h"
#include "TextCase.h"

namespace {

// The static inside the function is built on first use, so setting the step does not depend on the
// initialization order of other files.
std::function<void()>& ApplyStep() {
    static std::function<void()> step;
    return step;
}

// A language name names one file in Data/; a name with a folder separator or a zero
// byte cannot, and is never opened.
bool UsableName(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    if (!IsRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    // An empty file sets failbit on buf, not badbit on in, so it counts as read and gives an empty
    // text.
    if (in.bad()) return false;
    out = std::move(buf).str();
    return true;
}

}  // namespace

void SetApplyTexts(std::function<void()> apply) { ApplyStep() = std::move(apply); }

std::string LanguageFilePath(const TCp1250Text& name) {
    return DataFolder() + Cp1250ToUtf8(name) + ".qlg";
}

std::string LanguageFlagPath(const TCp1250Text& name) {
    return DataFolder() + Cp1250ToUtf8(name) + ".bmp";
}

bool LoadLanguage(const TCp1250Text& name, bool apply) {
    if (!UsableName(name.Bytes())) return false;
    std::string contents;
    if (!ReadWholeFile(LanguageFilePath(name), contents)) return false;
    // The new lines stay in place even when false is returned below because the step is not set or
    // throws.
    SetLanguageLines(SplitLanguageLines(contents));
    if (!apply) return true;
    if (!ApplyStep()) return false;  // no windows to apply the texts to
    try {
        ApplyStep()();
    } catch (...) { return false; }
    return true;
}

std::vector<LanguageEntry> ListLanguages() {
    std::vector<std::string> files;
    const std::string folder = DataFolder();
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view file = e->d_name;
            // The size test comes first: for a shorter name size() - 4 would wrap and substr would
            // throw.
            if (file.size() >= 4 && file.substr(file.size() - 4) == ".qlg")
                files.emplace_back(file);
        }
        ::closedir(dir);
    }
    // readdir gives no useful order, so the list is sorted here.
    std::sort(files.begin(), files.end(),
              [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
    std::vector<LanguageEntry> out;
    for (const std::string& file : files) {
        LanguageEntry entry;
        entry.name = Utf8ToCp1250Text(std::string_view(file).substr(0, file.size() - 4));
        const std::string flag = folder + file.substr(0, file.size() - 4) + ".bmp";
        if (IsRegularFile(flag)) entry.flagPath = flag;
        out.push_back(std::move(entry));
    }
    return out;
}

int PreselectLanguage(const std::vector<TCp1250Text>& names, const TCp1250Text& language,
                      const TCp1250Text& setupLanguage) {
    if (names.empty()) return -1;
    auto find = [&](const TCp1250Text& wanted) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (SameTextIgnoringCase(names[i].Bytes(), wanted.Bytes())) return static_cast<int>(i);
        return -1;
    };
    // A chosen language missing from the list selects entry 0; the setup language is not tried.
    if (!language.empty()) return std::max(find(language), 0);
    int index = -1;
    if (!setupLanguage.empty()) {
        index = find(setupLanguage);
        // With Deutsch and English listed and Polski as setup language, the first search gives -1
        // and this one gives 1.
        if (index < 0) index = find(TCp1250Text("English"));
    }
    return std::max(index, 0);
}

TCp1250Text ChosenLanguageName(const TCp1250Text& entryText) {
    return entryText.Left(kLanguageNameMax);
}

namespace {

// A part of a help document's name: it names a document, never a folder.
bool SafeHelpNamePart(const std::string& part) {
    return part.find_first_of("/\\") == std::string::npos && part.find('\0') == std::string::npos &&
           part != "." && part != "..";
}

}  // namespace

std::string HelpFramePath() {
    // The prefix comes from a language file.
    const std::string prefix = Cp1250ToUtf8(LanguageText("HELPPREFIX"));
    if (!SafeHelpNamePart(prefix)) return {};
    return ProgramFolder() + "help/" + prefix + "_help.htm";
}

std::string HelpTopicPath(const std::string& topic) {
    const std::string prefix = Cp1250ToUtf8(LanguageText("HELPPREFIX"));
    // Either part being unusable gives an empty path. Prefix "en" and topic "rules" give
    // help/en_rules.htm under the program folder.
    if (!SafeHelpNamePart(prefix) || !SafeHelpNamePart(topic)) return {};
    return ProgramFolder() + "help/" + prefix + "_" + topic + ".htm";
}
