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

const char* const kLanguages[] = {"Polski", "English"};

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
        while (j < text.size() &&
               (text[j] == '.' || text[j] == '-' || (text[j] >= '0' && text[j] <= '9')))
            ++j;
        std::string piece = "?";
        if (j < text.size() && (text[j] == 's' || text[j] == 'd'))
            piece = std::string("%") + text[j];
        out += (out.empty() ? "" : " ") + piece;
        i = j;
    }
    return out;
}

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
    EXPECT_GE(keys.size(), 100u);
    EXPECT_EQ(keys.count("BTNEWGAME"), 1u);
    EXPECT_EQ(keys.at("BLACKPOINTS"), "%d %s");
}

TEST_F(ShippedLanguages, EveryKeyHasATextWithItsPlaceholders) {
    const auto keys = DocumentedKeys();
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(LoadLanguage(TCp1250Text::FromBytes(lang), false));
        for (const auto& [key, placeholders] : keys) {
            const std::string text = LanguageText(key).LossyCp1250().Bytes();
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(Placeholders(text), placeholders) << key << "=" << Cp1250ToUtf8(text);
        }
    }
}

TEST_F(ShippedLanguages, FilesHoldOnlyDocumentedKeysOnceEach) {
    const auto keys = DocumentedKeys();
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const std::string bytes = ReadFile(FindLanguageFile(TCp1250Text::FromBytes(lang)).path);
        ASSERT_FALSE(bytes.empty());
        std::set<std::string> seen;
        for (const TCp1250Text& typed : SplitLanguageLines(bytes)) {
            const std::string& line = typed.Bytes();
            const auto eq = line.find('=');
            ASSERT_NE(eq, std::string::npos) << line;
            const std::string key = line.substr(0, eq);
            EXPECT_EQ(keys.count(key), 1u) << "unknown key " << key;
            EXPECT_TRUE(seen.insert(key).second) << "repeated key " << key;
            EXPECT_EQ(key.find_first_of(" \t"), std::string::npos) << "blank in key " << key;
            EXPECT_NE(line.back(), ' ') << key << " ends in a blank";
        }
        EXPECT_EQ(seen.size(), keys.size());
    }
}

TEST_F(ShippedLanguages, FilesAreWindows1250TextWithCrLf) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const std::string bytes = ReadFile(FindLanguageFile(TCp1250Text::FromBytes(lang)).path);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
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
            EXPECT_EQ(Cp1250ToUtf8(std::string(1, static_cast<char>(c))).find("\xEF\xBF\xBD"),
                      std::string::npos)
                << "byte " << int(c) << " has no Windows-1250 character, at " << i;
        }
    }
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
        EXPECT_EQ(text, Utf8ToCp1250(row.file ? row.file : row.builtIn)) << row.key;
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
    uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

bool ReadBmp(const std::string& path, Bmp& out) {
    const std::string f = ReadFile(path);
    auto u32 = [&](std::size_t o) {
        return uint32_t(uint8_t(f[o])) | uint32_t(uint8_t(f[o + 1])) << 8 |
               uint32_t(uint8_t(f[o + 2])) << 16 | uint32_t(uint8_t(f[o + 3])) << 24;
    };
    if (f.size() < 54 || f.compare(0, 2, "BM") != 0 || u32(14) != 40) return false;
    if ((uint8_t(f[28]) | uint8_t(f[29]) << 8) != 24 || u32(30) != 0) return false;
    out.width = static_cast<int>(u32(18));
    out.height = static_cast<int>(u32(22));
    const std::size_t row = (static_cast<std::size_t>(out.width) * 3 + 3) & ~std::size_t(3);
    const std::size_t data = u32(10);
    if (out.width <= 0 || out.height <= 0 || data + row * out.height > f.size()) return false;
    out.rgb.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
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
        EXPECT_LE(bmp.width, 22);
        EXPECT_LE(bmp.height, 16);
        const uint32_t key = bmp.At(0, bmp.height - 1);
        EXPECT_EQ(key, 0xFF00FFu);
        int keyed = 0;
        for (uint32_t c : bmp.rgb) keyed += c == key;
        EXPECT_EQ(keyed, 4) << "only the corners are transparent";
    }
    Bmp pl;
    ASSERT_TRUE(ReadBmp(flags["Polski"], pl));
    EXPECT_EQ(pl.At(pl.width / 2, 2), 0xFFFFFFu);
    const uint32_t red = pl.At(pl.width / 2, pl.height - 3);
    EXPECT_GT(red >> 16, 0xC0u);
    EXPECT_LT((red >> 8) & 0xFF, 0x40u);

    Bmp en;
    ASSERT_TRUE(ReadBmp(flags["English"], en));
    const uint32_t centre = en.At(en.width / 2, en.height / 2);
    EXPECT_GT(centre >> 16, 0xA0u) << "red cross in the middle";
    EXPECT_LT(centre & 0xFF, 0x60u);
    const uint32_t field = en.At(en.width / 4 + 1, 2);
    EXPECT_GT(field & 0xFF, (field >> 16) + 0x20) << "blue field beside the cross";
}

}  // namespace
