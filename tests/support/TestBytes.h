#pragma once
// Byte-level helpers that build collection files and PNG files for the tests.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct ByteWriter {
    Bytes b;
    ByteWriter& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    ByteWriter& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    ByteWriter& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    ByteWriter& raw(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter& raw(const Bytes& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter& list(std::initializer_list<uint8_t> v) {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    // A short text: length byte, then the bytes.
    ByteWriter& str(std::string_view s) { return u8(uint8_t(s.size())).raw(s); }
    // Property name followed by a 0x06 text value.
    ByteWriter& text(std::string_view prop, std::string_view value) {
        return str(prop).u8(0x06).str(value);
    }
    ByteWriter& int8(std::string_view prop, int8_t v) { return str(prop).u8(0x02).u8(uint8_t(v)); }
    ByteWriter& int32(std::string_view prop, int32_t v) {
        return str(prop).u8(0x04).u32(uint32_t(v));
    }
    ByteWriter& binary(std::string_view prop, const Bytes& data) {
        return str(prop).u8(0x0A).u32(uint32_t(data.size())).raw(data);
    }
    ByteWriter& picture(const Bytes& png, std::string_view kind = "TPNGObject") {
        Bytes block;
        block.push_back(uint8_t(kind.size()));
        block.insert(block.end(), kind.begin(), kind.end());
        block.insert(block.end(), png.begin(), png.end());
        return binary("Picture.Data", block);
    }
};

// Header with a one-letter resource name, "TPF0", class "T", empty object name, and
// the property List with its collection tag: items follow.
inline ByteWriter CollectionStart() {
    ByteWriter w;
    w.list({0xFF, 0x0A, 0x00, 'X', 0x00, 0x30, 0x10, 0, 0, 0, 0})
        .raw("TPF0")
        .str("T")
        .str("")
        .str("List")
        .u8(0x0E);
    return w;
}
// Ends the collection, the property list and the child list.
inline Bytes CollectionEnd(ByteWriter w) {
    w.list({0, 0, 0});
    return w.b;
}

// Writes a PNG with libpng's full interface, for colour types the library's own encoder
// does not produce. rows: height rows of packed samples as the PNG stores them.
inline Bytes WritePng(int width, int height, int bitDepth, int colorType,
                      const std::vector<Bytes>& rows, const std::vector<png_color>& palette = {},
                      const Bytes& trnsIndexed = {}, const png_color_16* trnsColor = nullptr) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trnsIndexed.empty() || trnsColor)
        png_set_tRNS(png, info,
                     trnsIndexed.empty() ? nullptr : const_cast<png_bytep>(trnsIndexed.data()),
                     int(trnsIndexed.size()), const_cast<png_color_16p>(trnsColor));
    png_write_info(png, info);
    for (const Bytes& r : rows) png_write_row(png, const_cast<png_bytep>(r.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
