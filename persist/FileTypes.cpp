#include "FileTypes.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "AtomicFile.h"
#include "Cp1250.h"
#include "Folders.h"
#include "LangText.h"

// Handed to posix_spawn so that a tool runs with this process's own environment.
extern char** environ;

// DesktopId serves both as a file name below applications/ and as the value stored in
// mimeapps.list, so one string must fit both uses. The extension has no dot because MimePackageXml
// puts "*." before it.
const std::array<TFileType, 2> kFileTypes{{
    {"qai", "Quorvel AI Module", "application/x-quorvel-ai-module",
     "Quorvel external Artificial Intelligence module", "/install_ai", 2,
     "quorvel-install-ai.desktop"},
    {"qsk", "Quorvel Skin File", "application/x-quorvel-skin", "Quorvel additional Skin File",
     "/install_skin", 3, "quorvel-install-skin.desktop"},
}};

namespace {

// One package file holds both types, so registering the second type finds it already up to date.
constexpr const char* kMimePackageName = "quorvel.xml";
constexpr const char* kUndoKey = "X-Quorvel-UndoClass";
// The brackets belong to the value, since group lines are compared whole.
constexpr const char* kDefaultsGroup = "[Default Applications]";

// An empty file is a success with empty contents; false means it could not be opened or a read
// failed. When the open fails, `contents` keeps what it had.
bool ReadFile(const std::string& path, std::string& contents) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    contents.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// Gives `path` the text `make` makes of its current text (empty when missing), unless that
// is the text it holds already. The read and the write are one locked update through the
// file's fixed temporary name (AtomicFile.h): two programs registering at once (two game
// windows closing their language page) take turns and neither loses the other's line
// of mimeapps.list, and one that is killed leaves no randomly named file behind. A
// failure leaves the old file as it was.
bool UpdateTextFile(const std::string& path,
                    const std::function<std::string(const std::string& old)>& make) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || !MakeFolders(path.substr(0, slash + 1))) return false;
    return UpdateFileContent(path, [&](std::vector<uint8_t>& bytes) {
               const std::string old(bytes.begin(), bytes.end());
               const std::string text = make(old);
               if (text == old) return TFileChange::Keep;
               bytes.assign(text.begin(), text.end());
               return TFileChange::Write;
           }) == 0;
}

bool WriteFileIfChanged(const std::string& path, const std::string& contents) {
    return UpdateTextFile(path, [&](const std::string&) { return contents; });
}

// Line ends are dropped, and a final newline gives no extra empty line: "a\n\nb\n" becomes "a",
// "", "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool IsGroupLine(const std::string& line) { return !line.empty() && line.front() == '['; }

// The value of `key` in group `group` of a key file (desktop entry, mimeapps.list).
std::string KeyFileValue(const std::string& path, const std::string& group,
                         const std::string& key) {
    std::string text;
    if (!ReadFile(path, text)) return {};
    bool inGroup = false;
    // The first matching line wins. The key must start the line and be followed directly by '=',
    // so "Name" does not match "Name[pl]=". A group that appears twice is searched both times.
    for (const std::string& line : SplitLines(text)) {
        if (IsGroupLine(line)) inGroup = line == group;
        else if (inGroup && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

// `text` with `key`=`value` set in `group`: the first line of that key replaced, else
// the line added at the end of the group; the group added when missing. Every other line
// stays as it was.
std::string WithKeyFileValue(const std::string& text, const std::string& group,
                             const std::string& key, const std::string& value) {
    std::vector<std::string> lines = SplitLines(text);
    const std::string entry = key + "=" + value;
    // groupAt is the index of the group's header, endAt that of the next header after it. -1 means
    // not found, and -2 in endAt means the value was replaced and nothing is left to insert.
    int groupAt = -1, endAt = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[size_t(i)];
        if (IsGroupLine(line)) {
            // This test must come before groupAt is set, or the group's own header would be taken
            // for its end.
            if (groupAt >= 0 && endAt < 0) endAt = i;
            if (line == group && groupAt < 0) groupAt = i;
        } else if (groupAt >= 0 && endAt < 0 && line.rfind(key + "=", 0) == 0) {
            lines[size_t(i)] = entry;
            endAt = -2;  // replaced
            break;
        }
    }
    // No such group: it goes to the end of the text, set off by a blank line unless the text is
    // empty or already ends with one.
    if (groupAt < 0) {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.push_back(group);
        lines.push_back(entry);
    } else if (endAt != -2) {
        // With the lines "[G]", "a=1", "", "[H]", endAt is 3; the blank line moves `at` back to 2,
        // so the entry lands right after "a=1". The loop stops below the header even when the
        // group is empty.
        int at = endAt < 0 ? static_cast<int>(lines.size()) : endAt;
        // Before the blank lines that end the group.
        while (at > groupAt + 1 && lines[size_t(at - 1)].empty()) --at;
        lines.insert(lines.begin() + at, entry);
    }
    std::string out;
    // Each line gets a newline, so a text whose last line had none comes back with one and counts
    // as changed.
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// A text as a desktop entry's string value: one line, backslash escaped.
std::string DesktopString(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // turn into spaces.
        if (c == '\\') out += "\\\\";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) out += ' ';
        else out += c;
    }
    return out;
}

// Used for the program path, where turning a control character into a space, as DesktopString
// does, would name a different file.
bool HasControlCharacter(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// Works on one input character at a time, so the '&' of an inserted entity is not escaped again.
std::string XmlText(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Copies the type's icons of every size in the program folder's icon tree.
void CopyIcons(const TFileType& type, const std::string& dataHome) {
    const std::string from = ProgramFolder() + "icons/hicolor/";
    const std::string file = "mimetypes/" + MimeIconName(type) + ".png";
    DIR* dir = opendir(from.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string size = entry->d_name;
        // Skips ".", ".." and hidden names. What remains is taken as a size folder; one without
        // this icon fails in ReadFile and is passed over.
        if (size.empty() || size[0] == '.') continue;
        std::string contents;
        if (ReadFile(from + size + "/" + file, contents))
            WriteFileIfChanged(dataHome + "icons/hicolor/" + size + "/" + file, contents);
    }
    closedir(dir);
}

// The names of the running desktop, lower case, from $XDG_CURRENT_DESKTOP ("GNOME:Unity"
// gives gnome, unity). Names that could lead out of a folder are left out.
std::vector<std::string> DesktopNames() {
    std::vector<std::string> names;
    // An unset variable reads as an empty text and gives no names, which leaves just the plain
    // mimeapps.list files.
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::istringstream in(value ? value : "");
    for (std::string name; std::getline(in, name, ':');) {
        if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') continue;
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        names.push_back(name);
    }
    return names;
}

// The user's own folder comes first, and MimeAppsLists relies on this order for precedence.
std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders{XdgDataHome() + "applications/"};
    for (const std::string& dir : XdgFolderList("XDG_DATA_DIRS", "/usr/local/share/:/usr/share/"))
        folders.push_back(dir + "applications/");
    return folders;
}

// A desktop file ID names a file below an applications folder, its '/' written as '-'
// ("kde-okular.desktop" may be kde/okular.desktop): true when one of the files it can
// stand for exists.
bool DesktopEntryInstalled(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos || id[0] == '.') return false;
    // The list grows while it is walked, each step turning one more '-' into '/'. "a-b-c" gives
    // "a/b-c" and "a-b/c", then "a/b/c" once, the duplicate being dropped. The number doubles with
    // each dash, so no further spelling is expanded once there are 64. spellings[i] is indexed
    // afresh each time because push_back may move the elements.
    std::vector<std::string> spellings{id};
    for (std::size_t i = 0; i < spellings.size() && spellings.size() < 64; ++i)
        for (std::size_t at = spellings[i].find('-'); at != std::string::npos;
             at = spellings[i].find('-', at + 1)) {
            std::string other = spellings[i];
            other[at] = '/';
            if (std::find(spellings.begin(), spellings.end(), other) == spellings.end())
                spellings.push_back(other);
        }
    for (const std::string& folder : ApplicationFolders())
        for (const std::string& spelling : spellings)
            if (access((folder + spelling).c_str(), F_OK) == 0) return true;
    return false;
}

// Sets `mimeType` to open with `desktopId` in the mimeapps.list file `path`.
void WriteDefaultApplication(const std::string& path, const std::string& mimeType,
                             const std::string& desktopId) {
    UpdateTextFile(path, [&](const std::string& list) {
        return WithKeyFileValue(list, kDefaultsGroup, mimeType, desktopId);
    });
}

std::string SearchPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream in(path && path[0] ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(in, folder, ':');) {
        // Empty and relative PATH entries are skipped, as they would depend on the current folder.
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

// Blocks until the tool ends. Its exit status is not passed on, so callers cannot tell success
// from failure.
void RunTool(const std::vector<std::string>& argv) {
    if (argv.empty()) return;
    const std::string program = SearchPath(argv[0]);
    if (program.empty()) return;  // not installed: nothing to tell
    std::vector<char*> args;
    // posix_spawn wants char* but does not change the texts. The pointers refer to the strings in
    // `argv`, which outlive the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tool reads nothing and its output is thrown away, so it cannot write to the terminal the
    // program was started from.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated; collecting the child keeps it from
        // staying behind as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The package's icon element, the entry's Icon line and the copied PNG all take their name from
// here; they must agree for the icon to be found.
std::string MimeIconName(const TFileType& type) {
    std::string name = type.MimeType;
    for (char& c : name)
        if (c == '/') c = '-';
    return name;
}

std::string MimePackageXml() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const TFileType& type : kFileTypes) {
        xml += std::string("  <mime-type type=\"") + type.MimeType + "\">\n";
        // Only the description is escaped. The type and the extension go in as they are, so the
        // table must keep them free of XML special characters.
        xml += "    <comment>" + XmlText(type.Description) + "</comment>\n";
        xml += "    <icon name=\"" + MimeIconName(type) + "\"/>\n";
        xml += std::string("    <glob pattern=\"*.") + type.Extension + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return xml;
}

std::string DesktopExecArgument(const std::string& argument) {
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    // An empty argument has to be written as "", or it would vanish from the command line.
    bool quote = argument.empty();
    for (const char c : argument) {
        if (reserved.find(c) != std::string::npos) quote = true;
        // A single '%' would start a field code such as %f. For example, /opt/My App/q%1 has a
        // space and comes out as "/opt/My App/q%%1", quotes included.
        if (c == '%') out += "%%";
        else if (c == '"' || c == '`' || c == '$') out += std::string("\\") + c;
        // A backslash: escaped for the quoting, then again for the string value.
        else if (c == '\\') out += "\\\\\\\\";
        else out += c;
    }
    return quote ? "\"" + out + "\"" : out;
}

std::string InstallActionEntry(const TFileType& type, const std::string& caption,
                               const std::string& programPath, const std::string& undoClass) {
    if (programPath.empty() || HasControlCharacter(programPath)) return {};
    std::string e = "[Desktop Entry]\nType=Application\n";
    e += "Name=" + DesktopString(caption.empty() ? type.TypeName : caption) + "\n";
    e += "Comment=" + DesktopString(type.Description) + "\n";
    e += "Icon=" + MimeIconName(type) + "\n";
    // The switch and %f stay outside the quoted path: they are arguments of their own, and the
    // desktop puts the opened file's name in place of %f.
    e += "Exec=" + DesktopExecArgument(programPath) + " " + type.Switch + " %f\n";
    e += std::string("MimeType=") + type.MimeType + ";\n";
    e += "NoDisplay=true\nTerminal=false\n";
    if (!undoClass.empty()) e += std::string(kUndoKey) + "=" + DesktopString(undoClass) + "\n";
    return e;
}

std::string DesktopEntryValue(const std::string& path, const std::string& key) {
    return KeyFileValue(path, "[Desktop Entry]", key);
}

std::string DefaultApplication(const std::string& mimeAppsPath, const std::string& mimeType) {
    return KeyFileValue(mimeAppsPath, kDefaultsGroup, mimeType);
}

std::vector<std::string> MimeAppsLists() {
    // Folder order decides first and the desktop name second: a plain mimeapps.list in the user's
    // config folder comes before a desktop's own list in a system folder.
    std::vector<std::string> folders{XdgConfigHome()};
    for (const std::string& dir : XdgFolderList("XDG_CONFIG_DIRS", "/etc/xdg/"))
        folders.push_back(dir);
    for (const std::string& dir : ApplicationFolders()) folders.push_back(dir);
    const std::vector<std::string> desktops = DesktopNames();
    std::vector<std::string> lists;
    for (const std::string& folder : folders) {
        for (const std::string& desktop : desktops)
            lists.push_back(folder + desktop + "-mimeapps.list");
        lists.push_back(folder + "mimeapps.list");
    }
    return lists;
}

std::string CurrentDefaultApplication(const std::string& mimeType) {
    for (const std::string& list : MimeAppsLists()) {
        // A listed entry that is not installed is passed over for the next one in the same file,
        // then for the later files.
        std::istringstream ids(DefaultApplication(list, mimeType));
        for (std::string id; std::getline(ids, id, ';');)
            if (DesktopEntryInstalled(id)) return id;
    }
    return {};
}

void RegisterFileType(const TFileType& type, const TUiText& caption, const std::string& programPath,
                      const TRunTool& run) {
    // A type without an extension or a name is not registered.
    if (type.Extension == nullptr || type.Extension[0] == '\0' || type.TypeName == nullptr ||
        type.TypeName[0] == '\0')
        return;
    const std::string home = XdgDataHome();
    const std::string applications = home + "applications/";
    const std::string entryPath = applications + type.DesktopId;
    // The application that opens the type so far, when it is another program's; a
    // value kept earlier stays.
    std::string undo = DesktopEntryValue(entryPath, kUndoKey);
    const std::string previous = CurrentDefaultApplication(type.MimeType);
    if (!previous.empty() && previous != type.DesktopId) undo = previous;
    // The MIME type with its glob, description and icon.
    WriteFileIfChanged(home + "mime/packages/" + kMimePackageName, MimePackageXml());
    CopyIcons(type, home);
    // The desktop entry of the install action, which opens files of the type.
    const std::string entry = InstallActionEntry(type, caption.Utf8(), programPath, undo);
    if (!entry.empty()) WriteFileIfChanged(entryPath, entry);
    // The type opens with the install action: in the user's own mimeapps.list, and in a
    // desktop's list of the user's that would otherwise win with another default.
    const std::string config = XdgConfigHome();
    WriteDefaultApplication(config + "mimeapps.list", type.MimeType, type.DesktopId);
    for (const std::string& desktop : DesktopNames()) {
        const std::string list = config + desktop + "-mimeapps.list";
        if (!DefaultApplication(list, type.MimeType).empty())
            WriteDefaultApplication(list, type.MimeType, type.DesktopId);
    }
    // The desktop's caches are rebuilt, so that it knows the type at once.
    run({"update-mime-database", home + "mime"});
    run({"update-desktop-database", applications});
}

void SetupFilesExt(const TRunTool& run) {
    const TUiText caption = LanguageText("EXTINSTALL");
    for (const TFileType& type : kFileTypes) RegisterFileType(type, caption, ProgramFile(), run);
}
