#include "Folders.h"

#include <unistd.h>

#include <climits>

namespace {

std::string& Override() {
    static std::string folder;
    return folder;
}

std::string WithSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

}  // namespace

std::string ProgramFolder() {
    if (!Override().empty()) return Override();
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string path(buf, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string DataFolder() { return ProgramFolder() + "Data/"; }
std::string SkinsFolder() { return ProgramFolder() + "Skins/"; }
void SetProgramFolder(const std::string& folder) { Override() = WithSlash(folder); }
