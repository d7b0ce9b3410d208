/*
 * Finds, lists and loads the text files of the interface languages, and picks the help documents
 * that go with the language in use. LoadLanguage finds a file by name, hands its lines to
 * SetLanguageLines and, if asked, runs the step stored by SetApplyTexts; without a stored step,
 * applying reports false. Each of the two encodings has its own folder and extension, and where
 * both hold the same name the Windows-1250 file wins. The help functions read HELPPREFIX through
 * LanguageText at each call, so they keep no state of their own.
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

// A static inside the function is built at its first use, so the step can be stored at any time,
// even while other globals are still being set up.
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

// Sets `out` only when the whole file was read; on failure it keeps its old value. An empty file
// succeeds with empty contents, because the test is on `in`, not on `buf`, whose fail bit is set
// when nothing is copied.
bool ReadWholeFile(const std::string& path, std::string& out) {
    // A folder or a pipe is refused before it is opened: opening a pipe could wait for a writer.
    if (!IsRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buf).str();
    return true;
}

constexpr std::string_view kCp1250Extension = ".qlg";
constexpr std::string_view kUtf8Extension = ".qlgu";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The lines of a language file as the table keeps them.
std::vector<TUiText> LanguageFileLines(const std::string& contents, TLanguageEncoding encoding) {
    if (encoding == TLanguageEncoding::Utf8) return SplitUtf8LanguageLines(contents);
    const std::vector<TCp1250Text> lines = SplitLanguageLines(contents);
    return std::vector<TUiText>(lines.begin(), lines.end());
}

// The regular files in `folder` whose names end in `extension`, without it.
std::vector<std::string> FilesEndingIn(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view file = e->d_name;
            // A file named by the bare extension has no language name and is left out. ".qlgu"
            // doesn't end in ".qlg", so neither listing picks up the other's files.
            if (file.size() > extension.size() && EndsWith(file, extension) &&
                IsRegularFile(folder + std::string(file)))
                names.emplace_back(file.substr(0, file.size() - extension.size()));
        }
        ::closedir(dir);
    }
    return names;
}

// The first text of `key` in a file's lines, empty when there is none.
TUiText TextOfKey(const std::vector<TUiText>& lines, std::string_view key) {
    for (const TUiText& line : lines) {
        const std::string& text = line.Utf8();
        // Only the line's side is put in upper case, so `key` must be passed in upper case. For
        // LANGUAGENAME the line "LanguageName=Polski" gives "Polski"; spaces around the "=" are
        // not skipped.
        if (text.size() > key.size() && text[key.size()] == '=' &&
            UpperCase(text.substr(0, key.size())) == key)
            return TUiText::FromUtf8(std::string_view(text).substr(key.size() + 1));
    }
    return {};
}

}  // namespace

void SetApplyTexts(std::function<void()> apply) { ApplyStep() = std::move(apply); }

std::string Utf8LanguageFolder() { return DataFolder() + "Languages/"; }

TLanguageFile FindLanguageFile(const TCp1250Text& name) {
    const std::string base = Cp1250ToUtf8(name);
    const std::string cp1250 = DataFolder() + base + std::string(kCp1250Extension);
    if (IsRegularFile(cp1250)) return {cp1250, TLanguageEncoding::Cp1250};
    const std::string utf8 = Utf8LanguageFolder() + base + std::string(kUtf8Extension);
    if (IsRegularFile(utf8)) return {utf8, TLanguageEncoding::Utf8};
    // Neither file exists: the Windows-1250 path is returned all the same, and reading it then
    // fails in LoadLanguage.
    return {cp1250, TLanguageEncoding::Cp1250};
}

std::string LanguageFlagPath(const TCp1250Text& name) {
    const TLanguageFile file = FindLanguageFile(name);
    const std::string folder =
        file.encoding == TLanguageEncoding::Utf8 ? Utf8LanguageFolder() : DataFolder();
    // The picture lies beside the language file; whether it exists is not checked here, unlike in
    // ListLanguages.
    return folder + Cp1250ToUtf8(name) + ".bmp";
}

bool LoadLanguage(const TCp1250Text& name, bool apply) {
    if (!UsableName(name.Bytes())) return false;
    const TLanguageFile file = FindLanguageFile(name);
    std::string contents;
    if (!ReadWholeFile(file.path, contents)) return false;
    // Reached only after a full read, so a file that can't be read leaves the current texts alone.
    // If applying fails below, the result is false although the new lines are already set.
    SetLanguageLines(LanguageFileLines(contents, file.encoding));
    return !apply || ApplyLanguageTexts();
}

bool ApplyLanguageTexts() {
    if (!ApplyStep()) return false;  // no windows to apply the texts to
    try {
        ApplyStep()();
    } catch (...) { return false; }
    return true;
}

std::vector<LanguageEntry> ListLanguages() {
    std::vector<LanguageEntry> out;
    auto add = [&](const std::string& folder, const std::string& fileName,
                   std::string_view extension, TLanguageEncoding encoding) {
        LanguageEntry entry;
        entry.name = Utf8ToCp1250Text(fileName);
        entry.encoding = encoding;
        std::string contents;
        std::vector<TUiText> lines;
        // A file that can't be read is still listed: `lines` stays empty, so the entry shows its
        // file name and has an empty code.
        if (ReadWholeFile(folder + fileName + std::string(extension), contents))
            lines = LanguageFileLines(contents, encoding);
        entry.shownName = TextOfKey(lines, "LANGUAGENAME");
        if (entry.shownName.empty()) entry.shownName = entry.name;
        entry.code = TextOfKey(lines, "HELPPREFIX").LossyCp1250().Bytes();
        const std::string flag = folder + fileName + ".bmp";
        if (IsRegularFile(flag)) entry.flagPath = flag;
        out.push_back(std::move(entry));
    };
    const std::vector<std::string> cp1250 = FilesEndingIn(DataFolder(), kCp1250Extension);
    for (const std::string& name : cp1250)
        add(DataFolder(), name, kCp1250Extension, TLanguageEncoding::Cp1250);
    for (const std::string& name : FilesEndingIn(Utf8LanguageFolder(), kUtf8Extension)) {
        // The settings keep the name as Windows-1250; a name it can't write could never
        // be loaded again.
        if (Cp1250ToUtf8(Utf8ToCp1250(name)) != name) continue;
        // PreselectLanguage compares names without regard to case and takes the first match, so
        // two entries differing only in case could not be told apart. The Windows-1250 one is
        // kept, in line with FindLanguageFile.
        const bool hidden = std::any_of(cp1250.begin(), cp1250.end(), [&](const std::string& c) {
            return SameTextIgnoringCase(Utf8ToCp1250(c), Utf8ToCp1250(name));
        });
        if (!hidden) add(Utf8LanguageFolder(), name, kUtf8Extension, TLanguageEncoding::Utf8);
    }
    // readdir gives files in no fixed order, and the two folders were added one after the other.
    std::sort(out.begin(), out.end(), [](const LanguageEntry& a, const LanguageEntry& b) {
        return LessIgnoringCase(a.name.Bytes(), b.name.Bytes());
    });
    return out;
}

// Gives -1 only for an empty list, otherwise an index that exists. With Czech, English and Polish
// listed, no `language` and a `setupLanguage` of "French", the search falls back to "English" and
// gives 1.
int PreselectLanguage(const std::vector<TCp1250Text>& names, const TCp1250Text& language,
                      const TCp1250Text& setupLanguage) {
    if (names.empty()) return -1;
    auto find = [&](const TCp1250Text& wanted) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (SameTextIgnoringCase(names[i].Bytes(), wanted.Bytes())) return static_cast<int>(i);
        return -1;
    };
    // A language that is set but not listed gives the first entry; the setup language is not tried
    // then.
    if (!language.empty()) return std::max(find(language), 0);
    int index = -1;
    if (!setupLanguage.empty()) {
        index = find(setupLanguage);
        if (index < 0) index = find(TCp1250Text("English"));
    }
    return std::max(index, 0);
}

TCp1250Text ChosenLanguageName(const TCp1250Text& entryText) {
    // Windows-1250 has one byte for each character, so the cut can't split one.
    return entryText.Left(kLanguageNameMax);
}

namespace {

// A part of a help document's name: it names a document, never a folder.
bool SafeHelpNamePart(const std::string& part) {
    return part.find_first_of("/\\") == std::string::npos && part.find('\0') == std::string::npos &&
           part != "." && part != "..";
}

std::string FramePathOf(const std::string& prefix) {
    return ProgramFolder() + "help/" + prefix + "_help.htm";
}

constexpr const char* kEnglishHelp = "en";

// The prefix of the help documents in use; empty when the language's could lead out of
// the help folder.
std::string HelpPrefixInUse() {
    // The prefix comes from a language file.
    const std::string prefix = LanguageText("HELPPREFIX").Utf8();
    if (!SafeHelpNamePart(prefix)) return {};
    // English steps in only when its own frame page exists; otherwise the language's prefix stays,
    // and the path made from it names a missing file. An empty prefix passes the check above and
    // can end up as English here too.
    if (!IsRegularFile(FramePathOf(prefix)) && IsRegularFile(FramePathOf(kEnglishHelp)))
        return kEnglishHelp;
    return prefix;
}

}  // namespace

std::string HelpFramePath() {
    const std::string prefix = HelpPrefixInUse();
    return prefix.empty() ? std::string() : FramePathOf(prefix);
}

std::string HelpTopicPath(const std::string& topic) {
    const std::string prefix = HelpPrefixInUse();
    if (prefix.empty() || !SafeHelpNamePart(topic)) return {};
    // The language was chosen by its frame page alone, so this topic's file may be missing. Prefix
    // "pl" and topic "rules" give "pl_rules.htm".
    return ProgramFolder() + "help/" + prefix + "_" + topic + ".htm";
}

bool HelpInEnglishInstead() {
    const std::string own = LanguageText("HELPPREFIX").Utf8();
    // A language without a prefix gives false even when English help is used for it.
    return !own.empty() && own != kEnglishHelp && HelpPrefixInUse() == kEnglishHelp;
}
