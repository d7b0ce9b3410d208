#include "AddOnInstall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "AddOnFiles.h"
#include "AtomicFile.h"
#include "Cp1250.h"
#include "Folders.h"
#include "GameCtrl.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "RegCtrl.h"

namespace {

// One kind of add-on: its extension, the question's language key and the question when
// no language file loads, where it goes and where it is looked for.
struct TAddOnKind {
    const char* Extension;
    const char* QuestionKey;
    const char* BuiltInQuestion;
    std::string TargetFolder;
    std::vector<std::string> Folders;
};

// The messages when no language file loads (UTF-8 here): the Polish text and the English
// one, since nothing tells which the user reads. %s, twice, is the file name.
constexpr const char* kBuiltInModuleQuestion =
    "Czy zainstalować moduł sztucznej inteligencji %s?\n"
    "Do you want to install the AI module %s?";
constexpr const char* kBuiltInSkinQuestion =
    "Czy zainstalować skórkę %s?\nDo you want to install the skin %s?";
constexpr const char* kBuiltInSuccess =
    "Instalacja zakończyła się pomyślnie.\nThe installation was successful.";
constexpr const char* kBuiltInFailure = "Instalacja nie powiodła się.\nThe installation failed.";

// A message's text: the language's, or the built-in one.
TUiText MessageText(bool languageLoaded, const char* key, const char* builtIn) {
    return languageLoaded ? LanguageText(key) : TUiText::FromUtf8(builtIn);
}

bool HasControlCharacter(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// True when `path` is a regular file this user can read (a named pipe is not opened for
// good: O_NONBLOCK).
bool ReadableRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// True when `path` is the add-on `name` in one of the add-on's folders already: the same
// path, or the same file reached by another spelling of its path.
bool AlreadyInPlace(const std::string& path, const std::string& name,
                    const std::vector<std::string>& folders) {
    if (!IsBareFileName(name)) return false;
    for (const std::string& folder : folders)
        if (path == folder + name || SameFile(path, folder + name)) return true;
    return false;
}

// The last steps of both installs: what can be checked before asking, the question, the
// copy, the result; `finished` once the last message is closed. Only a file with the
// add-on's extension and a name that shows as it is (no line break or other control
// character) is offered, and only when it can be read.
void AskAndCopy(const std::string& path, const std::string& name, const TAddOnKind& kind,
                bool languageLoaded, IInstallView& view, std::function<void()> finished) {
    const auto failed = [&view, languageLoaded, finished] {
        view.ShowFailure(MessageText(languageLoaded, "EXTINSTALLFAILD", kBuiltInFailure), finished);
    };
    if (!IsBareFileName(name) || !HasExtension(name, kind.Extension) || HasControlCharacter(name) ||
        !ReadableRegularFile(path))
        return failed();
    const TUiText shownName = TUiText::FromUtf8(name);
    const TUiText question =
        languageLoaded
            ? FormatText(LanguageText(kind.QuestionKey), {shownName})
            : FormatText(TUiText::FromUtf8(kind.BuiltInQuestion), {shownName, shownName});
    view.AskYesNo(
        question, [&view, path, target = kind.TargetFolder + name, folder = kind.TargetFolder,
                   languageLoaded, failed, finished](bool yes) {
            if (!yes) return finished();
            if (MakeFolders(folder) && CopyAddOnFile(path, target))
                view.ShowSuccess(MessageText(languageLoaded, "EXTINSTALLSUCCESS", kBuiltInSuccess),
                                 finished);
            else failed();
        });
}

}  // namespace

std::string FileNamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CopyAddOnFile(const std::string& source, const std::string& target) {
    // O_NONBLOCK: a named pipe must not hang the open; it is refused below.
    const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (from < 0) return false;
    struct stat st {};
    std::vector<uint8_t> bytes;
    const bool read = fstat(from, &st) == 0 && S_ISREG(st.st_mode) && ReadToEnd(from, bytes) == 0;
    close(from);
    // Read whole before the target is touched, so a source that is the target itself
    // keeps its content. The copy goes through the target's one fixed, locked temporary
    // file (AtomicFile.h): two installs of the same add-on at once take turns, and one
    // killed half-way leaves a single file that the next install takes over, where
    // random temporary names would pile up in the add-on folder. A link at the target
    // is replaced by the copy, never written through.
    return read && ReplaceFileContent(target, bytes, {}, TLinkAtPath::Replace) == 0;
}

bool InstallAIModule(const std::string& path, TSettings& settings, IInstallView& view,
                     std::function<void()> finished) {
    if (!finished) finished = [] {};
    // The settings and the language, for the question's texts only: nothing of them is applied.
    TPlayer black, white;  // the players' choices are not needed here
    LoadSettings(settings, black, white);
    const bool languageLoaded = LoadLanguage(settings.FLanguage.Text(), false);
    // A module already in place is left as it is; another is copied once the user agrees.
    const std::string name = FileNamePart(path);
    const TAddOnKind kind{".qai", "EXTAIINSTALL", kBuiltInModuleQuestion, AddOnFolder(),
                          ModuleFolders()};
    if (AlreadyInPlace(path, name, kind.Folders)) finished();
    else AskAndCopy(path, name, kind, languageLoaded, view, std::move(finished));
    // Installing is all this start of the program does: it ends here.
    return false;
}

bool InstallSkin(const std::string& path, TSettings& settings, IInstallView& view,
                 std::function<void()> finished) {
    if (!finished) finished = [] {};
    TPlayer black, white;  // the players' choices are not needed here
    LoadSettings(settings, black, white);
    const bool languageLoaded = LoadLanguage(settings.FLanguage.Text(), false);
    const std::string name = FileNamePart(path);
    const TAddOnKind kind{".qsk", "EXTSKININSTALL", kBuiltInSkinQuestion, AddOnSkinsFolder(),
                          SkinFolders()};
    // A skin already in place: the program starts with it.
    if (AlreadyInPlace(path, name, kind.Folders)) {
        settings.FSkin = name;
        return true;
    }
    AskAndCopy(path, name, kind, languageLoaded, view, std::move(finished));
    return false;
}
