// Entry points of the picture and sound generators; each writes its files into `dir`.
#pragma once

#include <string>

namespace art {

// The scales every picture is drawn at (window backgrounds, board pictures, cups and the
// windows' own pictures): 1 for the pictures the game has always read, 2 and 3 for screens
// at 200 % and 300 % (125 % and 150 % take the 2x pictures, scaled down smoothly by the
// game).
constexpr int kRenderScales[] = {1, 2, 3};
// "" at scale 1, "@2x" at scale 2: the suffix of a picture's file and item name.
inline std::string ScaleSuffix(int scale) {
    return scale == 1 ? std::string() : "@" + std::to_string(scale) + "x";
}

void makeDiscs(const std::string& dir);          // disc sets, shadow, mark
void makeBoard(const std::string& dir);          // backgrounds, cups, start variants
void makeSkins(const std::string& dir);          // window backgrounds of every skin
void makeContrastBoard(const std::string& dir);  // the high-contrast skin's board pictures
void makeUi(const std::string& dir);             // icons, logos, splash, about box
void makeSounds(const std::string& dir);         // Click, Down, Clap
void makePreview(const std::string& dir, const std::string& outDir);  // for the artist only

}  // namespace art
