#pragma once
// The add-on files the program finds in its folders: AI modules (*.qai) and skins
// (*.qsk), each looked for in every folder of ModuleFolders() or SkinFolders().
//
// A file name found in more than one folder counts once, in the folder that comes first
// (the user's copy wins a clash). Names compare exactly, as the file system spells them;
// the extension ignores letter case, like the wildcard of the desktop this was made for.
#include <string>
#include <vector>

// True for a plain file name of an add-on: not empty, no '/', not "." or "..".
bool IsBareFileName(const std::string& name);
// True when `name` ends with `ext` (".qai", ".qsk"), the extension in any letter case,
// and has more than the extension.
bool HasExtension(const std::string& name, const char* ext);

// Full path of the file `name` in the first folder of `folders` that holds it as a
// regular file, else empty. A name that is not bare is never looked up.
std::string FindInFolders(const std::vector<std::string>& folders, const std::string& name);

// Every file with the extension `ext` in `folders`: full paths, folder by folder in the
// order the folders are given, each folder's files by name ignoring letter case; a name
// met in an earlier folder is left out later.
std::vector<std::string> ListFilesInFolders(const std::vector<std::string>& folders,
                                            const char* ext);

// The installed AI module `name` (bare name), or empty.
std::string ModuleFilePath(const std::string& name);
// The skin file `name` (bare name) in the skin folders, or empty.
std::string SkinFilePath(const std::string& name);
// Every skin file (*.qsk) of both skin folders, as ListFilesInFolders gives them.
std::vector<std::string> ListSkinFiles();
