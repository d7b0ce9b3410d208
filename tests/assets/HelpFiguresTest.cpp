// The figures the help states about the AI modules: filled in from the modules' own
// headers when the help is built, in both languages, and never written into a page by
// hand.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "AI.h"
#include "MasterLevels.h"
#include "TQuorvel.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = HELP_SOURCE_DIR;
const fs::path kBuilt = QUORVEL_HELP_DIR;

// The page's text with every run of white space (line breaks too) as one space.
std::string PageText(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return std::regex_replace(s.str(), std::regex("\\s+"), " ");
}

std::string N(int figure) { return std::to_string(figure); }

TEST(HelpFigures, BuiltPagesHaveEveryFigureFilledIn) {
    int pages = 0;
    for (const auto& e : fs::directory_iterator(kBuilt)) {
        if (e.path().extension() != ".htm") continue;
        ++pages;
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_FALSE(std::regex_search(PageText(e.path()), std::regex("@[A-Z0-9_]+@")));
    }
    EXPECT_GT(pages, 0);
}

TEST(HelpFigures, ThePagesStateTheModulesOwnFigures) {
    const int answer =
        int(std::chrono::duration_cast<std::chrono::seconds>(TAIUnit::kAnswerLimit).count());
    const struct {
        const char* page;
        std::string says;
    } rows[] = {
        {"en_ai.htm", "Level 2 thinks about a fifth of a second and plays perfectly from " +
                          N(master::kExactEmpties[1]) + " empty squares on"},
        {"en_ai.htm", "Level 3 thinks about a second and plays perfectly from " +
                          N(master::kExactEmpties[2]) + " empty squares on"},
        {"pl_ai.htm", "na poziomie 2 myśli około jednej piątej sekundy i gra bezbłędnie od " +
                          N(master::kExactEmpties[1]) + " wolnych pól"},
        {"pl_ai.htm", "poziomie 3 myśli około sekundy i gra bezbłędnie od " +
                          N(master::kExactEmpties[2]) + " wolnych pól"},
        {"en_ai.htm", "no answer within " + N(answer) + " seconds"},
        {"en_ai.htm", "the same limit of " + N(answer) + " seconds applies"},
        {"pl_ai.htm", "brak odpowiedzi w ciągu " + N(answer) + " sekund"},
        {"pl_ai.htm", "obowiązuje ten sam limit " + N(answer) + " sekund"},
        {"en_playing.htm", "Level 1</b> looks " + N(TQuorvel::kLevelDepth[0]) + " moves ahead"},
        {"en_playing.htm",
         "Levels 2 and 3</b> look " + N(TQuorvel::kLevelDepth[1]) + " moves ahead"},
        {"pl_playing.htm",
         "Poziom 1</b> przewiduje grę na głębokość " + N(TQuorvel::kLevelDepth[0]) + " ruchów"},
        {"pl_playing.htm", "Poziomy 2 i 3</b> przewidują grę na głębokość " +
                               N(TQuorvel::kLevelDepth[1]) + " ruchów"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.page) + ": " + row.says);
        EXPECT_NE(PageText(kBuilt / row.page).find(row.says), std::string::npos);
    }
}

// A figure about the modules typed into a page would go stale when the module changes:
// the pages that describe the modules name them (@NAME@) instead.
TEST(HelpFigures, NoPageTypesAModuleFigureItself) {
    const std::regex typed(
        "\\b[0-9]+(-| )(empty squares|wolnych pól|seconds?|sekund|moves ahead|ruchów|"
        "ruchy)\\b");
    for (const char* page : {"ai", "playing", "config"})
        for (const char* language : {"en", "pl"}) {
            const std::string name = std::string(language) + "_" + page + ".htm";
            SCOPED_TRACE(name);
            std::smatch found;
            const std::string text = PageText(kSource / name);
            ASSERT_FALSE(text.empty());
            EXPECT_FALSE(std::regex_search(text, found, typed)) << found.str();
        }
}

}  // namespace
