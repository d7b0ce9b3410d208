#pragma once
// The program's version: the one version number of the build (the project's VERSION in
// the top CMakeLists.txt) as the four numbers a program file's version carries, and the
// date of the build.
#include <string>

struct TFileVersion {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
};

TFileVersion ProgramFileVersion();
// The day this program was built, "YYYY-MM-DD".
std::string ProgramBuildDate();
// A compiler's __DATE__ ("Mmm dd yyyy") as "YYYY-MM-DD"; empty when it is not one.
std::string IsoDateFromCompilerDate(const std::string& date);
