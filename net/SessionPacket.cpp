/*
 * Translates between raw network packets and session messages for hello, hello reply, move and
 * chat. Reading begins from an Ignored result and sets What only once the arguments pass their
 * checks, so callers must test What before using other fields. The builders fill in the Kind and
 * arguments that the reader expects.
 */
#include "SessionPacket.h"

TSessionPacket ReadSessionPacket(const TNetPacket& p) {
    TSessionPacket s;
    switch (p.Kind) {
        case nkHello: {
            s.Text = PrintableText(p.Text.Text().Left(kNetNameMax));
            // The whole of Arg1 is tested here, not its low byte: 256 is still a hello, with the
            // joiner playing white.
            if (p.Arg1 == 0) {
                s.What = TSessionMessage::HelloReply;
                break;
            }
            const int variant = p.Arg2 & 0xFF;
            if (variant > 3) break;  // a start position the rules don't have
            s.What = TSessionMessage::Hello;
            s.JoinerBlack = (p.Arg1 & 0xFF) == 1;
            s.StartupType = static_cast<uint8_t>(variant);
            break;
        }
        case nkMove: {
            const int col = p.Arg1 & 0xFF, row = p.Arg2 & 0xFF;
            // Masking leaves 0..255, so upper bounds suffice: -1 becomes 255 and is ignored, while
            // 0x103 passes as 3.
            if (col > 7 || row > 7) break;
            s.What = TSessionMessage::Move;
            s.Col = col;
            s.Row = row;
            break;
        }
        case nkChat:
            s.What = TSessionMessage::Chat;
            s.Text = PrintableText(p.Text.Text());
            break;
        default:
            break;  // the LAN search's kinds and unknown kinds
    }
    return s;
}

TNetPacket HelloPacket(bool joinerBlack, uint8_t startupType, const TCp1250Text& hostName) {
    TNetPacket p;
    p.Kind = nkHello;
    p.Text = hostName.Left(kNetNameMax);
    // White is sent as 2, since 0 would be read as a hello reply.
    p.Arg1 = joinerBlack ? 1 : 2;
    p.Arg2 = startupType;
    return p;
}

TNetPacket HelloReplyPacket(const TCp1250Text& joinerName) {
    TNetPacket p;
    p.Kind = nkHello;
    p.Text = joinerName.Left(kNetNameMax);
    return p;
}

TNetPacket MovePacket(int col, int row) {
    TNetPacket p;
    p.Kind = nkMove;
    p.Arg1 = col;
    p.Arg2 = row;
    return p;
}

TNetPacket ChatPacket(const TCp1250Text& message) {
    TNetPacket p;
    p.Kind = nkChat;
    p.Text = message;  // cut to 255 by the field
    return p;
}
