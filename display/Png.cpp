/*
 * Reads and writes PNG pictures through libpng's simplified interface, turning files in memory
 * into TBitmap32 pixels and back. Decoding first parses the header by hand, so the size limits
 * apply before libpng runs or a pixel buffer is allocated. Encoding picks a three- or four-channel
 * file from the pixels themselves. Failures detected here or reported by libpng leave as
 * EPngError.
 */
#include "Png.h"

#include <png.h>

#include <cstring>
#include <string>

namespace {

// Big-endian, as PNG stores its numbers: 00 00 01 58 gives 344. The casts keep a first byte of
// 0x80 or more from being shifted into the sign bit of an int.
uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The simplified libpng interface keeps its own error handling (no longjmp through our
// frames); this frees its state on every path.
struct TImageGuard {
    png_image* image;
    ~TImageGuard() { png_image_free(image); }
};

}  // namespace

TPngInfo PngReadInfo(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 33 bytes are the signature (8) plus the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. Every fixed offset read below therefore lies inside the data.
    if (size < 33 || std::memcmp(data, kSignature, 8) != 0) throw EPngError("not a PNG file");
    if (Be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        throw EPngError("PNG without a header");
    TPngInfo info;
    const uint32_t w = Be32(data + 16), h = Be32(data + 20);
    // Compared while still unsigned, so a huge value cannot slip through as a negative int.
    if (w == 0 || h == 0 || w > uint32_t(MaxPngSide) || h > uint32_t(MaxPngSide))
        throw EPngError("PNG size " + std::to_string(w) + "x" + std::to_string(h) +
                        " is not supported");
    info.Width = int(w);
    info.Height = int(h);
    info.BitDepth = data[24];
    info.ColorType = data[25];
    info.Interlaced = data[28] != 0;
    return info;
}

void PngDecode(const uint8_t* data, size_t size, TBitmap32& out, bool* hasAlpha) {
    const TPngInfo info = PngReadInfo(data, size);
    // The filtered image data cannot be more than deflate's best ratio (about 1032:1)
    // times the file, so a tiny file that claims a huge picture is refused before the
    // pixel buffer is allocated.
    int channels = 1;
    switch (info.ColorType) {
        case 0:
        case 3:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            throw EPngError("PNG colour type not valid");
    }
    // Rounds up to whole bytes: 10 grey pixels of 1 bit take (10 + 7) / 8 = 2. The extra byte per
    // row below is PNG's filter type.
    const uint64_t rowBytes = (uint64_t(info.Width) * channels * uint64_t(info.BitDepth) + 7) / 8;
    const uint64_t raw = uint64_t(info.Height) * (rowBytes + 1);
    // A 100-byte file may claim at most 114096 raw bytes.
    if (raw > uint64_t(size) * 1100 + 4096) throw EPngError("PNG data too short for its size");

    // Decode to straight 8-bit BGRA, which is TColor32 on a little-endian machine.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    TImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, data, size))
        throw EPngError(std::string("PNG: ") + image.message);
    // The buffer is sized from info but libpng fills it by its own width and height, so the two
    // must agree.
    if (image.width != uint32_t(info.Width) || image.height != uint32_t(info.Height))
        throw EPngError("PNG header not valid");
    // Must be read before the format is overwritten with BGRA, which always has the alpha flag.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // 16-bit files without colour-space chunks hold the same sRGB values as 8-bit ones.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_BGRA;
    TBitmap32 pixels(info.Width, info.Height);
    if (!png_image_finish_read(&image, nullptr, pixels.Bits(), int(info.Width * 4), nullptr))
        throw EPngError(std::string("PNG: ") + image.message);
    static_assert(sizeof(TColor32) == 4);
    // Reached only after a full decode, so a failure leaves out and hasAlpha untouched.
    out = std::move(pixels);
    if (hasAlpha) *hasAlpha = alpha;
}

std::vector<uint8_t> PngEncode(const TBitmap32& bmp) {
    if (bmp.Empty()) throw EPngError("cannot write an empty picture");
    bool opaque = true;
    const size_t n = size_t(bmp.Width()) * bmp.Height();
    // Stops at the first pixel that is not fully opaque.
    for (size_t i = 0; i < n && opaque; ++i) opaque = AlphaOf(bmp.Bits()[i]) == 255;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bmp.Width());
    image.height = png_uint_32(bmp.Height());
    TImageGuard guard{&image};
    std::vector<uint8_t> rgb;
    const void* buffer = bmp.Bits();
    int stride = bmp.Width() * 4;
    if (opaque) {
        image.format = PNG_FORMAT_BGR;
        rgb.resize(n * 3);
        for (size_t i = 0; i < n; ++i) {
            const TColor32 c = bmp.Bits()[i];
            rgb[3 * i] = BlueOf(c);
            rgb[3 * i + 1] = GreenOf(c);
            rgb[3 * i + 2] = RedOf(c);
        }
        buffer = rgb.data();
        stride = bmp.Width() * 3;
    } else {
        image.format = PNG_FORMAT_BGRA;
    }
    png_alloc_size_t len = 0;
    // With no buffer given, this call only measures the size needed.
    if (!png_image_write_get_memory_size(image, len, 0, buffer, stride, nullptr))
        throw EPngError(std::string("PNG: ") + image.message);
    std::vector<uint8_t> out(len);
    if (!png_image_write_to_memory(&image, out.data(), &len, 0, buffer, stride, nullptr))
        throw EPngError(std::string("PNG: ") + image.message);
    out.resize(len);
    return out;
}
