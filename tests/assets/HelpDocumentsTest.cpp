// The help documents as shipped: both languages hold the same topics, the frame documents
// name their content frame as the program expects, every link leads to a document that
// exists, and the board diagrams of the rules agree with the game's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameCtrl.h"

namespace fs = std::filesystem;

namespace {

const fs::path kHelp = HELP_SOURCE_DIR;

// Binary mode keeps the bytes as they are, so a '\r' before a line end stays in the text. A file
// that cannot be opened gives an empty string and no error, so callers rely on their minimum
// counts to notice it.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> Documents(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kHelp)) {
        const std::string n = e.path().filename().string();
        // rfind with position 0 tests for a leading prefix: "en" takes en_rules.htm.
        if (n.rfind(prefix + "_", 0) == 0 && e.path().extension() == ".htm") names.push_back(n);
    }
    // Directory order is unspecified; sorting keeps the order of the failure messages the same
    // between runs.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HelpDocuments, BothLanguagesHoldTheSameTopicsWithTheRulesAmongThem) {
    std::set<std::string> en, pl;
    // Dropping three characters removes the language prefix, so en_rules.htm and pl_rules.htm both
    // become rules.htm. Two empty sets would also be equal, which is why two topics are asked for
    // by name below.
    for (const std::string& n : Documents("en")) en.insert(n.substr(3));
    for (const std::string& n : Documents("pl")) pl.insert(n.substr(3));
    EXPECT_EQ(en, pl);
    EXPECT_TRUE(en.count("help.htm")) << "the frame document";
    EXPECT_TRUE(en.count("rules.htm")) << "the topic the first game opens";
}

TEST(HelpDocuments, FrameDocumentsNameTheirContentFrameForTheProgram) {
    // Takes frame and iframe; the word boundary keeps frameset out. The closing quote is part of
    // the pattern, so the name must match in full.
    const std::regex frame(R"re(<i?frame\b[^>]*\bname="Quorvel - Main")re");
    for (const char* doc : {"en_help.htm", "pl_help.htm"}) {
        SCOPED_TRACE(doc);
        const std::string text = ReadFile(kHelp / doc);
        EXPECT_TRUE(std::regex_search(text, frame));
        // Their navigation loads topics into that frame.
        const std::regex nav(R"re(<a href="[^"]+" target="([^"]*)")re");
        // Counts the links that the pattern found, as a page with none would pass the loop
        // untested.
        int links = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), nav), end; it != end; ++it, ++links)
            EXPECT_EQ((*it)[1].str(), "Quorvel - Main");
        EXPECT_GE(links, 8);
    }
}

TEST(HelpDocuments, EveryLinkLeadsToAShippedDocument) {
    // The first group ends at '#' or ':' and needs at least one character. So rules.htm#start is
    // checked as rules.htm, while a link with a scheme or a bare "#start" does not match and is
    // left out. Pictures are covered through src.
    const std::regex ref(R"re((?:href|src)="([^"#:]+)(#[^"]*)?")re");
    // Takes the documents of both languages together, as no prefix is asked for.
    std::vector<fs::path> docs;
    for (const auto& e : fs::directory_iterator(kHelp))
        if (e.path().extension() == ".htm") docs.push_back(e.path());
    for (const fs::path& doc : docs) {
        const std::string text = ReadFile(doc);
        for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it) {
            const std::string target = (*it)[1].str();
            SCOPED_TRACE(doc.filename().string() + " -> " + target);
            EXPECT_TRUE(fs::exists(kHelp / target));
        }
    }
}

// ---- the interface quoted --------------------------------------------------------------

// The texts of a language file's source (UTF-8 "KEY=text" lines), without the '&' that
// marks a button's access key.
std::vector<std::string> LanguageTexts(const std::string& language) {
    std::vector<std::string> texts;
    std::istringstream in(ReadFile(fs::path(LANG_SOURCE_DIR) / (language + ".txt")));
    for (std::string line; std::getline(in, line);) {
        // The file is read in binary, so lines ending in "\r\n" still carry the '\r', which would
        // spoil the whole-text match later.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Splits at the first '=', so any further '=' belongs to the text. Lines without one are
        // skipped.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string text;
        for (const char c : line.substr(eq + 1))
            if (c != '&') text += c;
        // An empty text would become a form that matches an empty quote or a lone ":".
        if (!text.empty()) texts.push_back(text);
    }
    return texts;
}

// How a text can appear on the screen: as it is; followed by ":" (labels); with a number
// ("%s %d" items, "%s: %d"); with the start variant's "(default)"; followed by a bracketed
// error (". [%s]"). Its placeholders stand for anything (the help writes "…").
std::regex ShownForms(const std::string& text) {
    // Builds the pattern one character at a time: "%s: %d" becomes ".+: .+", and the optional
    // ending is added last.
    std::string pattern;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            std::size_t j = i + 1;
            // Steps over width and precision, so "%-3d" and "%.2s" count as placeholders too. A
            // '%' that does not lead to 's' or 'd' is kept as an ordinary character.
            while (j < text.size() && (text[j] == '.' || text[j] == '-' ||
                                       std::isdigit(static_cast<unsigned char>(text[j]))))
                ++j;
            if (j < text.size() && (text[j] == 's' || text[j] == 'd')) {
                pattern += ".+";
                // Leaves i on the conversion letter; the loop's own step then moves past it.
                i = j;
                continue;
            }
        }
        // Escapes characters with a meaning in a regular expression, so a '?' or '(' in a text
        // stands for itself.
        if (std::string("\\^$.|?*+()[]{}").find(text[i]) != std::string::npos) pattern += '\\';
        pattern += text[i];
    }
    // The ending is optional as a whole. "Level" thus accepts "Level", "Level:", "Level 3",
    // "Level: 3", "Level 3 (default)" and "Level. [error]", but not "Levels".
    return std::regex(pattern + R"((:| [0-9]+|: [0-9]+| [0-9]+ \(.+\)|\. \[.+\])?)");
}

// The quote as a reader sees it: entities decoded, every run of white space one space.
std::string Unmarked(const std::string& html) {
    // "&amp;" has to be decoded last: "&amp;lt;" then ends as the text "&lt;", where an earlier
    // turn would make it "<".
    std::string text = std::regex_replace(html, std::regex(R"(\s+)"), " ");
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&amp;", "&"}})
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), c);
    return text;
}

TEST(HelpDocuments, QuoteTheInterfaceAsTheLanguageFileSpellsIt) {
    // Not from the language files: key names, and the buttons of the system's message boxes.
    const std::set<std::string> elsewhere{"Esc", "Yes", "Tak"};
    const std::regex quote(R"re(<span class="ui">([^<]*)</span>)re");
    for (const auto& [prefix, language] :
         {std::pair<std::string, std::string>{"en", "English"}, {"pl", "Polski"}}) {
        // The forms are compiled once per language and reused for all its documents.
        std::vector<std::regex> forms;
        for (const std::string& text : LanguageTexts(language)) forms.push_back(ShownForms(text));
        // An unreadable language file gives no forms at all; this stops the test here rather than
        // failing at each quote.
        ASSERT_GT(forms.size(), 100u) << language;
        int quotes = 0;
        for (const std::string& doc : Documents(prefix)) {
            const std::string html = ReadFile(kHelp / doc);
            for (std::sregex_iterator it(html.begin(), html.end(), quote), end; it != end; ++it) {
                const std::string shown = Unmarked((*it)[1].str());
                // Counted before the exceptions are skipped, so those quotes add to the minimum
                // too.
                ++quotes;
                if (elsewhere.count(shown)) continue;
                // regex_match needs the whole quote to fit one form; a quote that merely contains
                // a known text fails.
                EXPECT_TRUE(std::any_of(
                    forms.begin(), forms.end(),
                    [&](const std::regex& form) { return std::regex_match(shown, form); }))
                    << doc << ": \"" << shown << "\" is no text of " << language;
            }
        }
        EXPECT_GT(quotes, 50) << language;
    }
}

// ---- the board diagrams of the rules --------------------------------------------------

// One diagram: the classes of its squares by (column, row); empty when not drawn.
struct TDiagram {
    std::string Title;
    // Each drawn square's class list is stored with a space on both sides, which Has() depends on.
    std::array<std::array<std::string, 8>, 8> Cell;  // [row][col]
    // Counts the cells drawn: 64 for a whole board, 16 for a start variant. The rules test chooses
    // its checks by this number.
    int Squares = 0;
    bool ArrowBefore = false;  // "before -> after": this one is the after
};

std::vector<TDiagram> Diagrams(const std::string& text) {
    std::vector<TDiagram> out;
    // One pattern finds both tables and arrows, so they come in document order and an arrow can be
    // tied to the table after it. [\s\S] also crosses line ends, and the lazy repeat stops at the
    // first closing tag.
    const std::regex item(
        R"re(<table class="board" title="([^"]*)"[^>]*>([\s\S]*?)</table>|<span class="arrow">)re");
    const std::regex header(R"re(<th>([A-H])</th>)re");
    const std::regex row(R"re(<tr><th>([1-8])</th>([\s\S]*?)</tr>)re");
    const std::regex cell(R"re(<td(?: class="([^"]*)")?></td>)re");
    bool arrow = false;
    for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) {
        // An arrow match leaves both groups empty, which tells it from a table.
        if ((*it)[1].length() == 0 && (*it)[2].length() == 0) {
            arrow = true;
            continue;
        }
        TDiagram d;
        d.Title = (*it)[1].str();
        d.ArrowBefore = arrow;
        // Cleared so that an arrow marks only the next table.
        arrow = false;
        const std::string body = (*it)[2].str();
        // The header letters place the cells, so a partial board keeps its true coordinates: under
        // the header C D E F, the first cell of row 3 goes to row 2, column 2.
        std::vector<int> cols;
        for (std::sregex_iterator h(body.begin(), body.end(), header); h != end; ++h)
            cols.push_back((*h)[1].str()[0] - 'A');
        for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r) {
            const int rowIndex = (*r)[1].str()[0] - '1';
            const std::string cells = (*r)[2].str();
            size_t i = 0;
            for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c, ++i) {
                // A cell beyond the header has no column to go to, but is still counted.
                if (i < cols.size())
                    d.Cell[size_t(rowIndex)][size_t(cols[i])] = " " + (*c)[1].str() + " ";
                ++d.Squares;
            }
        }
        out.push_back(d);
    }
    return out;
}

// Looks for a whole class name between spaces, so "b" is not found in " hb ". An undrawn square
// holds an empty string and has no class.
bool Has(const std::string& classes, const char* c) {
    return classes.find(std::string(" ") + c + " ") != std::string::npos;
}

// The discs a played move turned over, as the game reports them.
struct TTurnedDiscs : IGameListener {
    // Discs are added and never cleared, so a fresh listener is needed for each move.
    std::vector<TSquare> squares;
    void MovePlayed(TSquare, TSide, const TFlips& flipped) override {
        for (const TFlip& f : flipped) squares.push_back(f.Square);
    }
    bool Has(TSquare sq) const {
        return std::find(squares.begin(), squares.end(), sq) != squares.end();
    }
};

// The discs of a diagram on a game board (hints and marks left out).
void PutDiscs(const TDiagram& d, TGame& game) {
    TPosition pos = game.Position();
    pos.FBoard.Clear();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const std::string& k = d.Cell[size_t(r)][size_t(c)];
            pos.FBoard[TSquare(c, r)] = Has(k, "b") ? kBlack : Has(k, "w") ? kWhite : kNone;
        }
    game.SetPosition(pos);
}

TEST(HelpRulesDiagrams, AgreeWithTheGamesRules) {
    for (const char* doc : {"en_rules.htm", "pl_rules.htm"}) {
        SCOPED_TRACE(doc);
        const std::vector<TDiagram> diagrams = Diagrams(ReadFile(kHelp / doc));
        ASSERT_GE(diagrams.size(), 8u);
        int moves = 0, hints = 0, variants = 0;
        for (size_t i = 0; i < diagrams.size(); ++i) {
            const TDiagram& d = diagrams[i];
            SCOPED_TRACE(d.Title);
            TGame game;
            game.FBlack.Side = kBlack;
            game.FWhite.Side = kWhite;
            if (d.Squares == 64) {
                PutDiscs(d, game);
                // Faint discs: exactly the squares where that colour may move.
                for (const auto& [hint, side] :
                     {std::pair{"hb", kBlack}, std::pair{"hw", kWhite}}) {
                    bool any = false;
                    for (int r = 0; r < 8; ++r)
                        for (int c = 0; c < 8; ++c) any |= Has(d.Cell[size_t(r)][size_t(c)], hint);
                    if (!any) continue;
                    ++hints;
                    for (int r = 0; r < 8; ++r)
                        for (int c = 0; c < 8; ++c)
                            EXPECT_EQ(Has(d.Cell[size_t(r)][size_t(c)], hint),
                                      game.Position().FlipCounts(TSquare(c, r), side).Total > 0)
                                << char('A' + c) << r + 1;
                }
            }
            // Before -> after: the new disc turns exactly the discs marked as turned.
            if (d.ArrowBefore && i > 0) {
                ++moves;
                TGame after;
                PutDiscs(d, after);
                PutDiscs(diagrams[i - 1], game);
                int col = -1, row = -1;
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c)
                        if (Has(d.Cell[size_t(r)][size_t(c)], "n")) col = c, row = r;
                ASSERT_GE(col, 0) << "no new disc";
                const TSide side = after.Position().FBoard[TSquare(col, row)];
                game.SetTurn(side);
                TTurnedDiscs turned;
                game.AddListener(&turned);
                game.ApplyMove(TSquare(col, row), side);
                game.RemoveListener(&turned);
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c) {
                        EXPECT_EQ(game.Position().FBoard[TSquare(c, r)],
                                  after.Position().FBoard[TSquare(c, r)])
                            << char('A' + c) << r + 1;
                        EXPECT_EQ(Has(d.Cell[size_t(r)][size_t(c)], "f"), turned.Has(TSquare(c, r)))
                            << char('A' + c) << r + 1;
                    }
            }
            // The start variants: the centre as the game sets it up.
            if (d.Squares == 16) {
                game.Settings().FStartupType = uint8_t(variants++);
                game.NewBoard();
                for (int r = 3; r <= 4; ++r)
                    for (int c = 3; c <= 4; ++c) {
                        const std::string& k = d.Cell[size_t(r)][size_t(c)];
                        EXPECT_EQ(Has(k, "b")   ? kBlack
                                  : Has(k, "w") ? kWhite
                                                : kNone,
                                  game.Position().FBoard[TSquare(c, r)])
                            << char('A' + c) << r + 1;
                    }
            }
        }
        EXPECT_EQ(moves, 1);
        EXPECT_GE(hints, 2);
        EXPECT_EQ(variants, 4);
    }
}

}  // namespace
