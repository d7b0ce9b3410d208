#include "UiText.h"

#include <cstdint>

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is malformed (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate or beyond U+10FFFF).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F, least = 0x80;
    else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F, least = 0x800;
    else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07, least = 0x10000;
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

TUiText TUiText::FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = SequenceLength(utf8, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
        } else {
            out.append(utf8.substr(i, n));
            i += n;
        }
    }
    return TUiText(Raw{}, std::move(out));
}

bool TUiText::FitsCp1250() const { return Cp1250ToUtf8(Utf8ToCp1250(utf8_)) == utf8_; }
