// Hostile files: every one ends in a read error, never in a crash, a hang or a huge
// allocation.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "G32ImageList.h"
#include "Png.h"
#include "TestBytes.h"
#include "WaveList.h"

namespace {

// Builds small picture collections byte by byte and feeds them to TPictureCollection::ReadStream,
// expecting EReadError for the damaged ones. The helpers nest: Kind makes the content that
// PictureBlock wraps, and PictureBlock or Prop makes the item body that HugeLengthTest puts
// between CollectionStart and CollectionEnd. The frame around the body stays well formed, so a
// failure comes from the body. The last test reads files from a folder and also runs them through
// TWaveList.
Bytes SmallValidFile() {
    TBitmap32 pixels(6, 3);
    pixels.Clear(Color32(1, 2, 3, 100));
    ByteWriter w = CollectionStart();
    // The 0x02 and 0 ahead of the item's 0x01 can be left out: the scaled picture test starts its
    // items at 0x01 and still reads them.
    w.u8(0x02)
        .u8(0)
        .u8(0x01)
        .text("Name", "game_disk_shadow")
        .int8("PatternWidth", 3)
        .int8("PatternHeight", 3);
    // The length after 0x12 counts two-byte characters, so 2 means four bytes here; after 0x14 it
    // counts bytes, so 2 covers just "ok".
    w.str("StrData00").u8(0x12).u32(2).u16('h').u16('i');
    w.str("StrData01").u8(0x14).u32(2).raw("ok");
    w.str("BolData00").u8(0x07).str("True").int32("IntData00", 77);
    w.picture(PngEncode(pixels)).u8(0x00);
    return CollectionEnd(w);
}

TEST(HostileInput, TheValidFileReads) {
    const Bytes file = SmallValidFile();
    TPictureCollection c;
    c.ReadStream(file.data(), file.size());
    ASSERT_EQ(c.Count(), 1);
    // A 6 by 3 picture cut into 3 by 3 patterns gives 2 columns times 1 row.
    EXPECT_EQ(c.Items(0).FrameCount(), 2);
    EXPECT_EQ(c.Items(0).StrData00, "hi");
}

TEST(HostileInput, TruncatedAtEveryByteFails) {
    const Bytes file = SmallValidFile();
    // n starts at 0, so empty input must fail too, and it stops one short of the full size, which
    // is the length that reads.
    for (size_t n = 0; n < file.size(); ++n) {
        TPictureCollection c;
        EXPECT_THROW(c.ReadStream(file.data(), n), EReadError) << "cut at " << n;
    }
}

struct HostileRow {
    const char* name;
    Bytes itemBody;  // between the item's 0x01 and its 0x00
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const HostileRow& row, std::ostream* os) { *os << row.name; }

class HugeLengthTest : public testing::TestWithParam<HostileRow> {};

TEST_P(HugeLengthTest, FailsWithoutAllocating) {
    ByteWriter w = CollectionStart();
    w.u8(0x01).raw(GetParam().itemBody).u8(0x00);
    const Bytes file = CollectionEnd(w);
    TPictureCollection c;
    EXPECT_THROW(c.ReadStream(file.data(), file.size()), EReadError);
}

Bytes Prop(std::string_view name, std::initializer_list<uint8_t> value) {
    ByteWriter w;
    w.str(name).list(value);
    return w.b;
}

Bytes PictureBlock(const Bytes& content) {
    ByteWriter w;
    w.binary("Picture.Data", content);
    return w.b;
}

Bytes PngWithSize(uint32_t w, uint32_t h) {
    Bytes png = PngEncode(TBitmap32(1, 1));
    // The header's width starts at byte 16, after the 8-byte signature and the chunk's 4-byte
    // length and 4-byte type; the height follows at 20. Both are big-endian: 100000 is 0x000186A0
    // and is stored as 00 01 86 A0.
    for (int i = 0; i < 4; ++i) {
        png[16 + size_t(i)] = uint8_t(w >> (24 - 8 * i));
        png[20 + size_t(i)] = uint8_t(h >> (24 - 8 * i));
    }
    return png;  // the header CRC is now wrong too, either check must refuse it
}

Bytes Kind(std::string_view kind, const Bytes& data) {
    Bytes b;
    // The length is a single byte, so a kind name must stay under 256 characters; "TPNGObject"
    // gives 10.
    b.push_back(uint8_t(kind.size()));
    b.insert(b.end(), kind.begin(), kind.end());
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Lengths in these rows are little-endian 32-bit values: FF FF FF 7F is 2147483647, and FF FF FF
// FF is -1 when taken as signed. The wide text row claims 0x40000000 characters, which doubles to
// 2^31 bytes and no longer fits a signed 32-bit size. In wide_text_odd_bytes two characters need
// four bytes but three are given, so the item's closing 0x00 is the next byte in line.
INSTANTIATE_TEST_SUITE_P(
    Rows, HugeLengthTest,
    testing::Values(
        HostileRow{"data_block_2GB", Prop("Picture.Data", {0x0A, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2})},
        HostileRow{"data_block_negative", Prop("Picture.Data", {0x0A, 0xFF, 0xFF, 0xFF, 0xFF})},
        HostileRow{"long_text_4GB", Prop("Name", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
        HostileRow{"long_text_past_the_end", Prop("StrData00", {0x0C, 0x10, 0, 0, 0, 'a'})},
        HostileRow{"wide_text_1G_characters", Prop("Name", {0x12, 0, 0, 0, 0x40, 'a', 0})},
        HostileRow{"wide_text_odd_bytes", Prop("Name", {0x12, 2, 0, 0, 0, 'a', 0, 'b'})},
        HostileRow{"utf8_text_2GB", Prop("StrData03", {0x14, 0xFF, 0xFF, 0xFF, 0x7F})},
        HostileRow{"short_text_past_the_end", Prop("Name", {0x06, 200, 'a'})},
        HostileRow{"property_name_past_the_end", {250, 'N', 'a'}},
        HostileRow{"kind_name_longer_than_block", PictureBlock({30, 'T', 'P'})},
        HostileRow{"png_garbage", PictureBlock(Kind("TPNGObject", Bytes(100, 0xAB)))},
        HostileRow{"png_empty", PictureBlock(Kind("TPNGObject", {}))},
        HostileRow{"png_claims_100000_wide",
                   PictureBlock(Kind("TPNGObject", PngWithSize(100000, 1)))},
        HostileRow{"png_claims_8192_square",
                   PictureBlock(Kind("TPNGObject", PngWithSize(8192, 8192)))},
        HostileRow{"nested_collections", Prop("Name", {0x0E, 0x01, 0x0E, 0x01, 0x0E, 0x01, 0x0E})},
        HostileRow{"unknown_tag", Prop("IntData00", {0xFF})}),
    [](const testing::TestParamInfo<HostileRow>& i) { return std::string(i.param.name); });

// Pictures drawn for higher screen scales ("name@2x") are decoded only when asked for: a
// broken one does not fail the read and is an empty picture; the same bytes under a name
// without the suffix fail it, the name coming before the picture or after it.
TEST(HostileInput, ABrokenScaledPictureIsEmptyWhenAskedForInsteadOfFailingTheRead) {
    const Bytes garbage = PictureBlock(Kind("TPNGObject", Bytes(100, 0xAB)));
    struct Row {
        const char* name;
        bool nameFirst;
        bool fails;
    };
    // With the name last, the reader meets the broken picture before it can know about a suffix,
    // so it cannot settle the outcome at the picture itself. "main@x" has no digit and counts as
    // an ordinary name.
    for (const Row& row :
         {Row{"main@2x", true, false}, Row{"main@3x", false, false}, Row{"main", true, true},
          Row{"main", false, true}, Row{"main@x", true, true}}) {
        SCOPED_TRACE(testing::Message() << row.name << (row.nameFirst ? " first" : " last"));
        ByteWriter w = CollectionStart();
        w.u8(0x01);
        if (row.nameFirst) w.text("Name", row.name);
        w.raw(garbage);
        if (!row.nameFirst) w.text("Name", row.name);
        w.u8(0x00);
        const Bytes file = CollectionEnd(w);
        TPictureCollection c;
        if (row.fails) {
            EXPECT_THROW(c.ReadStream(file.data(), file.size()), EReadError);
            continue;
        }
        ASSERT_NO_THROW(c.ReadStream(file.data(), file.size()));
        ASSERT_EQ(c.Count(), 1);
        EXPECT_TRUE(c.Items(0).Picture.Empty());
        EXPECT_EQ(c.Items(0).PictureWidth(), 0);
        TBitmap32 target(2, 2);
        c.Items(0).CopyToBitmap32(target);
        EXPECT_EQ(target.Width(), 2) << "left unchanged";
    }
}

TEST(HostileInput, ManyNestedItemStartsEndInAnError) {
    ByteWriter w = CollectionStart();
    // No item is ever closed and CollectionEnd is not called, so the input simply runs out after
    // 100000 starts.
    for (int i = 0; i < 100000; ++i) w.u8(0x01);
    TPictureCollection c;
    EXPECT_THROW(c.ReadStream(w.b.data(), w.b.size()), EReadError);
}

// Inputs once found by the fuzzer, kept so the faults stay fixed: each must read or
// fail with an error, and the pictures it gives must copy without harm.
TEST(HostileInput, FuzzerFindingsStayFixed) {
    const std::filesystem::path dir = std::filesystem::path(DISPLAY_TEST_DATA) / "regressions";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        TPictureCollection c;
        try {
            // Either outcome is accepted, but only EReadError is caught, so another exception type
            // fails the test. Items read before an error may remain in c, and the loop below
            // copies those as well.
            c.ReadStream(bytes.data(), bytes.size());
        } catch (const EReadError&) {}
        for (int i = 0; i < c.Count(); ++i) {
            TBitmap32 t;
            c.Items(i).CopyToBitmap32(t);
            // Runs one frame below the valid range and one past it: with 2 frames k takes -1, 0, 1
            // and 2. The limit of 64 bounds the work when a file yields a huge frame count.
            for (int k = -1; k <= c.Items(i).FrameCount() && k < 64; ++k)
                c.Items(i).CopyFrame(t, k);
        }
        TWaveList w;
        try {
            w.ReadStream(bytes.data(), bytes.size());
        } catch (const EReadError&) {}
    }
}

}  // namespace
