#pragma once
// The program folder: the folder of the running program file. Data/, Skins/ and help/
// lie beside it, and so do the saved-game archive and installed AI modules.
#include <string>

// Folder of the running program, with a trailing '/'.
std::string ProgramFolder();
std::string DataFolder();   // ProgramFolder() + "Data/"
std::string SkinsFolder();  // ProgramFolder() + "Skins/"
// Tests and tools that are not the program itself point these at a program folder.
void SetProgramFolder(const std::string& folder);
