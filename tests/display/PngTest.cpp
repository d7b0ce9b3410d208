/*
 * Checks the PNG decoder and encoder on small images built in memory. The good cases decode files
 * from WritePng and compare single pixels and the alpha flag, and a round trip covers the encoder.
 * The bad cases damage a valid file or its header, then require EPngError and an unchanged target
 * bitmap. Header changes go through FixCrc, so that the decoder meets the changed field and not
 * merely a wrong checksum.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <zlib.h>

#include "Png.h"
#include "TestBytes.h"

namespace {

// Errors pass through to the caller. A test that does not care about the alpha flag leaves the
// pointer null.
TBitmap32 Decode(const Bytes& png, bool* alpha = nullptr) {
    TBitmap32 b;
    PngDecode(png.data(), png.size(), b, alpha);
    return b;
}

TEST(PngDecode, GreyAndGreyWithAlpha) {
    // Starts as the opposite of the expected answer, so a decoder that never writes the flag fails
    // here.
    bool alpha = true;
    TBitmap32 b = Decode(WritePng(2, 1, 8, PNG_COLOR_TYPE_GRAY, {{0x40, 0xFF}}), &alpha);
    EXPECT_FALSE(alpha);
    EXPECT_EQ(b.Pixel(0, 0), Color32(0x40, 0x40, 0x40, 255));
    EXPECT_EQ(b.Pixel(1, 0), Color32(255, 255, 255, 255));

    b = Decode(WritePng(1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{0x80, 0x33}}), &alpha);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(b.Pixel(0, 0), Color32(0x80, 0x80, 0x80, 0x33));

    // At one bit per pixel the leftmost pixel is the highest bit, so 0b10100000 starts white,
    // black, white.
    b = Decode(WritePng(8, 1, 1, PNG_COLOR_TYPE_GRAY, {{0b10100000}}));
    EXPECT_EQ(b.Pixel(0, 0), Color32(255, 255, 255));
    EXPECT_EQ(b.Pixel(1, 0), Color32(0, 0, 0));
}

TEST(PngDecode, PaletteWithTransparencyGivesAlpha) {
    bool alpha = false;
    // The transparency table has two entries for three colours. PNG treats palette entries beyond
    // the table as opaque, hence 255 for the third pixel.
    const TBitmap32 b = Decode(WritePng(3, 1, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1, 2}},
                                        {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0x00, 0x80}),
                               &alpha);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(AlphaOf(b.Pixel(0, 0)), 0);
    EXPECT_EQ(b.Pixel(1, 0), Color32(0, 255, 0, 0x80));
    EXPECT_EQ(b.Pixel(2, 0), Color32(0, 0, 255, 255));
}

TEST(PngDecode, SixteenBitAndKeyColour) {
    // Samples are 16 bits with the high byte first, and the high byte is what remains: 0xABCD
    // gives 0xAB, 0x1234 gives 0x12.
    const TBitmap32 b =
        Decode(WritePng(1, 1, 16, PNG_COLOR_TYPE_RGB, {{0xAB, 0xCD, 0x12, 0x34, 0xFF, 0xFF}}));
    EXPECT_EQ(b.Pixel(0, 0), Color32(0xAB, 0x12, 0xFF));

    png_color_16 key{};
    key.red = 255;
    key.blue = 255;  // magenta is transparent
    bool alpha = false;
    const TBitmap32 k = Decode(
        WritePng(2, 1, 8, PNG_COLOR_TYPE_RGB, {{255, 0, 255, 1, 2, 3}}, {}, {}, &key), &alpha);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(AlphaOf(k.Pixel(0, 0)), 0);
    EXPECT_EQ(k.Pixel(1, 0), Color32(1, 2, 3, 255));
}

// Alpha is x * 17, running from 0 at x = 0 to 255 at x = 15. Multiplying colour by alpha and
// dividing again would lose low bits at small alphas, such as 17 at x = 1. The comparison starts
// at x = 1 because the first column is fully transparent and its colour is not held to anything.
TEST(PngEncode, RoundTripKeepsStraightAlphaExactly) {
    TBitmap32 src(16, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x)
            src.SetPixel(
                x, y,
                Color32(uint8_t(x * 16), uint8_t(y * 100), uint8_t(255 - x), uint8_t(x * 17)));
    const TBitmap32 back = Decode(PngEncode(src));
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 16; ++x) ASSERT_EQ(back.Pixel(x, y), src.Pixel(x, y)) << x << "," << y;
}

// Rewrites the CRC of the chunk at offset (length field first) after a change.
void FixCrc(Bytes& png, size_t offset) {
    // The checksum covers the chunk type and the data but not the length, hence the start at
    // offset + 4 and len + 4 bytes. It is stored right after the data: for the header chunk at 8
    // with 13 bytes that is position 29. The length field must already be right.
    const uint32_t len = uint32_t(png[offset]) << 24 | png[offset + 1] << 16 |
                         png[offset + 2] << 8 | png[offset + 3];
    const uint32_t crc = uint32_t(crc32(0, png.data() + offset + 4, uInt(len + 4)));
    for (int i = 0; i < 4; ++i) png[offset + 8 + len + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
}

Bytes WithSize(uint32_t w, uint32_t h) {
    Bytes png = WritePng(1, 1, 8, PNG_COLOR_TYPE_GRAY, {{7}});
    for (int i = 0; i < 4; ++i) {
        png[16 + size_t(i)] = uint8_t(w >> (24 - 8 * i));
        png[20 + size_t(i)] = uint8_t(h >> (24 - 8 * i));
    }
    // With a matching checksum the size itself has to be what the decoder refuses.
    FixCrc(png, 8);
    return png;
}

struct BadPng {
    const char* name;
    Bytes data;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const BadPng& row, std::ostream* os) { *os << row.name; }

class BadPngTest : public testing::TestWithParam<BadPng> {};

TEST_P(BadPngTest, FailsWithAnError) {
    TBitmap32 out(1, 1);
    // Marks the target, so the check after the throw shows that a failed decode leaves the
    // caller's bitmap as it was.
    out.SetPixel(0, 0, 42);
    EXPECT_THROW(PngDecode(GetParam().data.data(), GetParam().data.size(), out), EPngError);
    EXPECT_EQ(out.Pixel(0, 0), 42u);  // untouched
}

// Each row has 12 bytes, which is four RGB pixels. Several bad rows are cut or changed copies of
// this file.
const Bytes kGood = WritePng(4, 4, 8, PNG_COLOR_TYPE_RGB, std::vector<Bytes>(4, Bytes(12, 9)));

// The header chunk ends at byte 33, so 30 bytes stop inside its checksum. At the other end the
// closing chunk takes 12 bytes and the image data checksum 4, so dropping 20 also loses 4 bytes of
// compressed data.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadPngTest,
    testing::Values(BadPng{"empty", {}}, BadPng{"not_a_png", Bytes(64, 'x')},
                    BadPng{"signature_only", Bytes(kGood.begin(), kGood.begin() + 8)},
                    BadPng{"cut_in_the_image_data", Bytes(kGood.begin(), kGood.end() - 20)},
                    BadPng{"cut_in_the_header", Bytes(kGood.begin(), kGood.begin() + 30)},
                    BadPng{"image_data_crc_wrong",
                           [] {
                               Bytes b = kGood;
                               b[b.size() - 14] ^= 0xFF;  // last byte of the IDAT CRC
                               return b;
                           }()},
                    BadPng{"zero_width", WithSize(0, 1)},
                    BadPng{"wider_than_the_cap", WithSize(MaxPngSide + 1, 1)},
                    BadPng{"huge_claim_in_a_tiny_file", WithSize(8000, 8000)},
                    BadPng{"bad_colour_type",
                           [] {
                               Bytes b = WithSize(1, 1);
                               // Byte 25 is the colour type, after width, height and bit depth; 5
                               // is not a type that PNG defines. The checksum has to be computed
                               // again, because WithSize made it for the old value.
                               b[25] = 5;
                               FixCrc(b, 8);
                               return b;
                           }()}),
    [](const testing::TestParamInfo<BadPng>& i) { return std::string(i.param.name); });

}  // namespace
