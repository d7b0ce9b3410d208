#pragma once
// TNetPacket: the one record that two copies of the game exchange, on the game
// connection (TCP) and in the LAN search (UDP). 265 bytes, no padding, little-endian:
//
//   offset 0    1 byte    Kind   packet kind, unsigned
//   offset 1    256 bytes Text   length byte n (0..255), then n characters in the
//                                Windows-1250 code page
//   offset 257  4 bytes   Arg1   signed 32-bit
//   offset 261  4 bytes   Arg2   signed 32-bit
//
// Every byte a packet does not use (the characters after n, fields a kind leaves out)
// is 0 when it is written. A reader takes the text from its first n characters and
// does not look at the bytes after them.
//
// Kinds on the game connection:
//
//   0 hello        host -> joiner, right after the connection was accepted.
//                  Text: the name of the host's own side; Arg1: the colour the joiner
//                  plays (1 black, 2 white); Arg2: the start variant 0..3.
//   0 hello reply  joiner -> host, once its user confirmed the game.
//                  Text: the name of the joiner's own side; Arg1 = Arg2 = 0.
//   1 move         the copy whose own player moved. Arg1: column 0..7; Arg2: row 0..7.
//   2 chat         either copy. Text: the message.
//
// Kinds of the LAN search (UDP, never sent on the game connection):
//
//   3 lookup request  broadcast. Arg2: the sender's lookup id 0..999999.
//   4 lookup reply    to the requester. Text: the answering copy's announced name;
//                     Arg2: the request's Arg2, unchanged.
//
// Receivers use only the low 8 bits of Arg1 and Arg2 for columns, rows and the start
// variant; a hello and a hello reply differ only in Arg1 (non-zero for the hello).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ShortString.h"

constexpr std::size_t kNetPacketSize = 265;
constexpr std::size_t kNetTextOffset = 1;
constexpr std::size_t kNetArg1Offset = 257;
constexpr std::size_t kNetArg2Offset = 261;

// The standard ports: the game connection (unless the settings name another) and the
// LAN search.
constexpr uint16_t kSessionPort = 32150;
constexpr uint16_t kDiscoveryPort = 32151;

enum TNetPacketKind : uint8_t {
    nkHello = 0,  // hello and hello reply
    nkMove = 1,
    nkChat = 2,
    nkLookupRequest = 3,
    nkLookupReply = 4,
};

struct TNetPacket {
    uint8_t Kind = 0;
    TShortString<255> Text;  // Windows-1250
    int32_t Arg1 = 0;
    int32_t Arg2 = 0;
};

using TNetPacketBytes = std::array<uint8_t, kNetPacketSize>;

// The 265 bytes of a packet, unused bytes 0.
TNetPacketBytes EncodePacket(const TNetPacket& p);
// A packet from its 265 bytes (exactly kNetPacketSize bytes at `bytes`).
TNetPacket DecodePacket(const uint8_t* bytes);

// Texts from a peer are shown as plain text in single-line places (labels, the chat
// log, the status area): every control character (0x00..0x1F, 0x7F) becomes a space.
TCp1250Text PrintableText(const TCp1250Text& text);
