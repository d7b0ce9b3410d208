/*
 * Checks that the sound list reads collections of WAVE files and refuses damaged ones. Wave builds
 * the sound file and Sound wraps it in a collection item, and the result goes through
 * TWaveList::ReadStream as one block of memory. Good input is checked through lookup, properties
 * and the parsed format. Bad input has to end in EReadError while the list is being read, not
 * later when a sound is used.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "TestBytes.h"
#include "WaveList.h"

namespace {

// A PCM WAVE file with n bytes of sound data.
Bytes Wave(uint32_t n = 4, bool withFmt = true, bool withData = true) {
    ByteWriter w;
    w.raw("RIFF").u32(0).raw("WAVE");
    // A reader that does not step over the pad byte would look for the next chunk one byte too
    // early and miss "fmt ".
    w.raw("LIST").u32(3).raw("abc").u8(0);  // an odd chunk with its pad byte
    if (withFmt) w.raw("fmt ").u32(16).u16(1).u16(1).u32(22050).u32(44100).u16(2).u16(16);
    if (withData) w.raw("data").u32(n).raw(Bytes(n, 0x11));
    // The size was written as 0 and is filled in once the chunks are known. It leaves out the
    // first 8 bytes: with 4 bytes of sound the file has 60 bytes and the field says 52, low byte
    // first.
    const uint32_t riff = uint32_t(w.b.size() - 8);
    for (int i = 0; i < 4; ++i) w.b[4 + size_t(i)] = uint8_t(riff >> (8 * i));
    return w.b;
}

// Takes the writer by value and returns the extended copy, so callers must assign the result back
// or the item is lost. Tag 0x09 alone is the value true; no data follows it.
ByteWriter Sound(ByteWriter w, std::string_view name, const Bytes& wave) {
    w.u8(0x01)
        .text("Name", name)
        .str("Looped")
        .u8(0x09)
        .int8("MaxPlayingCount", 2)
        .binary("Wave.WAVE", wave);
    return w.u8(0x00);
}

TEST(WaveList, ReadsSoundsAndFindsThemWithoutCase) {
    ByteWriter w = CollectionStart();
    w = Sound(w, "Click", Wave());
    w = Sound(w, "Down", Wave(10));
    // The third item is written out by hand with its wave property in lower case, so property
    // names have to match without case too. It leaves out Looped, which must then read as false.
    w.u8(0x01)
        .text("Name", "Clap")
        .str("wave.wave")
        .u8(0x0A)
        .u32(uint32_t(Wave().size()))
        .raw(Wave())
        .u8(0x00);
    const Bytes file = CollectionEnd(w);
    TWaveList list;
    list.ReadStream(file.data(), file.size());
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf("down"), 1);
    EXPECT_EQ(list.IndexOf("CLAP"), 2);
    // -1 stands for a name that is not in the list.
    EXPECT_EQ(list.IndexOf("Missing"), -1);
    EXPECT_TRUE(list.Items(0).Looped);
    EXPECT_EQ(list.Items(0).MaxPlayingCount, 2);
    EXPECT_FALSE(list.Items(2).Looped);
    EXPECT_EQ(list.Items(1).Wave, Wave(10));
    const TWaveFormat f = ParseWave(list.Items(1).Wave.data(), list.Items(1).Wave.size());
    EXPECT_EQ(f.SamplesPerSec, 22050u);
    EXPECT_EQ(f.BitsPerSample, 16);
    EXPECT_EQ(f.DataBytes, 10u);
}

struct BadWave {
    const char* name;
    Bytes wave;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const BadWave& row, std::ostream* os) { *os << row.name; }

class BadWaveTest : public testing::TestWithParam<BadWave> {};

TEST_P(BadWaveTest, IsRefused) {
    ByteWriter w = CollectionStart();
    w = Sound(w, "Click", GetParam().wave);
    const Bytes file = CollectionEnd(w);
    TWaveList list;
    EXPECT_THROW(list.ReadStream(file.data(), file.size()), EReadError);
}

// In format_cut_short the first 12 bytes are the RIFF header and the next 12 the LIST chunk. The
// format data then starts at 32, so a cut at 40 leaves 8 of its 16 bytes.
INSTANTIATE_TEST_SUITE_P(Rows, BadWaveTest,
                         testing::Values(BadWave{"empty", {}}, BadWave{"not_riff", Bytes(40, 'x')},
                                         BadWave{"without_format", Wave(4, false, true)},
                                         BadWave{"without_data", Wave(4, true, false)},
                                         BadWave{"format_cut_short",
                                                 [] {
                                                     Bytes b = Wave();
                                                     b.resize(40);
                                                     return b;
                                                 }()}),
                         [](const testing::TestParamInfo<BadWave>& i) {
                             return std::string(i.param.name);
                         });

// PatternWidth is a valid property in a picture collection. Here it has to raise an error and must
// not be skipped, which keeps a picture file from being read as a list of sounds.
TEST(WaveList, PictureFieldsAreNotSoundProperties) {
    ByteWriter w = CollectionStart();
    w.u8(0x01).text("Name", "Click").int8("PatternWidth", 1).u8(0x00);
    const Bytes file = CollectionEnd(w);
    TWaveList list;
    EXPECT_THROW(list.ReadStream(file.data(), file.size()), EReadError);
}

}  // namespace
