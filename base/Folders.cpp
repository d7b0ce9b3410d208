/*
 * Works out where the program's files lie from the executable's path, the environment and a write
 * test on the program folder. Only the override set by SetProgramFolder is kept between calls; the
 * rest is looked up anew, so the override must be set before the calls it is meant to affect.
 * ProgramFolderWritable is the switch that AddOnFolder, ModuleFolders and SkinFolders share, which
 * keeps the folder add-ons go into among the folders searched.
 */
#include "Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// A local static is built on first use, so it is ready even if another file's static initializer
// asks for a folder.
std::string& Override() {
    static std::string folder;
    return folder;
}

std::string WithSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string ExePath() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string ProgramFolder() {
    if (!Override().empty()) return Override();
    const std::string path = ExePath();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string DataFolder() { return ProgramFolder() + "Data/"; }
std::string SkinsFolder() { return ProgramFolder() + "Skins/"; }
// An empty argument stays empty in WithSlash and so switches back to the executable's own folder.
void SetProgramFolder(const std::string& folder) { Override() = WithSlash(folder); }

std::string ProgramFile() {
    const std::string path = ExePath();
    if (!Override().empty() || path.empty()) return ProgramFolder() + "quorvel";
    return path;
}

std::string XdgDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return WithSlash(xdg);
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share/";
}

std::string XdgConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return WithSlash(xdg);
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.config/";
}

std::vector<std::string> XdgFolderList(const char* variable, const char* fallback) {
    const auto split = [](const std::string& text) {
        std::vector<std::string> folders;
        std::size_t from = 0;
        for (;;) {
            const std::size_t colon = text.find(':', from);
            // Without a further colon, colon - from is still a huge count, which substr cuts to
            // the end of the text.
            const std::string entry = text.substr(from, colon - from);
            if (!entry.empty() && entry[0] == '/') folders.push_back(WithSlash(entry));
            if (colon == std::string::npos) return folders;
            from = colon + 1;
        }
    };
    const char* value = std::getenv(variable);
    std::vector<std::string> folders = split(value ? value : "");
    return folders.empty() ? split(fallback) : folders;
}

std::string UserDataFolder() { return XdgDataHome() + "Quorvel/"; }

bool ProgramFolderWritable() {
    const std::string folder = ProgramFolder();
    // Tested before access() because a privileged user could write there, and the answer must
    // still be no.
    if (StartsWith(folder, "/usr/") || StartsWith(folder, "/opt/")) return false;
    return access(folder.c_str(), W_OK) == 0;
}

std::string AddOnFolder() { return ProgramFolderWritable() ? ProgramFolder() : UserDataFolder(); }
std::string AddOnSkinsFolder() { return AddOnFolder() + "Skins/"; }

std::vector<std::string> ModuleFolders() {
    if (ProgramFolderWritable()) return {ProgramFolder()};
    return {UserDataFolder(), ProgramFolder()};
}

std::vector<std::string> SkinFolders() {
    if (ProgramFolderWritable()) return {SkinsFolder()};
    return {UserDataFolder() + "Skins/", SkinsFolder()};
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    std::string path;
    size_t from = 0;
    // Each pass makes one longer prefix: "/a/b" gives "" (skipped), "/a", then "/a/b". The <= lets
    // the last part through when no slash follows it.
    while (from <= folder.size()) {
        size_t slash = folder.find('/', from);
        if (slash == std::string::npos) slash = folder.size();
        path = folder.substr(0, slash);
        if (!path.empty() && mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
        from = slash + 1;
    }
    // EEXIST is also reported when a plain file has the name, so only this check proves that the
    // result is a folder.
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
