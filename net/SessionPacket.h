#pragma once
// What a packet on the game connection says, read with the checks every packet from a
// peer gets (see NetPacket.h for the layout), and the packets this copy sends.
//
// A packet is Ignored when its kind is not one of the game connection's (3, 4 and
// anything from 5 on), a hello names a start variant outside 0..3, or a move names a
// column or row outside 0..7 (low 8 bits, as every receiver reads them). Texts come
// back printable (no control characters) and cut to their field: a player's name to
// 20 characters, a chat line to 255.
#include <cstdint>
#include <string>
#include <string_view>

#include "NetPacket.h"

enum class TSessionMessage { Ignored, Hello, HelloReply, Move, Chat };

struct TSessionPacket {
    TSessionMessage What = TSessionMessage::Ignored;
    TCp1250Text Text;          // hello / hello reply: the name; chat: the line
    bool JoinerBlack = false;  // hello: the joiner plays black (Arg1 = 1), else white
    uint8_t StartupType = 0;   // hello: 0..3
    int Col = -1, Row = -1;    // move: 0..7
};

constexpr std::size_t kNetNameMax = 20;       // a player's name in the game state
constexpr std::size_t kChatMessageMax = 254;  // what the message field takes

TSessionPacket ReadSessionPacket(const TNetPacket& p);

TNetPacket HelloPacket(bool joinerBlack, uint8_t startupType, const TCp1250Text& hostName);
TNetPacket HelloReplyPacket(const TCp1250Text& joinerName);
TNetPacket MovePacket(int col, int row);
TNetPacket ChatPacket(const TCp1250Text& message);
