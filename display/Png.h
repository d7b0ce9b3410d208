#pragma once
// PNG decoding and encoding over libpng, safe against hostile files: every failure is an
// EPngError, pictures larger than MaxPngSide on a side or with more pixel data than the
// file could possibly hold are refused before anything big is allocated.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "Bitmap32.h"

class EPngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int MaxPngSide = 8192;

struct TPngInfo {
    int Width = 0;
    int Height = 0;
    int BitDepth = 0;
    int ColorType = 0;
    bool Interlaced = false;
};

// Reads the signature and the header chunk; throws EPngError when they are not valid.
TPngInfo PngReadInfo(const uint8_t* data, size_t size);
// Decodes any PNG (all colour types, palette and key-colour transparency, 16-bit, grey)
// into 8-bit straight RGBA; hasAlpha tells whether the file carries transparency.
void PngDecode(const uint8_t* data, size_t size, TBitmap32& out, bool* hasAlpha = nullptr);
// Encodes a bitmap as an 8-bit RGBA PNG (RGB when every pixel is opaque).
std::vector<uint8_t> PngEncode(const TBitmap32& bmp);
