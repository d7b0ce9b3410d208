// quorvel-helpnumbers TEMPLATE OUTPUT: a help page with the figures it states about the AI
// modules filled in from the modules' own headers, so that the help never says one thing
// and the module does another.
//
// The help pages (assets/help) write such a figure as @NAME@; every name below stands
// for one constant. A page without any is copied as it is. A name that is not known here
// stops the build with a message naming the page and the name.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "AI.h"
#include "MasterLevels.h"
#include "TQuorvel.h"

namespace {

// The help says that levels 2 and 3 of the standard module look equally far ahead.
static_assert(TQuorvel::kLevelDepth[1] == TQuorvel::kLevelDepth[2],
              "assets/help/*_playing.htm: levels 2 and 3 of the standard module now search to "
              "different depths; say so there");

// Levels as the player counts them (1 to 3).
std::map<std::string, int> Figures() {
    std::map<std::string, int> figures;
    for (int level = 0; level < master::kLevelCount; ++level) {
        figures["MASTER_LEVEL" + std::to_string(level + 1) + "_EXACT_EMPTIES"] =
            master::kExactEmpties[level];
        figures["MASTER_LEVEL" + std::to_string(level + 1) + "_EXACT_EMPTIES_ON_THREADS"] =
            master::kExactEmptiesOnThreads[level];
    }
    for (int level = 0; level < 3; ++level)
        figures["STANDARD_LEVEL" + std::to_string(level + 1) + "_PLIES"] =
            TQuorvel::kLevelDepth[level];
    figures["MODULE_ANSWER_SECONDS"] =
        int(std::chrono::duration_cast<std::chrono::seconds>(TAIUnit::kAnswerLimit).count());
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvel-helpnumbers TEMPLATE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quorvel-helpnumbers: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream read;
    read << in.rdbuf();
    const std::string page = read.str();
    const std::map<std::string, int> figures = Figures();
    std::string out;
    out.reserve(page.size());
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t open = page.find('@', at);
        const std::size_t close = open == std::string::npos ? open : page.find('@', open + 1);
        if (close == std::string::npos) {
            out.append(page, at, std::string::npos);
            break;
        }
        const std::string name = page.substr(open + 1, close - open - 1);
        const bool isName =
            !name.empty() &&
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
        if (!isName) {  // an @ of the text itself
            out.append(page, at, open + 1 - at);
            at = open + 1;
            continue;
        }
        const auto figure = figures.find(name);
        if (figure == figures.end()) {
            std::fprintf(stderr, "quorvel-helpnumbers: %s: no figure is called @%s@\n", argv[1],
                         name.c_str());
            return 1;
        }
        out.append(page, at, open - at);
        out += std::to_string(figure->second);
        at = close + 1;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
        std::fprintf(stderr, "quorvel-helpnumbers: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
