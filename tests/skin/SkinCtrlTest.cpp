// Skins without widgets: the skin folder, loading with its fall-backs, the skin list
// with its entries, previews and selection, and the arrow glyph.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "AddOnFiles.h"
#include "Cp1250Bytes.h"
#include "Folders.h"
#include "GameCtrl.h"
#include "GraphCtrl.h"
#include "LangText.h"
#include "SkinCtrl.h"
#include "SkinFile.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The background colour expected around previews and arrow glyphs. It is compared with all 32 bits
// of a pixel, while the checks on picture and board colours mask the top byte out.
constexpr TColor32 kMagenta = Color32(255, 0, 255);

// A program folder of its own with the built data files, and a renderer that has read
// them.
class SkinTest : public ::testing::Test {
protected:
    // The order matters: the data files must be in place and the program folder set before
    // LoadData reads them. The default backgrounds are kept after that and before a test loads a
    // skin, so they show what a fall-back has to restore. If LoadData fails, the ASSERT keeps
    // gtest from running the test body.
    void SetUp() override {
        fs::create_directories(folder.Dir() / "Data");
        fs::create_directories(folder.Dir() / "Skins");
        for (const char* f : {"quorvel.dat", "graphics.dat"})
            fs::copy_file(fs::path(QUORVEL_DIR) / "Data" / f, folder.Dir() / "Data" / f);
        SetProgramFolder(folder.Dir().string());
        ASSERT_TRUE(display.LoadData());
        defaultMain = display.MainBackground();
        defaultPopup = display.PopupBackground();
    }
    // The program folder and the language texts are set through free functions and outlive the
    // fixture, so they are put back for the tests that follow.
    void TearDown() override {
        SetProgramFolder("");
        ClearLanguageTexts();
    }

    // The path is relative to the temporary program folder, so the same helper can put a skin in
    // Skins or in Data.
    void WriteSkin(const std::string& where, const TTestSkin& skin) {
        folder.Write(where, SkinFileBytes(skin));
    }
    // A whole skin: both pictures of one colour, and colours numbered from `base`.
    static TTestSkin Skin(TColor32 color, int32_t base, const std::string& title = "Title") {
        TTestSkin s;
        s.Main = PlainPicture(566, 410, color);
        // The popup gets the complement of the main colour with the top byte unchanged: (200, 100,
        // 50) becomes (55, 155, 205). A mix-up of the two pictures therefore shows in a single
        // pixel.
        s.Popup = PlainPicture(400, 287, color ^ 0x00FFFFFFu);
        // Eight consecutive numbers: base 100 gives M 100 to 103 and P 104 to 107, so a colour
        // that lands in the wrong place is noticed.
        for (int i = 0; i < 4; ++i) {
            s.M[size_t(i)] = base + i;
            s.P[size_t(i)] = base + 4 + i;
        }
        s.Title = title;
        s.Line1 = "first line";
        s.Line2 = "second line";
        return s;
    }
    // The callback stands in for the code that takes over the colours. It counts its calls in
    // applied, which keeps adding up over several loads until a test sets it to 0, and keeps the
    // last colours it was given.
    bool Load(const std::string& name) {
        return LoadSkin(name, display, [this](const TSkinColors& c) {
            ++applied;
            colors = c;
        });
    }

    TempFolder folder;
    // Must stay above display, which is constructed from it; members are initialised in the order
    // they are declared.
    TGame game;
    TDisplay display{game};
    TBitmap32 defaultMain, defaultPopup;
    int applied = 0;
    TSkinColors colors;
};

// The sizes are compared first, which also keeps the pixel loop inside both bitmaps. Two bitmaps
// without pixels count as the same.
bool SameBitmap(const TBitmap32& a, const TBitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

}  // namespace

// ---- the skin folder ---------------------------------------------------------------

TEST_F(SkinTest, SkinFilesAreTheQskFilesOfTheSkinFolderByName) {
    // One byte is no skin, yet two of these files are listed, so the list goes by name alone. The
    // extension matches in either letter case and needs a name before it, and files in Data are
    // not listed.
    for (const char* f : {"Skins/b.qsk", "Skins/A.QSK", "Skins/c.qsk.bak", "Skins/notes.txt",
                          "Skins/.qsk", "Data/data.qsk"})
        folder.Write(f, {1});
    const std::vector<std::string> files = ListSkinFiles();
    const std::string skins = SkinsFolder();
    // b.qsk was written first, so the expected order comes from the names and not from the order
    // of creation.
    EXPECT_EQ(files, (std::vector<std::string>{skins + "A.QSK", skins + "b.qsk"}));
    EXPECT_EQ(SkinFolders(), std::vector<std::string>{skins});
}

TEST_F(SkinTest, SkinLoadPathLooksInDataFirstThenInTheSkinFolder) {
    folder.Write("Data/both.qsk", {1});
    folder.Write("Skins/both.qsk", {1});
    folder.Write("Skins/only.qsk", {1});
    EXPECT_EQ(SkinLoadPath("both.qsk"), DataFolder() + "both.qsk");
    EXPECT_EQ(SkinLoadPath("only.qsk"), SkinsFolder() + "only.qsk");
    // The lookup does not ask for the skin extension; any file name present in Data is found.
    EXPECT_EQ(SkinLoadPath("quorvel.dat"), DataFolder() + "quorvel.dat");
    // Only a bare file name is accepted. Two of these lead to files that exist, but through a
    // folder part, and "." and ".." name folders; all of them give an empty path, as a missing
    // file does.
    for (const char* none : {"", "missing.qsk", "../Data/quorvel.dat", "Skins/only.qsk", ".", ".."})
        EXPECT_EQ(SkinLoadPath(none), "") << "'" << none << "'";
}

// ---- loading and its fall-backs ----------------------------------------------------

TEST_F(SkinTest, LoadSkinFallBacks) {
    const TColor32 previous = Color32(10, 20, 30), wanted = Color32(200, 100, 50);
    TTestSkin noPopup = Skin(wanted, 100);
    noPopup.Popup.reset();
    TTestSkin noMain = Skin(wanted, 100);
    noMain.Main.reset();
    WriteSkin("Skins/previous.qsk", Skin(previous, 1));
    WriteSkin("Skins/good.qsk", Skin(wanted, 100));
    WriteSkin("Skins/nopopup.qsk", noPopup);
    WriteSkin("Skins/nomain.qsk", noMain);
    // Begins like a form stream and then breaks off, so it fails while being read and not because
    // the file is missing.
    folder.Write("Skins/broken.qsk", {'T', 'P', 'F', '0', 1, 2, 3});
    WriteSkin("Data/twice.qsk", Skin(wanted, 100));
    WriteSkin("Skins/twice.qsk", Skin(previous, 1));

    // What the display must show afterwards: the skin loaded before, the pictures from the data
    // files, or those of the skin asked for.
    enum class Backgrounds { Previous, Default, Wanted };
    const struct {
        const char* name;
        bool result;
        Backgrounds backgrounds;
        // Separate from result, because a skin that lacks one of its pictures still loads with
        // true but leaves the colours alone and brings back both default backgrounds.
        bool colorsApplied;
    } rows[] = {
        {"missing.qsk", false, Backgrounds::Previous, false},
        {"", false, Backgrounds::Previous, false},
        {"broken.qsk", false, Backgrounds::Previous, false},
        {"nopopup.qsk", true, Backgrounds::Default, false},
        {"nomain.qsk", true, Backgrounds::Default, false},
        {"good.qsk", true, Backgrounds::Wanted, true},
        {"twice.qsk", true, Backgrounds::Wanted, true},  // Data/ before Skins/
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from the same loaded skin. Otherwise a background left by the row
        // before could pass for the expected one.
        ASSERT_TRUE(Load("previous.qsk"));
        // Loading previous.qsk has just called the callback, so the count restarts here.
        applied = 0;
        EXPECT_EQ(Load(row.name), row.result);
        EXPECT_EQ(display.SkinList().Items.Count(), 0) << "the scratch list is emptied";
        // One pixel is enough to tell the test skins apart, as each picture has a single colour.
        // The default pictures are compared whole.
        const TColor32 main = display.MainBackground().Pixel(0, 0);
        switch (row.backgrounds) {
            case Backgrounds::Previous:
                EXPECT_EQ(main, previous);
                break;
            case Backgrounds::Default:
                EXPECT_TRUE(SameBitmap(display.MainBackground(), defaultMain));
                EXPECT_TRUE(SameBitmap(display.PopupBackground(), defaultPopup));
                break;
            case Backgrounds::Wanted:
                EXPECT_EQ(main, wanted);
                EXPECT_EQ(display.PopupBackground().Pixel(0, 0), wanted ^ 0x00FFFFFFu);
                break;
        }
        EXPECT_EQ(applied, row.colorsApplied ? 1 : 0);
        // Without a call, colors still holds the numbers of previous.qsk, so there is nothing new
        // to compare.
        if (row.colorsApplied) {
            EXPECT_EQ(colors.M, (std::array<uint32_t, 4>{100, 101, 102, 103}));
            EXPECT_EQ(colors.P, (std::array<uint32_t, 4>{104, 105, 106, 107}));
        }
    }
}

TEST_F(SkinTest, TheBuiltInSkinLoadsFromData) {
    ASSERT_TRUE(Load(kDefaultSkinFile));
    // The skin's main picture equals the background that LoadData had already set, so loading it
    // brings back the starting look.
    EXPECT_TRUE(SameBitmap(display.MainBackground(), defaultMain));
    EXPECT_EQ(applied, 1);
    // The built-in colours: M3 the focus blue, P2 the green panel.
    EXPECT_EQ(colors.M[3], 0x00D16865u);
    EXPECT_EQ(colors.P[2], 0x00008A3Au);
}

// ---- the skin list -----------------------------------------------------------------

TEST_F(SkinTest, SkinListLeavesOutFilesThatCannotBeReadOrHaveNoMainPicture) {
    TTestSkin noMain = Skin(Color32(1, 2, 3), 1);
    noMain.Main.reset();
    WriteSkin("Skins/b.qsk", Skin(Color32(1, 2, 3), 1, "Bee"));
    WriteSkin("Skins/nomain.qsk", noMain);
    folder.Write("Skins/broken.qsk", {0, 1, 2});
    folder.Write("Skins/empty.qsk", {});
    // A folder with the skin extension must not turn into an entry.
    fs::create_directories(folder.Dir() / "Skins" / "folder.qsk");
    WriteSkin("Skins/a.qsk", Skin(Color32(1, 2, 3), 1, "Ay"));
    const TBitmap32 board = PlainPicture(344, 344, Color32(0, 128, 0));

    const TSkinList list = FillSkinList(board);
    // An entry is title, file name and two info lines, each followed by a bar, except for the bare
    // "default" at the front. The others follow by file name, though b.qsk was written first.
    EXPECT_EQ(list.Entries, (std::vector<std::string>{"default", "Ay|a.qsk|first line|second line|",
                                                      "Bee|b.qsk|first line|second line|"}));
    // Entry and preview share an index, and the default entry has a preview too.
    ASSERT_EQ(list.Previews.size(), list.Entries.size());
    for (const TBitmap32& p : list.Previews) {
        EXPECT_EQ(p.Width(), kSkinPreviewSize);
        EXPECT_EQ(p.Height(), kSkinPreviewSize);
    }
    // With no skin files the list holds only the default entry.
    fs::remove_all(folder.Dir() / "Skins");
    // A missing skin folder counts as an empty one and raises no error.
    EXPECT_EQ(FillSkinList(board).Entries, std::vector<std::string>{"default"});
    // SkinInfo itself reports what the list leaves out.
    EXPECT_THROW(SkinInfo(folder.Path("missing.qsk")), EReadError);
}

TEST_F(SkinTest, SkinInfoReadsUnreadableAndMainlessFilesAsErrors) {
    TTestSkin noMain = Skin(Color32(1, 2, 3), 1);
    noMain.Main.reset();
    WriteSkin("Skins/nomain.qsk", noMain);
    folder.Write("Skins/broken.qsk", {0, 1, 2});
    EXPECT_THROW(SkinInfo(SkinsFolder() + "broken.qsk"), EReadError);
    // This file can be read but lacks the picture, which gives a different exception from the
    // unreadable one. FillSkinList has to cope with both, since it leaves both files out.
    EXPECT_THROW(SkinInfo(SkinsFolder() + "nomain.qsk"), EPictureCollectionError);
}

TEST(SkinEntries, DecodeSelectAndTheLineColour) {
    // The title shown for "default" comes from the language text NONE, so a text is set here. This
    // test has no fixture and must clear the texts itself.
    SetLanguageLines({"NONE=Nothing"});
    const TSkinStrRec def = DecodeSkinEntry("default");
    EXPECT_EQ(def.Title, Cp("Nothing"));
    EXPECT_EQ(def.FileName, "default");
    EXPECT_EQ(def.Info1, Cp(""));
    EXPECT_EQ(def.Info2, Cp(""));
    // The skin file's own texts are Windows-1250 ("\xA3\xF3" "d\x9F" is "Łódź").
    const TSkinStrRec rec = DecodeSkinEntry(
        "\xA3\xF3"
        "d\x9F|f.qsk|one|two|");
    EXPECT_EQ(rec.Title, Cp("\xA3\xF3"
                            "d\x9F"));
    // Byte A3 becomes U+0141, F3 becomes U+00F3 and 9F becomes U+017A, which shows that the title
    // was kept as Windows-1250 and not taken for UTF-8.
    EXPECT_EQ(rec.Title.Utf8(), "\u0141\u00F3d\u017A");
    EXPECT_EQ(rec.FileName, "f.qsk");
    EXPECT_EQ(rec.Info1, Cp("one"));
    EXPECT_EQ(rec.Info2, Cp("two"));
    // A title with "|" shifts the parts.
    const TSkinStrRec shifted = DecodeSkinEntry("A|B|f.qsk|one|two|");
    // The entry is cut at every bar and the first four parts are used in order. The extra bar
    // makes B the file name, and the last part, "two", is dropped.
    EXPECT_EQ(shifted.Title, Cp("A"));
    EXPECT_EQ(shifted.FileName, "B");
    EXPECT_EQ(shifted.Info1, Cp("f.qsk"));
    EXPECT_EQ(shifted.Info2, Cp("one"));
    ClearLanguageTexts();

    // x.qsk occurs twice, at 1 and 3, to show which match wins. Index 0 is also the answer when
    // nothing matches.
    const std::vector<std::string> entries = {"default", "X|x.qsk|||", "Y|y.qsk|||", "X2|x.qsk|||"};
    const struct {
        std::vector<std::string> entries;
        const char* skin;
        int selected;
    } rows[] = {
        {{"default"}, "x.qsk", 0},  // one entry: always 0
        {entries, "", 0},          {entries, "y.qsk", 2},
        {entries, "x.qsk", 3},    // the last one that matches
        {entries, "X.QSK", 0},    // letter case counts
        {entries, "default", 0},  // entry 0 is never matched by name
        {entries, "gone.qsk", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SelectCurrentSkin(row.entries, row.skin), row.selected) << row.skin;

    // 0x101010 is taken off the whole number: A6, 82 and 7C become 96, 72 and 6C. Nothing is
    // clamped per channel, so black wraps round.
    EXPECT_EQ(SkinEntryLineColor(0x00A6827C), 0x0096726Cu);
    EXPECT_EQ(SkinEntryLineColor(0x00000000), 0xFFEFEFF0u) << "a plain 32-bit subtraction";
}

TEST_F(SkinTest, PreviewScalesTheMainPictureWithTheBoardOntoMagenta) {
    // A main picture with a magenta band along its top, the board green.
    TTestSkin skin = Skin(Color32(0, 0, 200), 1);
    // The band is about 60 * 36 / 566 = 3.8 preview rows high. It puts the key colour inside the
    // picture, where smooth scaling would mix it with its neighbours.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 566; ++x) skin.Main->SetPixel(x, y, kMagenta);
    WriteSkin("Skins/s.qsk", skin);
    const TBitmap32 board = PlainPicture(344, 344, Color32(0, 200, 0));
    TBitmap32 preview;
    SkinPreview(SkinsFolder() + "s.qsk", board, preview);
    // The scale is 36 / 566, so the height of 410 becomes about 26 rows, centred in 36: rows 5 to
    // 30.
    ASSERT_EQ(preview.Width(), 36);
    ASSERT_EQ(preview.Height(), 36);
    // 566 x 410 at 36 / 566: the rows 0..4 and 31..35 lie outside the picture.
    for (int x = 0; x < 36; ++x) {
        EXPECT_EQ(preview.Pixel(x, 0), kMagenta);
        EXPECT_EQ(preview.Pixel(x, 4), kMagenta);
        EXPECT_EQ(preview.Pixel(x, 5), kMagenta) << "the band: magenta stays magenta";
        EXPECT_EQ(preview.Pixel(x, 35), kMagenta);
    }
    // Column 35 lies to the right of the board, which ends near column 23, so the picture shows
    // here.
    EXPECT_EQ(preview.Pixel(35, 20) & 0xFFFFFFu, 0x0000C8u) << "the picture";
    EXPECT_EQ(preview.Pixel(8, 18) & 0xFFFFFFu, 0x00C800u) << "the board at (19, 19)";
    // No pixel is a blend of magenta and the picture.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            // Board and picture have no red, so a blend of those two passes with red 0. A blend
            // with magenta would have some red without being pure magenta, and fails.
            const TColor32 c = preview.Pixel(x, y) & 0xFFFFFFu;
            EXPECT_TRUE(c == 0xFF00FF || c == 0x0000C8 || c == 0x00C800 || RedOf(c) == 0)
                << x << "," << y;
        }
}

TEST_F(SkinTest, PreviewOfASkinWithoutAPictureIsMagenta) {
    TTestSkin skin = Skin(Color32(0, 0, 200), 1);
    // Unlike reset(), which leaves the picture out, this stores a main picture of no size.
    // SkinPreview must then leave the whole square in the background colour.
    skin.Main = TBitmap32();  // "main" without pixels
    WriteSkin("Skins/s.qsk", skin);
    TBitmap32 preview;
    SkinPreview(SkinsFolder() + "s.qsk", PlainPicture(344, 344, 0), preview);
    EXPECT_EQ(preview.Width(), 36);
    // ASSERT stops at the first wrong pixel instead of reporting up to 1296 of them.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) ASSERT_EQ(preview.Pixel(x, y), kMagenta);
}

// ---- the arrow glyph ---------------------------------------------------------------

TEST(ArrowGlyph, SmallTrianglesOnMagenta) {
    // Each string is a row of the glyph and # is ink. The tip lies in row 4 at column 2, and the
    // right arrow is the mirror image, x to 8 - x, with its tip at column 6.
    const char* left[9] = {
        ".........", ".....#...", "....##...", "...###...", "..####...",
        "...###...", "....##...", ".....#...", ".........",
    };
    const char* right[9] = {
        ".........", "...#.....", "...##....", "...###...", "...####..",
        "...###...", "...##....", "...#.....", ".........",
    };
    const TColor32 ink = Color32(1, 2, 3);
    // Both arrays decay to the same pointer type inside the pairs, which lets one loop run over
    // both directions.
    for (const auto& [dir, rows] :
         {std::pair{TArrowDirection::Left, left}, std::pair{TArrowDirection::Right, right}}) {
        const TBitmap32 g = ArrowGlyph(dir, ink);
        // The size must hold before the pixels are read, as the loops below go over a fixed 9 by
        // 9.
        ASSERT_EQ(g.Width(), 9);
        ASSERT_EQ(g.Height(), 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(g.Pixel(x, y), rows[y][x] == '#' ? ink : kMagenta) << x << "," << y;
    }
}
