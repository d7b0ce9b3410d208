// The language files and flags that the build puts into the program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "Folders.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "TextCase.h"

namespace {

// The Windows-1250 files (Data/*.qlg), then the UTF-8 ones (Data/Languages/*.qlgu).
const char* const kCp1250Languages[] = {"Polski", "English"};
// The twelve names serve as file stems, as arguments of LoadLanguage and FindLanguageFile, and as
// the names ListLanguages must report. Both Windows-1250 languages appear here too, so a loop over
// this array covers all the files, and a new language has to be added here before the tests accept
// it.
const char* const kLanguages[] = {"Polski",    "English", "German",           "French",
                                  "Spanish",   "Italian", "PortugueseBrazil", "Russian",
                                  "Ukrainian", "Czech",   "Japanese",         "ChineseSimplified"};

// The lines of a shipped file, each as the program's table holds it (UTF-8).
std::vector<std::string> FileLines(const TLanguageFile& file, const std::string& bytes) {
    std::vector<std::string> lines;
    // Each encoding has its own line splitter. Both branches end in UTF-8, so callers can compare
    // keys and values without knowing which kind of file they came from.
    if (file.encoding == TLanguageEncoding::Utf8) {
        for (const TUiText& line : SplitUtf8LanguageLines(bytes)) lines.push_back(line.Utf8());
    } else {
        for (const TCp1250Text& line : SplitLanguageLines(bytes))
            lines.push_back(Cp1250ToUtf8(line));
    }
    return lines;
}

// Binary mode keeps CR LF pairs as they are on disk, which the line-end tests depend on. A file
// that cannot be opened gives an empty string and no error, so callers check the size or emptiness
// before they use the bytes.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// Key -> placeholders ("%s", "%d %s", ...) from the key table beside the sources.
std::map<std::string, std::string> DocumentedKeys() {
    std::map<std::string, std::string> keys;
    std::istringstream in(ReadFile(LANG_KEYS_FILE));
    // A row such as "| BLACKPOINTS | %d %s |" gives the key BLACKPOINTS and the text "%d %s". The
    // second group is lazy, so blanks before the closing bar stay out of it, and a key without
    // placeholders maps to an empty string. If a key has two rows, the later one wins.
    const std::regex row(R"(^\| ([A-Z0-9-]+) \| *([^|]*?) *\|)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, row)) keys[m[1]] = m[2];
    return keys;
}

// The conversions of a text in order, e.g. "%d %s"; "?" for a '%' that is no conversion.
std::string Placeholders(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t j = i + 1;
        // Digits, dots and minus signs between '%' and its letter are skipped, so "%-3d" and
        // "%.2d" both count as "%d": a translation may change width or precision but not the type
        // or order of the arguments.
        while (j < text.size() &&
               (text[j] == '.' || text[j] == '-' || (text[j] >= '0' && text[j] <= '9')))
            ++j;
        // This stays "?" when neither 's' nor 'd' follows, as in "100% sure" or for a '%' that
        // ends the text. "%%" gives a single "?", because the second sign is consumed with the
        // first.
        std::string piece = "?";
        if (j < text.size() && (text[j] == 's' || text[j] == 'd'))
            piece = std::string("%") + text[j];
        out += (out.empty() ? "" : " ") + piece;
        // Resumes at the conversion letter, which the loop's own increment then steps over. For a
        // '%' at the very end j equals the size, and the loop stops.
        i = j;
    }
    return out;
}

// The program folder and the loaded texts are set through free functions and outlast a test
// object, so the fixture sets the folder before each test and clears both afterwards. Otherwise
// one test's language could show up in the next.
class ShippedLanguages : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolder(QUORVEL_DIR); }
    void TearDown() override {
        SetProgramFolder("");
        ClearLanguageTexts();
    }
};

TEST_F(ShippedLanguages, KeyTableIsComplete) {
    const auto keys = DocumentedKeys();
    // An unreadable key table yields an empty map, and loops over it would then check nothing. The
    // lower limit makes that case fail here.
    EXPECT_GE(keys.size(), 100u);
    EXPECT_EQ(keys.count("BTNEWGAME"), 1u);
    EXPECT_EQ(keys.at("BLACKPOINTS"), "%d %s");
}

// Every language has every key with the placeholders of the key table, in the same order
// as the English text; an accelerator '&' stands before a character, never at the end.
TEST_F(ShippedLanguages, EveryKeyHasATextWithItsPlaceholders) {
    const auto keys = DocumentedKeys();
    ASSERT_TRUE(LoadLanguage(TCp1250Text("English"), false));
    std::map<std::string, std::string> english;
    // LanguageText answers from the language loaded last, so the English texts are copied before
    // the loop below loads the others.
    for (const auto& entry : keys) english[entry.first] = LanguageText(entry.first).Utf8();
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(LoadLanguage(TCp1250Text::FromBytes(lang), false));
        for (const auto& [key, placeholders] : keys) {
            const std::string text = LanguageText(key).Utf8();
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(Placeholders(text), placeholders) << key << "=" << text;
            EXPECT_EQ(Placeholders(text), Placeholders(english[key])) << key << "=" << text;
            // Only the first '&' is looked at. In "&Anuluj" it is at 0 and a letter follows; a
            // text like "Exit&" has it at 4 with size 5, and 4 + 1 < 5 fails.
            const std::size_t amp = text.find('&');
            if (amp != std::string::npos)
                EXPECT_LT(amp + 1, text.size()) << key << " ends in its accelerator mark";
            EXPECT_EQ(text.find('&') != std::string::npos,
                      english[key].find('&') != std::string::npos)
                << key << ": an accelerator where English has one, and only there";
        }
        EXPECT_EQ(LanguageText("HELPPREFIX")
                      .Utf8()
                      .find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"),
                  std::string::npos);
    }
}

TEST_F(ShippedLanguages, FilesHoldOnlyDocumentedKeysOnceEach) {
    const auto keys = DocumentedKeys();
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const TLanguageFile file = FindLanguageFile(TCp1250Text::FromBytes(lang));
        const std::string bytes = ReadFile(file.path);
        // Stops here if the file is missing, since ReadFile reports that only as empty text.
        ASSERT_FALSE(bytes.empty());
        std::set<std::string> seen;
        for (const std::string& line : FileLines(file, bytes)) {
            // The first '=' ends the key; later ones belong to the text. Because each line that
            // gets past the next check holds at least this character, line.back() below has
            // something to read.
            const auto eq = line.find('=');
            ASSERT_NE(eq, std::string::npos) << line;
            const std::string key = line.substr(0, eq);
            EXPECT_EQ(keys.count(key), 1u) << "unknown key " << key;
            EXPECT_TRUE(seen.insert(key).second) << "repeated key " << key;
            EXPECT_EQ(key.find_first_of(" \t"), std::string::npos) << "blank in key " << key;
            EXPECT_NE(line.back(), ' ') << key << " ends in a blank";
        }
        // Unknown and repeated keys are reported above, so once those checks pass, equal sizes
        // mean that no documented key is missing.
        EXPECT_EQ(seen.size(), keys.size());
    }
}

TEST_F(ShippedLanguages, FilesAreWindows1250TextWithCrLf) {
    for (const char* lang : kCp1250Languages) {
        SCOPED_TRACE(lang);
        const TLanguageFile file = FindLanguageFile(TCp1250Text::FromBytes(lang));
        EXPECT_EQ(file.encoding, TLanguageEncoding::Cp1250);
        EXPECT_EQ(file.path, DataFolder() + lang + ".qlg");
        const std::string bytes = ReadFile(file.path);
        // Must stop the test on failure: with fewer than two bytes, size() - 2 would wrap around
        // and substr would throw.
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Plain char may be signed; without the cast, bytes from 0x80 up, such as Polish
            // letters, would be negative and fail the control-byte check.
            const auto c = static_cast<unsigned char>(bytes[i]);
            // CR and LF are accepted only as a pair, checked from both sides, and then skip the
            // control-byte check. Any other byte below 0x20, a tab included, fails.
            if (c == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "offset " << i;
                continue;
            }
            if (c == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "offset " << i;
                continue;
            }
            EXPECT_GE(c, 0x20) << "control byte at " << i;
            EXPECT_NE(c, 0x7F);
            // The three bytes are U+FFFD, the replacement character, in UTF-8. Finding it in the
            // converted byte means that the code page has no character there.
            EXPECT_EQ(Cp1250ToUtf8(std::string(1, static_cast<char>(c))).find("\xEF\xBF\xBD"),
                      std::string::npos)
                << "byte " << int(c) << " has no Windows-1250 character, at " << i;
        }
    }
}

// The languages Windows-1250 cannot write are UTF-8 (CR LF lines, no byte-order mark) in
// Data/Languages/, where a copy that lists Data/*.qlg never finds them; nothing in Data/
// itself is a UTF-8 language file.
TEST_F(ShippedLanguages, Utf8FilesLieInTheirOwnFolder) {
    // Holds std::string rather than pointers so that count(lang) compares the text of the names,
    // not the addresses of two separate literals.
    std::set<std::string> cp1250(std::begin(kCp1250Languages), std::end(kCp1250Languages));
    for (const char* lang : kLanguages) {
        if (cp1250.count(lang)) continue;
        SCOPED_TRACE(lang);
        const TLanguageFile file = FindLanguageFile(TCp1250Text::FromBytes(lang));
        EXPECT_EQ(file.encoding, TLanguageEncoding::Utf8);
        EXPECT_EQ(file.path, DataFolder() + "Languages/" + lang + ".qlgu");
        EXPECT_FALSE(std::ifstream(DataFolder() + lang + ".qlg").good());
        const std::string bytes = ReadFile(file.path);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
        // The round trip through TUiText has to give back the very same bytes, so anything the
        // conversion would replace or drop shows up as a difference.
        EXPECT_EQ(TUiText::FromUtf8(bytes).Utf8(), bytes) << "well-formed UTF-8";
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "offset " << i;
    }
}

// The twelve languages, each under its own name in its own script.
TEST_F(ShippedLanguages, ListedUnderTheirOwnNames) {
    std::map<std::string, std::string> shown;
    for (const LanguageEntry& e : ListLanguages()) shown[e.name.Bytes()] = e.shownName.Utf8();
    // The map merges entries with the same name, so this counts distinct names. In the lines
    // below, operator[] gives an empty string for a missing language, which fails the comparison
    // instead of throwing.
    EXPECT_EQ(shown.size(), std::size(kLanguages));
    EXPECT_EQ(shown["Polski"], "Polski");
    EXPECT_EQ(shown["English"], "English");
    EXPECT_EQ(shown["Russian"], "Русский");
    EXPECT_EQ(shown["Ukrainian"], "Українська");
    EXPECT_EQ(shown["Czech"], "Čeština");
    EXPECT_EQ(shown["Japanese"], "日本語");
    EXPECT_EQ(shown["ChineseSimplified"], "简体中文");
    EXPECT_EQ(shown["PortugueseBrazil"], "Português (Brasil)");
}

// The Polish file says what the windows show before any language is applied, in Polish
// sentence case where the built-in texts copy English title capitals.
TEST_F(ShippedLanguages, PolishFileKeepsTheBuiltInTexts) {
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Polski"), false));
    const struct {
        const char* key;
        const char* builtIn;  // the window's own text
        const char* file;     // the same in sentence case (null: word for word)
    } rows[] = {
        {"BTNEWGAMEHINT", "Rozpoczęcie nowej partii Quorvel", nullptr},
        {"BTJOINGAMEHINT", "Dołączenie do istniejącej gry poprzez sieć LAN lub Internet", nullptr},
        {"BTHELPHINT", "Wyświetlenie systemu Pomocy", "Wyświetlenie systemu pomocy"},
        {"BTCONFIGHINT", "Konfiguracja Gry", "Konfiguracja gry"},
        {"BTCLOSEHINT", "Zamknij program", nullptr},
        {"BTMENUHINT", "Powrót do Menu", "Powrót do menu"},
        {"BTCHATHINT", "Rozmowa z przeciwnikiem", nullptr},
        {"BTCANCEL", "&Anuluj", nullptr},
        {"PLAYERLOCAL", "Gracz Lokalny", "Gracz lokalny"},
        {"PLAYERCOMP", "Komputer", nullptr},
        {"PLAYERREMOTE", "Gracz Zdalny", "Gracz zdalny"},
        {"POPUPNEWGAME", "Nowa partia Quorvel", nullptr},
        {"POPUPHOST", "Nowa Rozgrywka - Host", "Nowa rozgrywka - host"},
        {"POPUPJOINGAME", "Dołącz do Rozgrywki", "Dołącz do rozgrywki"},
        {"STARTUPTYPE", "Początkowe ustawienie pionków", nullptr},
        {"PORTTCP", "Port TCP/IP", nullptr},
        {"HELPPREFIX", "pl", nullptr},
    };
    for (const auto& row : rows) {
        const std::string text = LanguageText(row.key).LossyCp1250().Bytes();
        // The file text must match exactly, capitals included: for BTMENUHINT that is "Powrót do
        // menu", while a row with null must repeat the built-in text.
        EXPECT_EQ(text, Utf8ToCp1250(row.file ? row.file : row.builtIn)) << row.key;
        // Ties the two columns together: the file's wording may differ from the built-in text in
        // letter case and in nothing else.
        EXPECT_TRUE(SameTextIgnoringCase(text, Utf8ToCp1250(row.builtIn))) << row.key;
    }
    EXPECT_EQ(FormatText("%s %d (%s)", {LanguageText("VARIANT"), 1, LanguageText("DEFAULT")}),
              Utf8ToCp1250Text("Wariant 1 (domyślny)"));
}

TEST_F(ShippedLanguages, EnglishHelpPrefix) {
    ASSERT_TRUE(LoadLanguage(TCp1250Text("English"), false));
    EXPECT_EQ(LanguageText("HELPPREFIX").LossyCp1250().Bytes(), "en");
    EXPECT_EQ(LanguageText("SAVENEVER").LossyCp1250().Bytes(), "Don't save game");
}

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // top row first, 0xRRGGBB
    // Does no range check; x and y count from the top left and must lie inside the picture. In a
    // picture 22 wide, At(0, 15) reads index 15 * 22 + 0 = 330.
    uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// Accepts just one kind of bitmap: a 40-byte info header, 24 bits per pixel, uncompressed, rows
// stored from the bottom up. On false, out may already hold a width and height without pixels, so
// callers must not use it.
bool ReadBmp(const std::string& path, Bmp& out) {
    const std::string f = ReadFile(path);
    // Builds a little-endian value byte by byte. The uint8_t casts prevent sign extension, which
    // would set all the higher bits for bytes from 0x80 up.
    auto u32 = [&](std::size_t o) {
        return uint32_t(uint8_t(f[o])) | uint32_t(uint8_t(f[o + 1])) << 8 |
               uint32_t(uint8_t(f[o + 2])) << 16 | uint32_t(uint8_t(f[o + 3])) << 24;
    };
    // The size test has to come first: it short-circuits the header reads, which do not check
    // their offsets.
    if (f.size() < 54 || f.compare(0, 2, "BM") != 0 || u32(14) != 40) return false;
    if ((uint8_t(f[28]) | uint8_t(f[29]) << 8) != 24 || u32(30) != 0) return false;
    out.width = static_cast<int>(u32(18));
    out.height = static_cast<int>(u32(22));
    // Bitmap rows are padded to a multiple of four bytes: a width of 22 needs 66, and (66 + 3) &
    // ~3 gives 68.
    const std::size_t row = (static_cast<std::size_t>(out.width) * 3 + 3) & ~std::size_t(3);
    const std::size_t data = u32(10);
    // A negative height marks a bitmap stored from the top down, which the row arithmetic below
    // does not handle, so it is refused along with empty pictures and cut-off pixel data.
    if (out.width <= 0 || out.height <= 0 || data + row * out.height > f.size()) return false;
    out.rgb.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Turns the stored order around: with a height of 16, y = 0 reads stored row 15. Each
            // pixel is stored as blue, green, red, hence o + 2 for red.
            const std::size_t o = data + row * static_cast<std::size_t>(out.height - 1 - y) + x * 3;
            out.rgb[static_cast<std::size_t>(y * out.width + x)] =
                uint32_t(uint8_t(f[o + 2])) << 16 | uint32_t(uint8_t(f[o + 1])) << 8 |
                uint8_t(f[o]);
        }
    return true;
}

// The list draws a flag at (2, 2) of a 20-pixel entry, its text at 25, and treats the
// bottom-left pixel's colour as transparent: that colour must be magenta in the corners only.
TEST_F(ShippedLanguages, FlagsFitTheListAndKeepTheirColours) {
    const auto list = ListLanguages();
    std::map<std::string, std::string> flags;
    for (const auto& e : list) flags[e.name.Bytes()] = e.flagPath;
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        ASSERT_FALSE(flags[lang].empty());
        Bmp bmp;
        ASSERT_TRUE(ReadBmp(flags[lang], bmp));
        // From x = 2 a width of 22 ends before 24, just short of the text at 25; from y = 2 a
        // height of 16 ends at 18, inside the 20-pixel entry.
        EXPECT_LE(bmp.width, 22);
        EXPECT_LE(bmp.height, 16);
        const uint32_t key = bmp.At(0, bmp.height - 1);
        EXPECT_EQ(key, 0xFF00FFu);
        int keyed = 0;
        for (uint32_t c : bmp.rgb) keyed += c == key;
        // The bottom-left pixel supplies the key colour and so counts itself, which leaves three
        // others that may share it.
        EXPECT_EQ(keyed, 4) << "only the corners are transparent";
    }
    Bmp pl;
    ASSERT_TRUE(ReadBmp(flags["Polski"], pl));
    EXPECT_EQ(pl.At(pl.width / 2, 2), 0xFFFFFFu);
    // Sampled two rows above the bottom row, as the white sample lies two below the top, so a flag
    // read or drawn upside down fails. Red and green are tested against limits, leaving the exact
    // shade free.
    const uint32_t red = pl.At(pl.width / 2, pl.height - 3);
    EXPECT_GT(red >> 16, 0xC0u);
    EXPECT_LT((red >> 8) & 0xFF, 0x40u);

    Bmp en;
    ASSERT_TRUE(ReadBmp(flags["English"], en));
    const uint32_t centre = en.At(en.width / 2, en.height / 2);
    EXPECT_GT(centre >> 16, 0xA0u) << "red cross in the middle";
    EXPECT_LT(centre & 0xFF, 0x60u);
    // For a width of 22 this is column 6, in the upper left quarter. Blue has to exceed red by
    // more than 32, which white or grey, with equal channels, cannot do.
    const uint32_t field = en.At(en.width / 4 + 1, 2);
    EXPECT_GT(field & 0xFF, (field >> 16) + 0x20) << "blue field beside the cross";
}

}  // namespace
