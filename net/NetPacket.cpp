/*
 * Converts packets to and from their fixed byte layout and blanks control characters in text.
 * Integers are built byte by byte, so the layout doesn't depend on the machine's byte order.
 */
#include "NetPacket.h"

#include <algorithm>

namespace {

// Lowest byte first: 260 becomes 4, 1, 0, 0. Working unsigned keeps the shifts well defined for
// negative values.
void PutInt32(uint8_t* at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetInt32(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

TNetPacketBytes EncodePacket(const TNetPacket& p) {
    // The braces zero the whole array, so bytes not written below stay 0.
    TNetPacketBytes b{};
    b[0] = p.Kind;
    const std::string& text = p.Text.Bytes();  // at most 255 bytes
    b[kNetTextOffset] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), b.begin() + kNetTextOffset + 1);
    PutInt32(&b[kNetArg1Offset], p.Arg1);
    PutInt32(&b[kNetArg2Offset], p.Arg2);
    return b;
}

TNetPacket DecodePacket(const uint8_t* bytes) {
    TNetPacket p;
    p.Kind = bytes[0];
    const std::size_t n = bytes[kNetTextOffset];  // 0..255: always inside the field
    p.Text = decltype(p.Text)::FromBytes(
        std::string_view(reinterpret_cast<const char*>(bytes + kNetTextOffset + 1), n));
    p.Arg1 = GetInt32(bytes + kNetArg1Offset);
    p.Arg2 = GetInt32(bytes + kNetArg2Offset);
    return p;
}

TCp1250Text PrintableText(const TCp1250Text& text) {
    std::string out = text.Bytes();
    for (char& c : out) {
        // As a signed char, a Windows-1250 letter above 0x7F would be negative, pass the "< 0x20"
        // test and be blanked.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return TCp1250Text::FromBytes(out);
}
