#include "AddOnFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <set>

#include "Folders.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c; }

}  // namespace

bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool HasExtension(const std::string& name, const char* ext) {
    const std::size_t n = std::strlen(ext);
    if (name.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(name[name.size() - n + i]) != Lower(ext[i])) return false;
    return true;
}

std::string FindInFolders(const std::vector<std::string>& folders, const std::string& name) {
    if (!IsBareFileName(name)) return {};
    for (const std::string& folder : folders)
        if (IsRegularFile(folder + name)) return folder + name;
    return {};
}

std::vector<std::string> ListFilesInFolders(const std::vector<std::string>& folders,
                                            const char* ext) {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (!IsBareFileName(name) || !HasExtension(name, ext)) continue;
            if (!seen.insert(name).second) continue;
            paths.push_back(folder + name);
        }
        closedir(dir);
    }
    return paths;
}

std::string ModuleFilePath(const std::string& name) { return FindInFolders(ModuleFolders(), name); }
std::string SkinFilePath(const std::string& name) { return FindInFolders(SkinFolders(), name); }
std::vector<std::string> ListSkinFiles() { return ListFilesInFolders(SkinFolders(), ".qsk"); }
