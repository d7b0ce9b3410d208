// qvpack: makes and inspects picture-collection files (graphics, skins) and sound lists.
//   qvpack pack OUT MANIFEST
//   qvpack list FILE
//   qvpack extract FILE DIR
//   qvpack sheet FILE OUT.png
//   qvpack skin OUT.qsk --main MAIN.png --popup POPUP.png --title TEXT --line1 TEXT
//               --line2 TEXT --colors M0,M1,M2,M3,P0,P1,P2,P3
//               [--main@2x MAIN.png --popup@2x POPUP.png] [--main@3x ... --popup@3x ...]
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Bitmap32.h"
#include "Cp1250.h"
#include "G32ImageList.h"
#include "Manifest.h"
#include "ObjectStream.h"
#include "Png.h"
#include "TextCase.h"
#include "TinyFont.h"
#include "WaveList.h"

namespace fs = std::filesystem;

namespace {

// Makes, lists and unpacks collections of pictures or sounds. The first argument picks one
// command, and its return value becomes the exit status: 0 for success, 1 when an exception ends
// the command, 2 for a wrong command line. Listing and extracting first look at the root class in
// the file to choose between the sound and the picture reader, while the contact sheet takes
// pictures only. Names and texts inside a collection are Windows-1250, so they are converted on
// the way out to the terminal or manifest and back again when a skin is built. The writing
// commands build their collection in memory and write it last.
constexpr int kMainWidth = 566, kMainHeight = 410;
// Both backgrounds are given at scale 1; Skin multiplies these sizes for the larger versions, so
// at 2 the main picture must be 1132x820.
constexpr int kPopupWidth = 400, kPopupHeight = 287;

// Returns the exit status itself, so a caller can leave with "return Usage()".
int Usage() {
    std::fputs(
        "usage:\n"
        "  qvpack pack OUT MANIFEST      pack the pictures or sounds a manifest names\n"
        "  qvpack list FILE              list the items of a collection or sound file\n"
        "  qvpack extract FILE DIR       write every item and a manifest into DIR\n"
        "  qvpack sheet FILE OUT.png     contact sheet of every picture and frame\n"
        "  qvpack skin OUT.qsk --main MAIN.png --popup POPUP.png --title TEXT\n"
        "              --line1 TEXT --line2 TEXT --colors M0,M1,M2,M3,P0,P1,P2,P3\n"
        "              [--main@2x MAIN.png --popup@2x POPUP.png] [--main@3x ... --popup@3x ...]\n"
        "              (the backgrounds for screens at 200 % and 300 %)\n"
        "manifest lines (UTF-8, fields separated by TAB, '#' comments):\n"
        "  picture NAME FILE.png [KEY=VALUE]...   (FILE '-' for an item without picture)\n"
        "      keys: PatternWidth PatternHeight StrData00..03 IntData00..03 BolData00..03\n"
        "  sound NAME FILE.wav [Looped=true|false] [MaxPlayingCount=N]\n"
        "colours: #RRGGBB\n",
        stderr);
    return 2;
}

// Reads no further than the root class name. A file whose header cannot be read counts as "not
// sound", so List and Extract go on to the picture reader with it.
bool IsSoundFile(const std::vector<uint8_t>& bytes) {
    try {
        TObjectReader r(bytes.data(), bytes.size());
        r.ReadResHeader();
        return SameTextIgnoringCase(r.ReadRootStart(), kSoundRootClass);
    } catch (const EReadError&) { return false; }
}

std::string U(const std::string& cp1250) { return Cp1250ToUtf8(cp1250); }

// A manifest field may not hold TAB or line breaks.
std::string ManifestText(const std::string& utf8) {
    // Replacing byte by byte cannot damage a UTF-8 letter, because all bytes of a multi-byte
    // letter are 0x80 or above. The warning shows the text after the change.
    std::string s = utf8;
    bool changed = false;
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ', changed = true;
    if (changed)
        std::fprintf(stderr, "qvpack: warning: tab or line break in '%s' written as a space\n",
                     s.c_str());
    return s;
}

// A file name made from an item name: letters, digits, '_', '-' and dots after a letter
// or digit only, so no item name can reach outside the target folder.
std::string SafeFileStem(const std::string& utf8) {
    // Works on bytes, so a letter of two UTF-8 bytes becomes two underscores. "../a.b" becomes
    // "___a.b": the first dot has nothing before it, the second follows an underscore, and only
    // the last one follows a letter.
    std::string s;
    for (unsigned char c : utf8) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Looks at the last character already written, not the last one read, so a second dot in a
        // row is replaced too: "a..b" gives "a._b".
        const bool afterAlnum = !s.empty() && std::isalnum(static_cast<unsigned char>(s.back()));
        const bool ok = alnum || c == '_' || c == '-' || (c == '.' && afterAlnum);
        s += ok ? char(c) : '_';
    }
    // Without this an empty item name would give a file called just ".png" or ".wav".
    if (s.empty()) s = "unnamed";
    return s;
}

// Unique (without regard to case) file names in one folder: "name.png", "name_2.png"...
class TFileNamer {
public:
    // Tries the plain name, then _2, _3 and so on until the lower-case form is new. After
    // "Disc.png", the stem "disc" gives "disc_2.png"; the returned name keeps its own letter case.
    // Numbered names are recorded as well, so a later item really named "disc_2" moves on to
    // "disc_2_2.png".
    std::string Take(const std::string& stem, const std::string& ext) {
        for (int n = 1;; ++n) {
            const std::string name = stem + (n == 1 ? "" : "_" + std::to_string(n)) + ext;
            std::string key = name;
            // The cast is needed because tolower is undefined for negative char values.
            for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (used_.insert(key).second) return name;
        }
    }

private:
    // Lower-case forms of the names handed out so far. One namer must serve a whole folder, or two
    // items could get the same file.
    std::set<std::string> used_;
};

// A wave that cannot be parsed yields the error text in place of the format, so one bad item does
// not stop the listing.
std::string WaveFormatText(const std::vector<uint8_t>& wave) {
    try {
        const TWaveFormat f = ParseWave(wave.data(), wave.size());
        std::ostringstream o;
        o << (f.FormatTag == 1 ? "PCM" : "format " + std::to_string(f.FormatTag)) << ' '
          << f.Channels << "ch " << f.SamplesPerSec << "Hz " << f.BitsPerSample << "-bit, "
          << f.DataBytes << " bytes";
        return o.str();
    } catch (const std::exception& e) { return e.what(); }
}

// "\tKEY=VALUE" for each data field that is not at its initial value, in one fixed order;
// text and number write the values of StrData and IntData (Windows-1250 texts).
std::string DataFields(const TPictureCollectionItem& p,
                       const std::function<std::string(const std::string&)>& text,
                       const std::function<std::string(int32_t)>& number) {
    // The order is StrData, IntData, BolData for index 00, then the same for 01 to 03. With
    // IntData01 at 255, List shows "IntData01=255 (0x000000FF)" and Extract writes
    // "IntData01=255", which the manifest format accepts.
    std::string out;
    for (int k = 0; k < 4; ++k) {
        const std::string index = "0" + std::to_string(k);
        if (!p.StrData(k).empty()) out += "\tStrData" + index + "=" + text(p.StrData(k));
        if (p.IntData(k) != 0) out += "\tIntData" + index + "=" + number(p.IntData(k));
        if (p.BolData(k)) out += "\tBolData" + index + "=true";
    }
    return out;
}

int List(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (IsSoundFile(bytes)) {
        TWaveList waves;
        waves.ReadStream(bytes.data(), bytes.size());
        for (int i = 0; i < waves.Count(); ++i) {
            const TWaveItem& w = waves.Items(i);
            std::printf("%d\t%s\tlooped=%s\tmax=%d\t%s\n", i, U(w.Name).c_str(),
                        w.Looped ? "true" : "false", w.MaxPlayingCount,
                        WaveFormatText(w.Wave).c_str());
        }
        return 0;
    }
    TPictureCollection pictures;
    pictures.ReadStream(bytes.data(), bytes.size());
    for (int i = 0; i < pictures.Count(); ++i) {
        const TPictureCollectionItem& p = pictures.Items(i);
        std::string line =
            std::to_string(i) + "\t" + U(p.Name()) + "\t" +
            (p.Picture.Empty() ? std::string("(no picture)") : p.Picture.KindName()) + "\t" +
            std::to_string(p.PictureWidth()) + "x" + std::to_string(p.PictureHeight()) +
            "\tpattern " + std::to_string(p.PatternWidth) + "x" + std::to_string(p.PatternHeight) +
            "\tframes " + std::to_string(p.FrameCount());
        line += DataFields(
            p, [](const std::string& s) { return "\"" + U(s) + "\""; },
            [](int32_t v) {
                char text[32];
                // The cast shows a negative value as its 32-bit pattern: -1 prints as "-1
                // (0xFFFFFFFF)". The longest result has 24 characters, so it fits the buffer.
                std::snprintf(text, sizeof text, "%d (0x%08X)", v, uint32_t(v));
                return std::string(text);
            });
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

// Writes the item files first and the manifest last. The manifest names files without the folder,
// since its paths are relative to where it lies, so the result can be given to Pack as it stands.
int Extract(const std::string& path, const std::string& dir) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    fs::create_directories(dir);
    // Shared by all items, which keeps two items of the same name from overwriting each other. The
    // manifest needs no entry here because item files end in .wav or .png.
    TFileNamer namer;
    std::string manifest =
        "# extracted from " + fs::path(path).filename().string() + " by qvpack\n";
    if (IsSoundFile(bytes)) {
        TWaveList waves;
        waves.ReadStream(bytes.data(), bytes.size());
        for (int i = 0; i < waves.Count(); ++i) {
            const TWaveItem& w = waves.Items(i);
            const std::string file = namer.Take(SafeFileStem(U(w.Name)), ".wav");
            WriteWholeFile(dir + "/" + file, w.Wave);
            manifest += "sound\t" + ManifestText(U(w.Name)) + "\t" + file +
                        "\tLooped=" + (w.Looped ? "true" : "false") +
                        "\tMaxPlayingCount=" + std::to_string(w.MaxPlayingCount) + "\n";
        }
    } else {
        TPictureCollection pictures;
        pictures.ReadStream(bytes.data(), bytes.size());
        for (int i = 0; i < pictures.Count(); ++i) {
            const TPictureCollectionItem& p = pictures.Items(i);
            // Stays "-" unless the item holds a PNG; only then is a file name taken and the data
            // written unchanged.
            std::string file = "-";
            if (p.Picture.Kind() == TPictureKind::PNG) {
                file = namer.Take(SafeFileStem(U(p.Name())), ".png");
                WriteWholeFile(dir + "/" + file, p.Picture.Data());
            }
            std::string line = "picture\t" + ManifestText(U(p.Name())) + "\t" + file;
            // A pattern size of 0 is left out of the line, as DataFields leaves out initial
            // values.
            if (p.PatternWidth) line += "\tPatternWidth=" + std::to_string(p.PatternWidth);
            if (p.PatternHeight) line += "\tPatternHeight=" + std::to_string(p.PatternHeight);
            line += DataFields(
                p, [](const std::string& s) { return ManifestText(U(s)); },
                [](int32_t v) { return std::to_string(v); });
            manifest += line + "\n";
        }
    }
    WriteWholeFile(dir + "/manifest.txt", std::vector<uint8_t>(manifest.begin(), manifest.end()));
    std::printf("%s\n", (dir + "/manifest.txt").c_str());
    return 0;
}

// ---- contact sheet ---------------------------------------------------------------------

void DrawText(TBitmap32& bmp, int x, int y, const std::string& text, TColor32 color) {
    // Advances one glyph for each byte, not each letter, which agrees with the label widths Sheet
    // works out from label.size(). In a glyph row the value 16 is the leftmost column and 8 the
    // next.
    for (char c : text) {
        const uint8_t* g = tinyfont::Glyph(c);
        for (int row = 0; row < tinyfont::kHeight; ++row)
            for (int col = 0; col < tinyfont::kWidth; ++col)
                if (g[row] & (16 >> col)) {
                    const int px = x + col, py = y + row;
                    // Pixels outside the bitmap are dropped, so text may run over an edge.
                    if (px >= 0 && py >= 0 && px < bmp.Width() && py < bmp.Height())
                        bmp.SetPixel(px, py, color);
                }
        x += tinyfont::kAdvance;
    }
}

// One picture or frame on the sheet, with the text drawn above it.
struct TCell {
    std::string label;
    TBitmap32 picture;  // empty for an item without pixels
};

// Runs in three passes: collect a cell for each picture or frame, work out where each goes, then
// draw. The size of the sheet is known only after the second pass.
int Sheet(const std::string& path, const std::string& out) {
    TPictureCollection pictures;
    pictures.LoadFile(path);
    std::vector<TCell> cells;
    for (int i = 0; i < pictures.Count(); ++i) {
        const TPictureCollectionItem& p = pictures.Items(i);
        // Labels in ASCII: other letters show as '?'.
        const std::string name = std::to_string(i) + " " + U(p.Name());
        // With several frames each gets a cell of its own, labelled like "3 name[0]"; otherwise
        // the whole picture is one cell.
        if (p.FrameCount() > 1) {
            for (int f = 0; f < p.FrameCount(); ++f) {
                TCell c{name + "[" + std::to_string(f) + "]", {}};
                p.CopyFrame(c.picture, f);
                cells.push_back(std::move(c));
            }
        } else {
            TCell c{name, {}};
            p.CopyToBitmap32(c.picture);
            // Marks an item that yielded no pixels; its cell keeps the label and the drawing loop
            // skips the picture.
            if (c.picture.Empty()) c.label += " (none)";
            cells.push_back(std::move(c));
        }
    }
    // Lay the cells out in rows, wrapping at the sheet width.
    constexpr int kPad = 8, kLabel = tinyfont::kHeight + 4;
    // At least 800, and wider when a single cell needs it: a picture 1000 wide makes the sheet
    // 1016. So even the widest cell fits in a row with padding on both sides.
    int sheetWidth = 800;
    for (const TCell& c : cells)
        sheetWidth = std::max(
            sheetWidth,
            std::max<int>(c.picture.Width(), int(c.label.size()) * tinyfont::kAdvance) + 2 * kPad);
    struct TPlace {
        int x, y;
    };
    // Runs parallel to cells: places[i] is the top left corner of cells[i], label included.
    std::vector<TPlace> places;
    int x = kPad, y = kPad, rowHeight = 0;
    for (const TCell& c : cells) {
        const int w =
            std::max<int>(std::max(c.picture.Width(), 8), int(c.label.size()) * tinyfont::kAdvance);
        const int h = std::max(c.picture.Height(), 8) + kLabel;
        // The test x > kPad keeps the first cell of a row from wrapping, which would leave an
        // empty row. At width 800 and x = 700, a cell of 92 just fits (700 + 92 + 8 = 800) and one
        // of 93 starts a new row.
        if (x > kPad && x + w + kPad > sheetWidth) {
            x = kPad;
            // The next row starts below the tallest cell of this one.
            y += rowHeight + kPad;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + kPad;
        rowHeight = std::max(rowHeight, h);
    }
    // With no cells y is 8 and rowHeight 0, which gives an empty sheet 16 high.
    TBitmap32 sheet(sheetWidth, std::max(y + rowHeight + kPad, 2 * kPad));
    sheet.Clear(Color32(255, 255, 255));
    for (size_t i = 0; i < cells.size(); ++i) {
        const TCell& c = cells[i];
        const int px = places[i].x, py = places[i].y;
        DrawText(sheet, px, py, c.label, Color32(0, 0, 0));
        if (c.picture.Empty()) continue;
        // A checkerboard shows the transparent parts.
        for (int yy = 0; yy < c.picture.Height(); ++yy)
            for (int xx = 0; xx < c.picture.Width(); ++xx) {
                // Squares of 8 pixels, counted from the picture's own corner, which is always
                // light.
                const bool dark = ((xx / 8) + (yy / 8)) & 1;
                sheet.SetPixel(px + xx, py + kLabel + yy,
                               dark ? Color32(153, 153, 153) : Color32(204, 204, 204));
            }
        // The cell is const, so the draw mode is set on a copy. Blending is what lets the
        // checkerboard show through.
        TBitmap32 pic = c.picture;
        pic.DrawMode = TDrawMode::Blend;
        pic.DrawTo(sheet, px, py + kLabel);
    }
    WriteWholeFile(out, PngEncode(sheet));
    std::printf("%s: %zu pictures and frames\n", out.c_str(), cells.size());
    return 0;
}

// ---- skins -----------------------------------------------------------------------------

// "#RRGGBB" to a window-system colour value (red in the lowest byte).
int32_t ParseColour(const std::string& text) {
    // Length and digits are checked first because stoul alone would also take a sign, a 0x prefix
    // or leading blanks. "#FF8000" splits into r 255, g 128, b 0 and returns 255 + 128 * 256 =
    // 33023, or 0x0080FF.
    if (text.size() == 7 && text[0] == '#') {
        const std::string hex = text.substr(1);
        if (hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            const uint32_t rgb = uint32_t(std::stoul(hex, nullptr, 16));
            const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
            return int32_t(r | g << 8 | b << 16);
        }
    }
    throw std::runtime_error("colour '" + text + "' is not #RRGGBB");
}

// Decoding serves only to check that the file is a PNG of exactly w by h. What goes into the skin
// is the file's own bytes, not a new encoding.
std::vector<uint8_t> SkinPicture(const std::string& path, int w, int h) {
    std::vector<uint8_t> png = ReadFileBytes(path);
    TBitmap32 bmp;
    try {
        PngDecode(png.data(), png.size(), bmp);
    } catch (const std::exception& e) { throw std::runtime_error(path + ": " + e.what()); }
    if (bmp.Width() != w || bmp.Height() != h)
        throw std::runtime_error(path + ": the picture is " + std::to_string(bmp.Width()) + "x" +
                                 std::to_string(bmp.Height()) + ", it must be " +
                                 std::to_string(w) + "x" + std::to_string(h));
    return PngPictureBlock(png);
}

std::string SkinText(const std::string& option, const std::string& utf8) {
    // Converted before the length check, so the limit counts Windows-1250 characters of one byte
    // each: 200 letters that take two bytes in UTF-8 count as 200, not 400.
    const std::string s = Utf8ToCp1250(utf8);
    if (s.find('|') != std::string::npos)
        throw std::runtime_error(option + " must not contain '|'");
    if (s.size() > 255) throw std::runtime_error(option + " is longer than 255 characters");
    return s;
}

// Checks the options, then the colours, texts and pictures, and touches the output file only in
// its last step. A bad input therefore leaves an existing skin as it was.
int Skin(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string out = argv[2];
    std::map<std::string, std::string> opt;
    // Options come in pairs of --key and value. A key without a value or without the dashes ends
    // in the usage text; a key given twice keeps its last value.
    for (int i = 3; i < argc; i += 2) {
        const std::string key = argv[i];
        if (i + 1 >= argc || key.rfind("--", 0) != 0) return Usage();
        opt[key.substr(2)] = argv[i + 1];
    }
    for (const char* need : {"main", "popup", "title", "line1", "line2", "colors"})
        if (!opt.count(need)) {
            std::fprintf(stderr, "qvpack: skin needs --%s\n", need);
            return 2;
        }
    const std::set<std::string> known = {"main",   "popup",   "title",    "line1",   "line2",
                                         "colors", "main@2x", "popup@2x", "main@3x", "popup@3x"};
    for (const auto& [k, v] : opt)
        if (!known.count(k)) {
            std::fprintf(stderr, "qvpack: unknown option --%s\n", k.c_str());
            return 2;
        }
    std::vector<int32_t> colours;
    std::stringstream list(opt["colors"]);
    // A comma at the very end adds no entry, but an empty entry between two commas reaches
    // ParseColour and is refused.
    for (std::string c; std::getline(list, c, ',');) colours.push_back(ParseColour(c));
    if (colours.size() != 8)
        throw std::runtime_error("--colors needs eight colours M0,M1,M2,M3,P0,P1,P2,P3");
    const std::string title = SkinText("--title", opt["title"]);
    const std::string line1 = SkinText("--line1", opt["line1"]);
    const std::string line2 = SkinText("--line2", opt["line2"]);
    const std::vector<uint8_t> mainPng = SkinPicture(opt["main"], kMainWidth, kMainHeight);
    const std::vector<uint8_t> popupPng = SkinPicture(opt["popup"], kPopupWidth, kPopupHeight);

    TObjectWriter w("QUORVEL", kPictureRootClass);
    // Writes one item with its name, four colours and picture. Each property name must directly
    // precede its value. firstColour is the offset into the eight colours: 0 takes M0 to M3, 4
    // takes P0 to P3.
    auto item = [&](const char* name, const std::vector<uint8_t>& block, int firstColour,
                    bool texts) {
        w.BeginItem();
        w.PropertyName("Name");
        w.String(name);
        // Only the main item carries the title and the two lines.
        if (texts) {
            w.PropertyName("StrData00");
            w.String(title);
            w.PropertyName("StrData01");
            w.String(line1);
            w.PropertyName("StrData02");
            w.String(line2);
        }
        for (int k = 0; k < 4; ++k) {
            w.PropertyName("IntData0" + std::to_string(k));
            w.Integer(colours[size_t(firstColour + k)]);
        }
        w.PropertyName("Picture.Data");
        w.Binary(block);
        w.EndItem();
    };
    item("main", mainPng, 0, true);
    item("popup", popupPng, 4, false);
    // The backgrounds for higher screen scales, under names of their own after the two the
    // skin has always had: a reader that looks pictures up by name asks only for "main"
    // and "popup", so for it the skin is unchanged.
    for (int scale : {2, 3}) {
        const std::string suffix = "@" + std::to_string(scale) + "x";
        // count gives 0 or 1, so the two differ exactly when one of the pair is missing. Each
        // scale stands alone: 3x may be given without 2x.
        if (opt.count("main" + suffix) != opt.count("popup" + suffix))
            throw std::runtime_error("--main" + suffix + " and --popup" + suffix + " go together");
        if (!opt.count("main" + suffix)) continue;
        for (const auto& [name, pw, ph] : {std::tuple{"main", kMainWidth, kMainHeight},
                                           std::tuple{"popup", kPopupWidth, kPopupHeight}}) {
            // The same text is the option's key and the item's name, for example "popup@3x", whose
            // picture must be 1200x861.
            const std::string key = name + suffix;
            w.BeginItem();
            w.PropertyName("Name");
            w.String(key);
            w.PropertyName("Picture.Data");
            w.Binary(SkinPicture(opt[key], pw * scale, ph * scale));
            w.EndItem();
        }
    }
    WriteWholeFile(out, w.Finish());
    return 0;
}

int Pack(const std::string& out, const std::string& manifestPath) {
    const std::vector<uint8_t> text = ReadFileBytes(manifestPath);
    const std::vector<TManifestEntry> entries =
        ParseManifest(std::string(text.begin(), text.end()), manifestPath);
    // Picture and sound paths are taken from the manifest's folder, not the current one: for
    // "art/list.txt" the base is "art".
    const std::string base = fs::path(manifestPath).parent_path().string();
    const std::vector<uint8_t> bytes = BuildCollection(entries, base, manifestPath);
    // Reached only when parsing and building did not throw, so a faulty manifest leaves the old
    // output in place.
    WriteWholeFile(out, bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    try {
        // The argument counts must match exactly, so a missing or extra argument falls through to
        // the usage text. Skin has a variable number and checks its own.
        if (cmd == "pack" && argc == 4) return Pack(argv[2], argv[3]);
        if (cmd == "list" && argc == 3) return List(argv[2]);
        if (cmd == "extract" && argc == 4) return Extract(argv[2], argv[3]);
        if (cmd == "sheet" && argc == 4) return Sheet(argv[2], argv[3]);
        if (cmd == "skin") return Skin(argc, argv);
    } catch (const std::exception& e) {
        // Errors thrown anywhere in a command end up here as one line and status 1, which a script
        // can tell from the 2 of a wrong command line.
        std::fprintf(stderr, "qvpack: %s\n", e.what());
        return 1;
    }
    return Usage();
}
