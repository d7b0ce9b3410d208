/*
 * Maps letter case by table lookup, one byte per letter, so changing case keeps a text's length. A
 * single rule, LowerOfCapital, fills both tables at compile time, which keeps upper and lower case
 * exact inverses for each letter pair. Comparisons fold both sides to lower case first.
 */
#include "TextCase.h"

#include <array>

namespace {

// Lower case of a Windows-1250 capital, or 0 when the byte is no capital letter.
constexpr uint8_t LowerOfCapital(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return uint8_t(c + 0x20);
    switch (c) {  // capitals outside the two regular blocks: Š Ś Ť Ž Ź Ł Ą Ş Ż Ľ
        case 0x8A:
        case 0x8C:
        case 0x8D:
        case 0x8E:
        case 0x8F:
            return uint8_t(c + 0x10);
        case 0xA3:
            return 0xB3;
        case 0xA5:
            return 0xB9;
        case 0xAA:
            return 0xBA;
        case 0xAF:
            return 0xBF;
        case 0xBC:
            return 0xBE;
        default:
            break;
    }
    // 0xD7 is left out because adding 0x20 would pair × with ÷ (0xF7).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return uint8_t(c + 0x20);  // À..Ţ without ×
    return 0;
}

struct CaseTables {
    std::array<uint8_t, 256> lower{}, upper{};
    constexpr CaseTables() {
        for (int c = 0; c < 256; ++c) lower[c] = upper[c] = uint8_t(c);
        // Needs its own loop: a small letter's byte is higher than its capital's, so in a merged
        // loop the identity step would later overwrite upper[l].
        for (int c = 0; c < 256; ++c)
            if (const uint8_t l = LowerOfCapital(uint8_t(c))) {
                lower[c] = l;
                upper[l] = uint8_t(c);
            }
    }
};

constexpr CaseTables kCase;

}  // namespace

uint8_t UpperCp1250(uint8_t c) { return kCase.upper[c]; }
uint8_t LowerCp1250(uint8_t c) { return kCase.lower[c]; }

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(kCase.upper[uint8_t(c)]);
    return out;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    // Through uint8_t, since a signed char above 0x7F would give a negative index.
    for (char& c : out) c = char(kCase.lower[uint8_t(c)]);
    return out;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (kCase.lower[uint8_t(a[i])] != kCase.lower[uint8_t(b[i])]) return false;
    return true;
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = kCase.lower[uint8_t(a[i])], y = kCase.lower[uint8_t(b[i])];
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Breaks ties so that only identical texts rank equal: "A.qsk" comes before "a.qsk", and a
    // sorted list has one fixed order.
    return a < b;
}
