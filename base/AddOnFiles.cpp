/*
 * Finds files by trying folders in the order given, so a folder's position decides which copy of a
 * name is used. FindInFolders stops at the first hit, while ListFilesInFolders walks the whole
 * list and drops names it has already met. Both build paths by plain concatenation, so a folder
 * must end in '/'. The module and skin functions pass in the folder lists computed at the time of
 * the call.
 */
#include "AddOnFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "Folders.h"
#include "TextCase.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool HasExtension(const std::string& name, const char* ext) {
    const std::size_t n = std::strlen(ext);
    // Strictly longer, so ".qsk" alone is refused and the subtraction below cannot wrap.
    return name.size() > n &&
           SameTextIgnoringCase(std::string_view(name).substr(name.size() - n), ext);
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
        // A folder that cannot be opened, such as one not created yet, adds nothing.
        if (dir == nullptr) continue;
        std::vector<std::string> names;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (IsBareFileName(name) && HasExtension(name, ext)) names.push_back(name);
        }
        closedir(dir);
        // readdir promises no order, so each folder is sorted before its names join the result.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return LessIgnoringCase(a, b);
        });
        for (const std::string& name : names)
            if (seen.insert(name).second) paths.push_back(folder + name);
    }
    return paths;
}

std::string ModuleFilePath(const std::string& name) { return FindInFolders(ModuleFolders(), name); }
std::string SkinFilePath(const std::string& name) { return FindInFolders(SkinFolders(), name); }
std::vector<std::string> ListSkinFiles() { return ListFilesInFolders(SkinFolders(), ".qsk"); }
