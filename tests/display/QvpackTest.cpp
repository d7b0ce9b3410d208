// Runs the built qvpack tool: pack, read back with the program's reader, extract and pack
// again, skins, and its failures.
#include <gtest/gtest.h>

#include <ostream>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "G32ImageList.h"
#include "Png.h"
#include "TempFolder.h"
#include "TestBytes.h"
#include "WaveList.h"

namespace fs = std::filesystem;

namespace {

// Runs the real program through the shell inside a temporary folder that belongs to one test. The
// helpers take names relative to that folder, and Q gives the quoted full path for a command line.
class Qvpack : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    void Write(const std::string& name, const Bytes& data) const { folder_.Write(name, data); }
    void WriteText(const std::string& name, const std::string& text) const {
        Write(name, Bytes(text.begin(), text.end()));
    }
    Bytes Read(const std::string& name) const { return folder_.Read(name); }
    // Runs qvpack with the arguments (already quoted); returns its exit code.
    int Run(const std::string& args, std::string* output = nullptr) const {
        // Every run writes to this same file, so the output of an earlier run is gone after the
        // next one. Standard error is joined to it, which lets the failure tests look for messages
        // there.
        const std::string out = Path("output.txt");
        // Single quotes keep spaces, '#' and '|' from the shell. A path that itself contains a
        // single quote would end the quoting early.
        const std::string cmd =
            std::string("'") + QVPACK_PATH + "' " + args + " >'" + out + "' 2>&1";
        const int status = std::system(cmd.c_str());
        if (output) {
            const Bytes b = Read("output.txt");
            output->assign(b.begin(), b.end());
        }
        // -1 means the shell did not exit normally. It can't be mistaken for an exit code, which
        // is 0 to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Q(const std::string& name) const { return "'" + Path(name) + "'"; }

    TempFolder folder_;
    // Refers into folder_, so it must stay declared after it: members are initialised in order of
    // declaration.
    const fs::path& dir_ = folder_.Dir();
};

// Red holds the column and green the row, so a copied pixel tells where it came from. Both wrap at
// 256, so column 300 has red 44.
TBitmap32 Picture(int w, int h, uint8_t alpha) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 9, alpha));
    return b;
}

// The size 40 is 4 for "WAVE", 24 for the format chunk and 12 for the data chunk with its header.
// One channel of 16 bits at 8000 Hz gives 2 bytes per frame and 16000 per second. The data is two
// samples, 0x0100 and 0x00FF. The numbers must agree with each other if one is changed.
Bytes TinyWave() {
    ByteWriter w;
    w.raw("RIFF")
        .u32(40)
        .raw("WAVE")
        .raw("fmt ")
        .u32(16)
        .u16(1)
        .u16(1)
        .u32(8000)
        .u32(16000)
        .u16(2)
        .u16(16);
    w.raw("data").u32(4).u32(0x00FF0100);
    return w.b;
}

TEST_F(Qvpack, PackedPicturesReadBackAndExtractPacksToTheSameBytes) {
    // 129 is three times 43, so with a pattern width of 43 the strip holds three frames.
    Write("strip.png", PngEncode(Picture(129, 43, 128)));
    Write("back.png", PngEncode(Picture(86, 43, 255)));
    // The manifest mixes the forms a line may take: a comment, an empty line, both line endings, a
    // hexadecimal and a negative number, and "-" for an item without a picture. Fields are
    // separated by tabs. The name game_back appears twice on purpose, for the lookup and for the
    // file names of the extract step.
    WriteText("pictures.txt",
              "# board\n"
              "\n"
              "picture\tgame_disk_white_0\tstrip.png\tPatternWidth=43\tPatternHeight=43\r\n"
              "picture\tgame_back\tback.png\tStrData00=Zażółć\tIntData00=0x00FF00FF\tIntData03=-2\t"
              "BolData01=true\tIntData02=300\n"
              "picture\tgame_back\t-\tIntData01=100000\n");
    ASSERT_EQ(Run("pack " + Q("out.dat") + " " + Q("pictures.txt")), 0);

    TPictureCollection c;
    c.LoadFile(Path("out.dat"));
    ASSERT_EQ(c.Count(), 3);
    const TPictureCollectionItem& disk = c.FindPicture("GAME_DISK_WHITE_0");
    EXPECT_EQ(disk.FrameCount(), 3);
    TBitmap32 frame;
    disk.CopyFrame(frame, 1);
    // Frame 1 starts at column 43, so its pixel (2, 3) comes from column 45, row 3 of the strip,
    // and the colour repeats those numbers.
    EXPECT_EQ(frame.Pixel(2, 3), Color32(45, 3, 9, 128));
    const TPictureCollectionItem& back = c.Items(1);
    // The manifest is UTF-8 while the packed text has one byte per letter: BF, F3, B3 and E6 are
    // ż, ó, ł and ć. The listing further down has to turn them back into UTF-8.
    EXPECT_EQ(back.StrData00, "Za\xBF\xF3\xB3\xE6");  // Windows-1250
    EXPECT_EQ(back.IntData00, 0x00FF00FF);
    EXPECT_EQ(back.IntData02, 300);
    EXPECT_EQ(back.IntData03, -2);
    EXPECT_TRUE(back.BolData01);
    EXPECT_EQ(c.PictureIndex("game_back"), 2);  // the later of two
    EXPECT_TRUE(c.Items(2).Picture.Empty());
    EXPECT_EQ(c.Items(2).IntData01, 100000);

    // Integers use the smallest tag: 300 as 0x03 with two bytes.
    const Bytes file = Read("out.dat");
    const std::string s(file.begin(), file.end());
    // The 13 bytes are the name length 9, nine letters, the tag and two value bytes. 300 is
    // 0x012C, so the low byte 2C comes first.
    EXPECT_NE(s.find(std::string("\x09IntData02\x03\x2C\x01", 13)), std::string::npos);

    std::string listing;
    ASSERT_EQ(Run("list " + Q("out.dat"), &listing), 0);
    EXPECT_NE(listing.find("game_disk_white_0\tTPNGObject\t129x43\tpattern 43x43\tframes 3"),
              std::string::npos);
    EXPECT_NE(listing.find("StrData00=\"Zażółć\""), std::string::npos);

    ASSERT_EQ(Run("extract " + Q("out.dat") + " " + Q("x")), 0);
    EXPECT_TRUE(fs::exists(Path("x/game_back.png")));
    // Packing the extracted folder has to give the same bytes, so the manifest must carry every
    // property, the item order, the repeated name and the item without a picture. A property that
    // extract forgot to write would show up here.
    ASSERT_EQ(Run("pack " + Q("again.dat") + " " + Q("x/manifest.txt")), 0);
    EXPECT_EQ(Read("again.dat"), file);

    ASSERT_EQ(Run("sheet " + Q("out.dat") + " " + Q("sheet.png")), 0);
    const Bytes sheet = Read("sheet.png");
    TBitmap32 decoded;
    ASSERT_NO_THROW(PngDecode(sheet.data(), sheet.size(), decoded));
    // The widest picture is 129, so the sheet has to be wider than any single picture in it.
    EXPECT_GT(decoded.Width(), 129);
}

// Dots and slashes in an item name each become an underscore, so "../../escape" gets six in front.
// The second item differs from the first in letter case alone and still counts as the same name,
// which gives it the suffix _2.
TEST_F(Qvpack, ExtractKeepsItemNamesInsideTheFolder) {
    Write("a.png", PngEncode(Picture(2, 2, 255)));
    WriteText("m.txt",
              "picture\t../../escape\ta.png\npicture\t../../ESCAPE\ta.png\npicture\t/abs\ta.png\n");
    ASSERT_EQ(Run("pack " + Q("o.dat") + " " + Q("m.txt")), 0);
    ASSERT_EQ(Run("extract " + Q("o.dat") + " " + Q("x/y")), 0);
    // From x/y the unchanged name would lead two folders up, which is exactly here. The next check
    // covers a climb of one folder.
    EXPECT_FALSE(fs::exists(dir_ / "escape.png"));
    EXPECT_FALSE(fs::exists(dir_ / "x/escape.png"));
    EXPECT_TRUE(fs::exists(Path("x/y/______escape.png")));
    EXPECT_TRUE(fs::exists(Path("x/y/______ESCAPE_2.png")));  // second of one name: a suffix
    EXPECT_TRUE(fs::exists(Path("x/y/_abs.png")));
    // The changed names are used for files alone. The manifest must keep the original item names,
    // or the repacked file would differ.
    ASSERT_EQ(Run("pack " + Q("again.dat") + " " + Q("x/y/manifest.txt")), 0);
    EXPECT_EQ(Read("again.dat"), Read("o.dat"));
}

TEST_F(Qvpack, SoundsPackReadAndRoundTrip) {
    Write("click.wav", TinyWave());
    // The second sound sets no properties, so the round trip also covers an item left at its
    // defaults.
    WriteText("s.txt",
              "sound\tClick\tclick.wav\tLooped=false\tMaxPlayingCount=3\nsound\tDown\tclick.wav\n");
    ASSERT_EQ(Run("pack " + Q("sound.dat") + " " + Q("s.txt")), 0);
    TWaveList w;
    w.LoadFile(Path("sound.dat"));
    ASSERT_EQ(w.Count(), 2);
    EXPECT_EQ(w.IndexOf("down"), 1);
    EXPECT_EQ(w.Items(0).MaxPlayingCount, 3);
    // The item holds the complete file with its RIFF header, not just the samples.
    EXPECT_EQ(w.Items(0).Wave, TinyWave());
    std::string listing;
    ASSERT_EQ(Run("list " + Q("sound.dat"), &listing), 0);
    EXPECT_NE(listing.find("Click\tlooped=false\tmax=3\tPCM 1ch 8000Hz 16-bit"), std::string::npos);
    ASSERT_EQ(Run("extract " + Q("sound.dat") + " " + Q("x")), 0);
    ASSERT_EQ(Run("pack " + Q("again.dat") + " " + Q("x/manifest.txt")), 0);
    EXPECT_EQ(Read("again.dat"), Read("sound.dat"));
}

// The first four colours go to IntData00 to IntData03 of the main picture and the last four to the
// same fields of the popup. The byte order is turned around on the way: #123456 is stored as
// 0x563412, and #FF0000 as 0x0000FF.
TEST_F(Qvpack, SkinCarriesTextsAndColoursWithRedInTheLowByte) {
    Write("main.png", PngEncode(Picture(566, 410, 255)));
    Write("popup.png", PngEncode(Picture(400, 287, 255)));
    const std::string args = "skin " + Q("s.qsk") + " --main " + Q("main.png") + " --popup " +
                             Q("popup.png") +
                             " --title 'Zielona łąka' --line1 'first line' --line2 second --colors "
                             "'#FF0000,#00FF00,#0000FF,#123456,#000000,#FFFFFF,#010203,#A0B0C0'";
    std::string out;
    ASSERT_EQ(Run(args, &out), 0) << out;
    TPictureCollection c;
    c.LoadFile(Path("s.qsk"));
    const TPictureCollectionItem& m = c.FindPicture("main");
    const TPictureCollectionItem& p = c.FindPicture("popup");
    // B3 and B9 are ł and ą in Windows-1250, converted from the UTF-8 on the command line.
    EXPECT_EQ(m.StrData00, "Zielona \xB3\xB9ka");
    EXPECT_EQ(m.StrData01, "first line");
    EXPECT_EQ(m.StrData02, "second");
    EXPECT_EQ(m.IntData00, 0x0000FF);
    EXPECT_EQ(m.IntData01, 0x00FF00);
    EXPECT_EQ(m.IntData02, 0xFF0000);
    EXPECT_EQ(m.IntData03, 0x563412);
    EXPECT_EQ(p.IntData00, 0);
    EXPECT_EQ(p.IntData01, 0xFFFFFF);
    EXPECT_EQ(p.IntData02, 0x030201);
    EXPECT_EQ(p.IntData03, 0xC0B0A0);
    EXPECT_EQ(m.PictureWidth(), 566);
    EXPECT_EQ(p.PictureHeight(), 287);
}

struct FailRow {
    const char* name;
    const char* manifest;  // written as m.txt beside a good a.png, a bad bad.png, a good w.wav
    const char* message;   // part of what qvpack says
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const FailRow& row, std::ostream* os) { *os << row.name; }

// Qvpack already derives from testing::Test, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class QvpackFailure : public Qvpack, public testing::WithParamInterface<FailRow> {};

// The manifest is the one thing that differs between rows; its helper files are the same each
// time. Beyond the exit code, a failed pack must leave no output file behind.
TEST_P(QvpackFailure, ExitsNonZeroWithAMessage) {
    Write("a.png", PngEncode(Picture(2, 2, 255)));
    WriteText("bad.png", "this is not a picture");
    Write("w.wav", TinyWave());
    WriteText("m.txt", GetParam().manifest);
    std::string out;
    EXPECT_NE(Run("pack " + Q("o.dat") + " " + Q("m.txt"), &out), 0);
    EXPECT_NE(out.find(GetParam().message), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(Path("o.dat")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QvpackFailure,
    testing::Values(
        FailRow{"missing_picture_file", "picture\tx\tnope.png\n", "nope.png"},
        FailRow{"bad_png", "picture\tx\tbad.png\n", "not a PNG"},
        FailRow{"png_given_as_wave", "sound\tx\ta.png\n", "RIFF"},
        FailRow{"unknown_key", "picture\tx\ta.png\tColour=1\n", "m.txt:1: unknown picture key"},
        FailRow{"bad_number", "picture\tx\ta.png\tIntData00=12ab\n", "bad number"},
        FailRow{"number_too_big", "picture\tx\ta.png\tIntData00=5000000000\n", "IntData00"},
        FailRow{"bad_boolean", "picture\tx\ta.png\tBolData00=yes\n", "true or false"},
        FailRow{"pictures_and_sounds", "picture\tx\ta.png\nsound\ty\tw.wav\n", "m.txt:2"},
        FailRow{"unknown_kind", "bitmap\tx\ta.png\n", "expected 'picture' or 'sound'"},
        FailRow{"missing_file_field", "picture\tx\n", "m.txt:1"}),
    [](const testing::TestParamInfo<FailRow>& i) { return std::string(i.param.name); });

TEST_F(Qvpack, SkinRefusesWrongSizesBarsAndBadColours) {
    Write("main.png", PngEncode(Picture(566, 410, 255)));
    Write("popup.png", PngEncode(Picture(400, 287, 255)));
    Write("small.png", PngEncode(Picture(565, 410, 255)));
    const std::string colours =
        " --colors '#000000,#000000,#000000,#000000,#000000,#000000,#000000,#000000'";
    // Changes just the main picture, the title or the colours; the rest of the command stays
    // fixed, so a refusal can be put down to the changed argument.
    auto skin = [&](const std::string& main, const std::string& title, const std::string& cols) {
        std::string out;
        const int rc =
            Run("skin " + Q("s.qsk") + " --main " + Q(main) + " --popup " + Q("popup.png") +
                    " --title '" + title + "' --line1 a --line2 b" + cols,
                &out);
        return std::make_pair(rc, out);
    };
    // The good run comes first to show that the fixed arguments are accepted. Its output must then
    // be removed, or the last check, that no refused run wrote a file, would find this one.
    EXPECT_EQ(skin("main.png", "ok", colours).first, 0);
    fs::remove(Path("s.qsk"));
    // small.png is 565 wide, one pixel less than required, and the message has to state the
    // expected size.
    auto r = skin("small.png", "ok", colours);
    EXPECT_NE(r.first, 0);
    EXPECT_NE(r.second.find("566x410"), std::string::npos);
    r = skin("main.png", "a|b", colours);
    EXPECT_NE(r.first, 0);
    EXPECT_NE(r.second.find("'|'"), std::string::npos);
    // Two colours are too few, as the option takes eight. The call after it has eight entries, but
    // one is a word and not a # number.
    r = skin("main.png", "ok", " --colors '#000000,#000000'");
    EXPECT_NE(r.first, 0);
    r = skin("main.png", "ok",
             " --colors 'red,#000000,#000000,#000000,#000000,#000000,#000000,#000000'");
    EXPECT_NE(r.first, 0);
    EXPECT_FALSE(fs::exists(Path("s.qsk")));
}

}  // namespace
