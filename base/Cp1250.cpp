/*
 * Converts text both ways through one table for the upper 128 bytes; bytes below 0x80 pass
 * unchanged. Decoding indexes the table directly, while encoding assembles each UTF-8 sequence
 * into a code point and searches the table for it. Neither direction reports failure: what cannot
 * be mapped is replaced, so a caller that must notice a loss has to convert back and compare.
 */
#include "Cp1250.h"

#include <cstdint>

namespace {

// Code points of bytes 0x80..0xFF; 0xFFFD marks the five bytes without a character.
constexpr char16_t kHigh[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Three bytes are enough because the table holds 16-bit values. 0x0104 takes the middle branch and
// gives C4 84; 0x20AC takes the last and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char FromCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    // U+FFFD is excluded because it fills the unassigned slots: without the test it would match
    // the first of them and come out as byte 0x81 instead of '?'.
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == cp && cp != 0xFFFD) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size() + in.size() / 2);
    for (unsigned char c : in) {
        if (c < 0x80) out += static_cast<char>(c);
        else AppendUtf8(out, kHigh[c - 0x80]);
    }
    return out;
}

std::string Utf8ToCp1250(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra and must lie inside the text. With E2 82 at
        // the end, i = 0 and extra = 2 give 2 < 2, so the cut-off sequence is refused before
        // anything is read past the end.
        bool ok = i + static_cast<std::size_t>(extra) < in.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(in[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Only the lead byte is skipped, so a good character after it survives: C4 41 becomes
            // "?A".
            ++i;
            continue;
        }
        out += FromCodePoint(cp);
        i += extra + 1;
    }
    return out;
}

std::string Cp1250ToUtf8(const TCp1250Text& text) { return Cp1250ToUtf8(text.Bytes()); }

TCp1250Text Utf8ToCp1250Text(std::string_view utf8) {
    return TCp1250Text::FromBytes(Utf8ToCp1250(utf8));
}
