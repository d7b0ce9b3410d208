#pragma once
// The program's folders.
//
// The program folder is the folder of the running program file. Data/, Skins/ and help/
// lie beside it. While the program folder is the user's to write to (a build tree, a
// user's own copy), installed AI modules, installed skins and the saved-game archive live
// there as well. An installed program folder (the Debian package's /usr/lib/quorvel, or
// anything under /usr or /opt, or any folder the user cannot write) is not: then those
// live in the per-user data folder $XDG_DATA_HOME/Quorvel/ (Skins/ inside), and modules
// and skins are looked for in both folders, the user's first.
#include <string>
#include <vector>

// Folder of the running program, with a trailing '/'.
std::string ProgramFolder();
std::string DataFolder();   // ProgramFolder() + "Data/"
std::string SkinsFolder();  // ProgramFolder() + "Skins/"
// The running program file itself (full path).
std::string ProgramFile();
// Tests and tools that are not the program itself point these at a program folder.
void SetProgramFolder(const std::string& folder);

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; with a trailing
// '/'. Read from the environment at the time of the call.
std::string XdgDataHome();
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; with a trailing '/'.
std::string XdgConfigHome();
// The folders of a colon-separated search path variable such as $XDG_CONFIG_DIRS, each
// with a trailing '/', in order; entries that are not absolute paths are left out, and
// `fallback` (colon-separated) stands in when none is left.
std::vector<std::string> XdgFolderList(const char* variable, const char* fallback);
// XdgDataHome() + "Quorvel/".
std::string UserDataFolder();

// True when add-ons and the archive may go into the program folder: the user can write
// to it and it does not lie under /usr/ or /opt/, where a package keeps its files.
bool ProgramFolderWritable();

// Where installed AI modules and the saved-game archive go: the program folder when it
// is writable, else the per-user data folder. Installed skins go into AddOnFolder() +
// "Skins/".
std::string AddOnFolder();
std::string AddOnSkinsFolder();

// The folders searched for AI modules and for skins, the one that wins a name clash
// first: only the program's while it is writable; else the user's, then the program's.
std::vector<std::string> ModuleFolders();
std::vector<std::string> SkinFolders();

// Makes `folder` and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);
