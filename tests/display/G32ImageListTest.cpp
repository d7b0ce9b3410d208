/*
 * Checks a collection of named pictures: the hashed lookup by name, the cutting of a picture strip
 * into frames, and the reading of the collection from a binary stream. Pictures are made by
 * encoding a generated strip as PNG and assigning it to an item, so the expected pixels follow
 * from their coordinates. Streams are put together with ByteWriter between CollectionStart and
 * CollectionEnd, or by changing a small valid file. Reading replaces the items present, fills each
 * new item property by property and reports bad input with EReadError. Tables of rows cover the
 * frame counts, the value tags and the damaged files.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <sstream>

#include "G32ImageList.h"
#include "Png.h"
#include "TempFolder.h"
#include "TestBytes.h"

namespace {

// A strip of w x h with pixel (x, y) = rgb(x, y, 7) and alpha 200 (or 255).
TBitmap32 Strip(int w, int h, uint8_t alpha = 200) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 7, alpha));
    return b;
}

// With alpha 255 the decoded picture is expected to report no alpha channel, while other values
// keep one.
Bytes StripPng(int w, int h, uint8_t alpha = 200) { return PngEncode(Strip(w, h, alpha)); }

// ---- the hashed collection --------------------------------------------------------------

TEST(NameHash, Examples) {
    // In this example and the last one the letters added are the first and the last but one. A
    // name of one letter, like "x", gets 16 for its length and nothing more.
    EXPECT_EQ(NameHash("abc"), 243);  // 3 x 16 + 'a' + 'b'
    EXPECT_EQ(NameHash("ABC"), 243);  // lower-cased first
    EXPECT_EQ(NameHash("x"), 16);
    EXPECT_EQ(NameHash(""), 0);
    // 144 + 103 + 99 = 346, which wraps to 90, since a hash is kept below 256.
    EXPECT_EQ(NameHash("game_back"), (9 * 16 + 'g' + 'c') % 256);
}

// The result is a position in the list, or -1 for a name that no item has. Where two items share a
// name, the one filed last hides the other.
TEST(PictureCollection, LookupIgnoresCaseAndFindsTheLaterOfTwoNames) {
    TPictureCollection c;
    c.Add().SetName("game_back");
    c.Add().SetName("other");
    c.Add().SetName("GAME_BACK");
    EXPECT_EQ(c.PictureIndex("Game_Back"), 2);
    EXPECT_EQ(c.PictureIndex("OTHER"), 1);
    EXPECT_EQ(c.PictureIndex("missing"), -1);
    EXPECT_EQ(c.PictureIndex(""), -1);
    // Names with Polish capitals match their small letters.
    c.Add().SetName("\xA3\xD3\xAF\x4B\x4F");  // "ŁÓŻKO"
    // The bytes are Windows-1250, where these capitals and small letters have codes of their own,
    // so lower-casing must reach beyond ASCII. It has to happen both when hashing and when
    // comparing, or the item would sit in another bucket or fail to match.
    EXPECT_EQ(c.PictureIndex("\xB3\xF3\xBF\x6B\x6F"), 3);
}

TEST(PictureCollection, RenamingRefilesAndTheLatestNamedWins) {
    TPictureCollection c;
    // This reference is still used after the second Add, so the collection must not move its items
    // in memory when it grows.
    TPictureCollectionItem& a = c.Add();
    TPictureCollectionItem& b = c.Add();
    b.SetName("disk");
    a.SetName("disk");  // named later, so found first although earlier in the list
    EXPECT_EQ(c.PictureIndex("disk"), 0);
    // Renaming has to take the item out of the chain of its old name. The other "disk" then
    // becomes visible again at position 1.
    a.SetName("shadow");
    EXPECT_EQ(c.PictureIndex("disk"), 1);
    EXPECT_EQ(c.PictureIndex("shadow"), 0);
    EXPECT_EQ(a.HashCode(), NameHash("shadow"));
}

// A deletion must both shift the later positions down and unlink the item from its bucket. The
// names share one bucket, so a badly mended chain would lose the items filed before the deleted
// one.
TEST(PictureCollection, RemovalKeepsPositionsAndChains) {
    TPictureCollection c;
    // "ab" and "ba" share a bucket: 32 + 'a' vs 32 + 'b' differ, so use names of one
    // hash: one-letter names all hash to 16.
    for (const char* n : {"a", "b", "c", "d"}) c.Add().SetName(n);
    // Takes an item from the middle of the chain: "a" must still be reached past the gap, and "c"
    // and "d" move to positions 1 and 2.
    c.Delete(1);
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.PictureIndex("a"), 0);
    EXPECT_EQ(c.PictureIndex("b"), -1);
    EXPECT_EQ(c.PictureIndex("c"), 1);
    EXPECT_EQ(c.PictureIndex("d"), 2);
    EXPECT_EQ(c.Items(2).Index(), 2);
    // Position 2 is now "d", the item filed last, so the bucket itself must be pointed at the next
    // item.
    c.Delete(2);  // the head of the bucket chain
    EXPECT_EQ(c.PictureIndex("d"), -1);
    EXPECT_EQ(c.PictureIndex("a"), 0);
    EXPECT_EQ(c.PictureIndex("c"), 1);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    // Clearing has to empty the buckets too, otherwise a lookup would still reach an item that is
    // gone.
    EXPECT_EQ(c.PictureIndex("a"), -1);
}

TEST(PictureCollection, FindPictureRaisesWithTheName) {
    TPictureCollection c;
    c.Add().SetName("main");
    // Compares addresses, since FindPicture returns the item itself and not a copy.
    EXPECT_EQ(&c.FindPicture("MAIN"), &c.Items(0));
    try {
        c.FindPicture("popup");
        // Reached only if nothing was thrown. The message must quote the name as the caller asked
        // for it.
        FAIL();
    } catch (const EPictureCollectionError& e) {
        EXPECT_STREQ(e.what(), "Image 'popup' not found");
    }
}

// ---- frames and copies --------------------------------------------------------------------

struct FrameRow {
    const char* name;
    // The pattern sizes are those of one frame. A width of 0 means that the item gets no picture
    // at all.
    int width, patternWidth, patternHeight, frames;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const FrameRow& row, std::ostream* os) { *os << row.name; }

class FrameCountTest : public testing::TestWithParam<FrameRow> {};

// A frame must fit completely: 129 / 43 gives 3, while 128 / 43 is rounded down to 2. A zero
// pattern size gives no frames instead of a division by zero.
TEST_P(FrameCountTest, Count) {
    const FrameRow& r = GetParam();
    TPictureCollection c;
    TPictureCollectionItem& item = c.Add();
    if (r.width > 0) item.Picture.Assign("TPNGObject", StripPng(r.width, 43));
    item.PatternWidth = r.patternWidth;
    item.PatternHeight = r.patternHeight;
    EXPECT_EQ(item.FrameCount(), r.frames);
    TBitmap32 target(2, 2);
    target.Clear(Color32(1, 2, 3));
    // Valid frames run from 0 to the count less one. An index outside them must leave both the
    // size and the pixels of the target alone, also when there are no frames and the index is 0.
    item.CopyFrame(target, r.frames);  // one past the last frame: untouched
    item.CopyFrame(target, -1);
    EXPECT_EQ(target.Width(), 2);
    EXPECT_EQ(target.Pixel(1, 1), Color32(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FrameCountTest,
    testing::Values(FrameRow{"strip_129_gives_3", 129, 43, 43, 3},
                    FrameRow{"strip_128_gives_2", 128, 43, 43, 2},
                    FrameRow{"pattern_width_0_gives_0", 129, 0, 43, 0},
                    FrameRow{"pattern_height_0_gives_0", 129, 43, 0, 0},
                    FrameRow{"pattern_taller_than_picture_gives_0", 129, 43, 44, 0},
                    FrameRow{"no_picture_gives_0", 0, 43, 43, 0}),
    [](const testing::TestParamInfo<FrameRow>& i) { return std::string(i.param.name); });

TEST(PictureItem, CopyFrameTakesTheFrameColumnsAndScalesToThePattern) {
    TPictureCollection c;
    TPictureCollectionItem& item = c.Add();
    item.Picture.Assign("TPNGObject", StripPng(129, 43));
    item.PatternWidth = 43;
    item.PatternHeight = 43;
    TBitmap32 t;
    // The target starts without a size, and CopyFrame gives it the size of the pattern. Frame 2
    // begins at column 2 * 43 = 86 and ends at column 128.
    item.CopyFrame(t, 2);
    ASSERT_EQ(t.Width(), 43);
    ASSERT_EQ(t.Height(), 43);
    EXPECT_EQ(t.Pixel(0, 0), Color32(86, 0, 7, 200));
    EXPECT_EQ(t.Pixel(42, 42), Color32(128, 42, 7, 200));
    // A pattern half the picture height: the full height is scaled into it.
    item.PatternHeight = 21;
    // The target now shrinks from 43 to 21 rows. Row 10 samples (10 + 0.5) * 43 / 21 = 21.5, which
    // is source row 21.
    item.CopyFrame(t, 0);
    ASSERT_EQ(t.Height(), 21);
    EXPECT_EQ(t.Pixel(5, 10), Color32(5, 21, 7, 200));  // centre of row 10 lies on row 21.5
}

TEST(PictureItem, CopiesGiveAlphaOrOpaquePixelsAndEmptyPicturesLeaveTheTarget) {
    TPictureCollection c;
    TPictureCollectionItem& item = c.Add();
    TBitmap32 t(1, 1);
    t.SetPixel(0, 0, Color32(5, 5, 5));
    // Without a picture there is nothing to copy, and the target must not be resized to 0 x 0.
    item.CopyToBitmap32(t);
    item.CopyToBitmap(t);
    EXPECT_EQ(t.Width(), 1);
    EXPECT_EQ(t.Pixel(0, 0), Color32(5, 5, 5));
    EXPECT_EQ(item.PictureWidth(), 0);

    item.Picture.Assign("TPNGObject", StripPng(3, 2, 90));
    item.CopyToBitmap32(t);
    ASSERT_EQ(t.Width(), 3);
    EXPECT_EQ(t.Pixel(2, 1), Color32(2, 1, 7, 90));
    // CopyToBitmap sets every alpha to 255, whereas CopyToBitmap32 above kept the 90 of the
    // picture.
    item.CopyToBitmap(t);
    EXPECT_EQ(t.Pixel(2, 1), Color32(2, 1, 7, 255));

    item.Picture.Assign("TPNGObject", StripPng(3, 2, 255));  // no alpha channel
    // Without an alpha channel the 32-bit copy has to fill in full opacity.
    item.CopyToBitmap32(t);
    EXPECT_FALSE(item.Picture.HasAlpha());
    EXPECT_EQ(t.Pixel(1, 1), Color32(1, 1, 7, 255));
}

// ---- reading files ------------------------------------------------------------------------

const Bytes kEmptyFile = {0xFF, 0x0A, 0x00, 0x58, 0x00, 0x30, 0x10, 0x00, 0x00,
                          0x00, 0x00, 0x54, 0x50, 0x46, 0x30, 0x01, 0x54, 0x00,
                          0x04, 0x4C, 0x69, 0x73, 0x74, 0x0E, 0x00, 0x00, 0x00};

TEST(ReadStream, TheEmptyCollectionFile) {
    ASSERT_EQ(kEmptyFile.size(), 27u);
    TPictureCollection c;
    c.Add().SetName("left over");
    // Reading starts by dropping the existing items. The lookup below shows that the hash buckets
    // are emptied along with the list.
    c.ReadStream(kEmptyFile.data(), kEmptyFile.size());
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.PictureIndex("left over"), -1);
}

TEST(ReadStream, TheOneItemFile) {
    Bytes file(kEmptyFile.begin(), kEmptyFile.begin() + 24);  // up to the collection tag
    for (uint8_t b : {0x01, 0x04, 0x4E, 0x61, 0x6D, 0x65, 0x06, 0x01, 0x61, 0x00})
        file.push_back(b);
    // Puts back the three closing bytes that the cut to 24 of the 27 bytes took off.
    for (uint8_t b : {0x00, 0x00, 0x00}) file.push_back(b);
    TPictureCollection c;
    c.ReadStream(file.data(), file.size());
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Items(0).Name(), "a");
    EXPECT_TRUE(c.Items(0).Picture.Empty());
    EXPECT_EQ(c.Items(0).FrameCount(), 0);
    EXPECT_EQ(c.PictureIndex("A"), 0);
}

// Sends each property through at least one of its value forms. Property names are matched without
// regard to case, and texts end up in Windows-1250 whatever form they were stored in. The count
// before the wide text is in characters, 2 for four bytes, but the count before the UTF-8 text is
// in bytes, 4 for two characters.
TEST(ReadStream, EveryItemPropertyWithCaseFreeNames) {
    ByteWriter w = CollectionStart();
    w.u8(0x01)
        .text("name", "game_disk_white_0")
        .int8("PATTERNWIDTH", 43)
        .str("PatternHeight")
        .u8(0x03)
        .u16(43)
        .text("StrData00", "Tytu\xB3")
        .str("StrData01")
        .u8(0x0C)
        .u32(3)
        .raw("abc")
        .str("StrData02")
        .u8(0x12)
        .u32(2)
        .u16(0x0141)
        .u16(0x20AC)  // "Ł€"
        .str("StrData03")
        .u8(0x14)
        .u32(4)
        .raw("\xC5\xBC\xC3\xB3")  // "żó" in UTF-8
        .int32("IntData00", -5)
        .int8("IntData01", -1)
        .str("IntData02")
        .u8(0x03)
        .u16(0x8000)
        .int32("IntData03", 0x00FF00FF)
        .str("BolData00")
        .u8(0x09)
        .str("BolData01")
        .u8(0x08)
        .str("BolData02")
        .u8(0x07)
        .str("True")
        .str("BolData03")
        .u8(0x07)
        .str("False")
        .picture(StripPng(86, 43))
        .u8(0x00);
    const Bytes file = CollectionEnd(w);
    TPictureCollection c;
    c.ReadStream(file.data(), file.size());
    ASSERT_EQ(c.Count(), 1);
    const TPictureCollectionItem& i = c.Items(0);
    EXPECT_EQ(i.Name(), "game_disk_white_0");
    EXPECT_EQ(i.PatternWidth, 43);
    EXPECT_EQ(i.PatternHeight, 43);
    EXPECT_EQ(i.StrData00, "Tytu\xB3");
    EXPECT_EQ(i.StrData01, "abc");
    // U+0141 becomes A3 and U+20AC becomes 80.
    EXPECT_EQ(i.StrData02, "\xA3\x80");
    EXPECT_EQ(i.StrData03, "\xBF\xF3");
    EXPECT_EQ(i.IntData00, -5);
    EXPECT_EQ(i.IntData01, -1);
    // 16-bit integers are signed, so 0x8000 must be extended to -32768 and not read as 32768.
    EXPECT_EQ(i.IntData02, -32768);
    EXPECT_EQ(i.IntData03, 0x00FF00FF);
    EXPECT_TRUE(i.BolData00);
    EXPECT_FALSE(i.BolData01);
    EXPECT_TRUE(i.BolData02);
    EXPECT_FALSE(i.BolData03);
    EXPECT_EQ(i.Picture.Kind(), TPictureKind::PNG);
    // 86 columns / 43 gives two frames, which shows that the pattern size and the picture from the
    // stream work together.
    EXPECT_EQ(i.FrameCount(), 2);
}

TEST(ReadStream, RootNameTagPrefixItemOrderLaterValuesAndLongTexts) {
    ByteWriter w;
    // The bytes 1, 2, 3, 4 stand where the small valid file has zeros, and the read must succeed
    // with either.
    w.list({0xFF, 0x0A, 0x00}).raw("GRAPHICS").u8(0).list({0x30, 0x10, 1, 2, 3, 4}).raw("TPF0");
    w.u8(0xF2).u8(0x02).u8(5);  // prefix with a child position
    w.str("TPictureCollectionComponent").str("Images_1");
    // The root object may have a name and a Tag. Both have to be read past to reach the list,
    // whose name is matched without regard to case.
    w.text("Name", "Images_1").int8("Tag", 3).str("LIST").u8(0x0E);
    w.u8(0x02).u8(0);  // item order, ignored
    // A property may occur more than once, and the later value replaces the earlier one. For Name
    // this means refiling the item each time.
    w.u8(0x01)
        .text("Name", "first")
        .text("Name", "second")
        .int8("IntData00", 1)
        .int8("IntData00", 2);
    // 300 characters need the long text form with its four-byte count, since a one-byte count ends
    // at 255.
    w.str("StrData00").u8(0x0C).u32(300).raw(std::string(300, 'x'));
    w.str("Name").u8(0x0C).u32(300).raw(std::string(300, 'n'));
    w.u8(0x00);
    // An item that ends at once still counts and keeps its default values.
    w.u8(0x01).u8(0x00);  // an item without properties
    const Bytes file = CollectionEnd(w);
    TPictureCollection c;
    c.ReadStream(file.data(), file.size());
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Items(0).Name(), std::string(300, 'n'));  // names are not cut
    EXPECT_EQ(c.Items(0).IntData00, 2);
    EXPECT_EQ(c.Items(0).StrData00, std::string(255, 'x'));  // data texts are
    EXPECT_EQ(c.Items(1).Name(), "");
}

TEST(ReadStream, UnknownPictureKindGivesAnEmptyPicture) {
    ByteWriter w = CollectionStart();
    // The block of the unknown kind must still be read past in full, or its bytes would be taken
    // for the next property and the read would fail.
    w.u8(0x01).text("Name", "cup_draw").picture({1, 2, 3}, "TJPEGImage").u8(0x00);
    const Bytes file = CollectionEnd(w);
    TPictureCollection c;
    c.ReadStream(file.data(), file.size());
    ASSERT_EQ(c.Count(), 1);
    EXPECT_TRUE(c.Items(0).Picture.Empty());
    EXPECT_EQ(c.Items(0).PictureWidth(), 0);
}

// Each property type takes only its own value tags.
struct TagRow {
    const char* name;
    const char* property;
    // The tag byte followed by its content, written straight after the property name.
    Bytes value;
    bool accepted;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const TagRow& row, std::ostream* os) { *os << row.name; }

class ValueTagTest : public testing::TestWithParam<TagRow> {};

TEST_P(ValueTagTest, AcceptedOrRejected) {
    const TagRow& r = GetParam();
    ByteWriter w = CollectionStart();
    w.u8(0x01).str(r.property).raw(r.value).u8(0x00);
    const Bytes file = CollectionEnd(w);
    TPictureCollection c;
    // An accepted value must also be consumed to its exact length, because the item end and the
    // closing bytes follow directly. A rejected one has to raise EReadError and no other
    // exception.
    if (r.accepted) EXPECT_NO_THROW(c.ReadStream(file.data(), file.size()));
    else EXPECT_THROW(c.ReadStream(file.data(), file.size()), EReadError);
}

// Each constant is a complete value, tag first, with numbers and counts in little-endian order.
// The short text has a one-byte count and the long forms have four bytes. Content has to match the
// tag in length, so that a rejection comes from the tag and not from a file that ends too early.
const Bytes kInt8 = {0x02, 5}, kInt16 = {0x03, 5, 0}, kInt32 = {0x04, 5, 0, 0, 0};
const Bytes kText = {0x06, 1, 'a'}, kLText = {0x0C, 1, 0, 0, 0, 'a'},
            kWText = {0x12, 1, 0, 0, 0, 'a', 0};
const Bytes kUtf8 = {0x14, 1, 0, 0, 0, 'a'}, kFalse = {0x08}, kTrue = {0x09},
            kIdentTrue = {0x07, 4, 'T', 'r', 'u', 'e'};
const Bytes kIdentOther = {0x07, 3, 'Y', 'e', 's'}, kBinary = {0x0A, 0, 0, 0, 0},
            kCollection = {0x0E, 0x00};
const Bytes kInt64 = {0x13, 1, 0, 0, 0, 0, 0, 0, 0}, kSet = {0x0B, 0},
            kDouble = {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The choice goes by the tag and not by the value: the 64-bit integer holds 1, which would fit,
// and is still rejected. Booleans take an identifier if it is True or False. An empty data block
// is a valid picture value. The last two rows use names near to real ones, as only "Picture.Data"
// and the indexes 00 to 03 exist.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueTagTest,
    testing::Values(TagRow{"integer_int8", "IntData00", kInt8, true},
                    TagRow{"integer_int16", "PatternWidth", kInt16, true},
                    TagRow{"integer_int32", "PatternHeight", kInt32, true},
                    TagRow{"integer_rejects_text", "IntData01", kText, false},
                    TagRow{"integer_rejects_int64", "IntData02", kInt64, false},
                    TagRow{"integer_rejects_true", "IntData03", kTrue, false},
                    TagRow{"integer_rejects_extended", "IntData00", kDouble, false},
                    TagRow{"text_short", "Name", kText, true},
                    TagRow{"text_long", "StrData00", kLText, true},
                    TagRow{"text_wide", "StrData01", kWText, true},
                    TagRow{"text_utf8", "StrData02", kUtf8, true},
                    TagRow{"text_rejects_identifier", "Name", kIdentTrue, false},
                    TagRow{"text_rejects_integer", "StrData03", kInt8, false},
                    TagRow{"text_rejects_data_block", "Name", kBinary, false},
                    TagRow{"boolean_false", "BolData00", kFalse, true},
                    TagRow{"boolean_true", "BolData01", kTrue, true},
                    TagRow{"boolean_identifier", "BolData02", kIdentTrue, true},
                    TagRow{"boolean_rejects_other_identifier", "BolData03", kIdentOther, false},
                    TagRow{"boolean_rejects_integer", "BolData00", kInt8, false},
                    TagRow{"boolean_rejects_set", "BolData00", kSet, false},
                    TagRow{"picture_data_block", "Picture.Data", kBinary, true},
                    TagRow{"picture_rejects_text", "picture.data", kLText, false},
                    TagRow{"item_rejects_collection", "Name", kCollection, false},
                    TagRow{"unknown_property", "Picture", kBinary, false},
                    TagRow{"unknown_data_index", "IntData04", kInt8, false}),
    [](const testing::TestParamInfo<TagRow>& i) { return std::string(i.param.name); });

// Files that fail before or around the root object.
struct FileRow {
    const char* name;
    Bytes file;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const FileRow& row, std::ostream* os) { *os << row.name; }

class BadFileTest : public testing::TestWithParam<FileRow> {};

TEST_P(BadFileTest, FailsWithAReadError) {
    TPictureCollection c;
    EXPECT_THROW(c.ReadStream(GetParam().file.data(), GetParam().file.size()), EReadError);
}

// Works on a copy of the valid file with a single byte changed, so the failure can be put down to
// that byte.
Bytes Patched(size_t offset, uint8_t value) {
    Bytes b = kEmptyFile;
    b[offset] = value;
    return b;
}

// Builds a file whose header and signature are valid, so that reading gets as far as the object
// name or the root properties under test.
Bytes WithRoot(std::string_view objectName, std::string_view rootProps) {
    ByteWriter w;
    w.list({0xFF, 0x0A, 0x00, 'X', 0x00, 0x30, 0x10, 0, 0, 0, 0})
        .raw("TPF0")
        .str("T")
        .str(objectName)
        .raw(rootProps);
    // Closes the property list and the root object.
    w.list({0, 0});
    return w.b;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadFileTest,
    testing::Values(FileRow{"empty_file", {}}, FileRow{"first_byte_not_FF", Patched(0, 0xFE)},
                    FileRow{"resource_type_not_10", Patched(1, 11)},
                    FileRow{"resource_type_high_byte", Patched(2, 1)},
                    FileRow{"signature_not_TPF0", Patched(14, '1')},
                    FileRow{"resource_name_without_end",
                            [] {
                                Bytes b = {0xFF, 0x0A, 0x00};
                                // No zero byte follows, so the search for the end of the name has
                                // to stop at the end of the data.
                                b.insert(b.end(), 200, 'N');
                                return b;
                            }()},
                    FileRow{"object_name_starting_with_digit", WithRoot("1abc", "")},
                    FileRow{"object_name_with_space", WithRoot("a b", "")},
                    FileRow{"unknown_root_property", WithRoot("",
                                                              "\x05"
                                                              "Items\x0E\x00")},
                    FileRow{"list_not_a_collection", WithRoot("",
                                                              "\x04"
                                                              "List\x02\x05")},
                    FileRow{"child_object_after_properties",
                            [] {
                                Bytes b = kEmptyFile;
                                // The last byte should be the zero that ends the root object. Any
                                // other value announces a child object, which is not accepted
                                // here.
                                b.back() = 0x01;
                                return b;
                            }()},
                    FileRow{"item_without_start_byte",
                            [] {
                                ByteWriter w = CollectionStart();
                                // A property name stands where the byte 0x01 has to open an item.
                                w.text("Name", "a").u8(0x00);
                                return CollectionEnd(w);
                            }()}),
    [](const testing::TestParamInfo<FileRow>& i) { return std::string(i.param.name); });

// An item joins the collection before its properties are read, and nothing is rolled back. The
// second item therefore stays, with the name it received before the unknown property raised the
// error.
TEST(ReadStream, AFailedReadKeepsTheItemsReadBefore) {
    ByteWriter w = CollectionStart();
    w.u8(0x01).text("Name", "good").u8(0x00);
    w.u8(0x01).text("Name", "bad").str("Bogus").u8(0x02).u8(1).u8(0x00);
    const Bytes file = CollectionEnd(w);
    TPictureCollection c;
    EXPECT_THROW(c.ReadStream(file.data(), file.size()), EReadError);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.PictureIndex("good"), 0);
    EXPECT_EQ(c.PictureIndex("bad"), 1);
}

TEST(LoadFile, ReadsAFileAndFailsOnAMissingOne) {
    const TempFolder folder;
    folder.Write("pictures_test.dat", kEmptyFile);
    const std::string path = folder.Path("pictures_test.dat");
    TG32ImageList list;
    list.Items.Add().SetName("x");
    EXPECT_NO_THROW(list.Items.LoadFile(path));
    EXPECT_EQ(list.Items.Count(), 0);
    // The path is the one that has just been read successfully, so the failure below is due to the
    // missing file alone.
    std::remove(path.c_str());
    EXPECT_THROW(list.Items.LoadFile(path), EReadError);

    std::istringstream stream(std::string(kEmptyFile.begin(), kEmptyFile.end()));
    // Adds an item first, so that the count of 0 proves that the stream overload also replaces
    // what was there.
    list.Items.Add();
    list.Items.ReadStream(stream);
    EXPECT_EQ(list.Items.Count(), 0);
}

}  // namespace
