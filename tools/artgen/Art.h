// Entry points of the picture and sound generators; each writes its files into `dir`.
#pragma once

#include <string>

namespace art {

void makeDiscs(const std::string& dir);   // disc sets, shadow, mark
void makeBoard(const std::string& dir);   // backgrounds, cups, start variants
void makeSkins(const std::string& dir);   // window backgrounds of every skin
void makeUi(const std::string& dir);      // icons, logos, splash, about box
void makeSounds(const std::string& dir);  // Click, Down, Clap
void makePreview(const std::string& dir, const std::string& outDir);  // for the artist only

}  // namespace art
