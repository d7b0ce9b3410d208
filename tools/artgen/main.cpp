// artgen: draws every picture and synthesises every sound of the game.
//   artgen OUTDIR [FONTDIR] [part...]   parts: discs board skins ui sounds (default all),
//                                       icons (the desktop's icons, only when asked for)
#include "Art.h"
#include "DesktopIcons.h"
#include "Text.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: artgen OUTDIR [FONTDIR] [discs|board|skins|ui|sounds|icons|preview]...\n");
        return 2;
    }
    std::string dir = argv[1];
    std::set<std::string> parts;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a.find('/') != std::string::npos) art::setFontFolder(a);
        else parts.insert(a);
    }
    auto want = [&](const char* p) { return parts.empty() || parts.count(p) > 0; };
    try {
        std::filesystem::create_directories(dir);
        if (parts.count("preview")) std::filesystem::create_directories(dir + "/preview");
        if (want("discs")) art::makeDiscs(dir);
        if (want("board")) art::makeBoard(dir);
        if (want("skins")) {
            art::makeSkins(dir);
            art::makeContrastBoard(dir);
        }
        if (want("ui")) art::makeUi(dir);
        if (want("sounds")) art::makeSounds(dir);
        if (parts.count("icons")) art::makeDesktopIcons(dir);
        if (parts.count("preview")) art::makePreview(dir, dir + "/preview");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
