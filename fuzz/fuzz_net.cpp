// libFuzzer target: one input is what a peer sends on the game connection. Byte 0 picks
// this copy's part (even: host, odd: joiner), byte 1 the size of the reads the stream
// arrives in; the rest is the stream. It is reassembled into packets, each one read and
// handed to the session rules, which start a game when the handshake completes; the
// local player answers every peer move with its first legal square. The target stops
// with a message (a crash for the fuzzer) when a packet changes the board while the
// remote player is not to move, or leaves a text that is too long or not printable.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameCtrl.h"
#include "NetCtrl.h"
#include "PacketReader.h"
#include "SessionPacket.h"
#include "TurnCtrl.h"

namespace {

class TNoTransport : public INetTransport {
public:
    void SetEvents(INetTransportEvents*) override {}
    bool Listen(uint16_t, std::string&) override { return true; }
    void StopListening() override {}
    void Resolve(const std::string&) override {}
    void Connect(const std::vector<std::string>&, uint16_t) override {}
    void Send(const TNetPacket& p) override { sent.push_back(p); }
    void HoldPackets(bool h) override { held = h; }
    void Close() override {}
    bool Connected() const override { return true; }
    std::vector<TNetPacket> sent;
    bool held = false;
};

class TEvents : public INetEvents {
public:
    void NetWarning(const TUiText&) override {}
    void PeerAccepted() override {}
    void PeerLeft() override {}
    void HelloReplyReceived() override {}
    void SetJoinState(int) override {}
    void SetJoinStatus(const TUiText&) override {}
    void HelloReceived() override {}
    void ChatReceived(const TCp1250Text& m) override { Printable(m.Bytes(), 255, "chat line"); }
    void ConnectionLost(TNetState, TLinkEnd) override {}

    static void Printable(const std::string& s, size_t max, const char* what) {
        if (s.size() > max) Fail(what, "too long");
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7F) Fail(what, "control character");
    }
    [[noreturn]] static void Fail(const char* what, const char* why) {
        std::fprintf(stderr, "%s: %s\n", what, why);
        std::abort();
    }
};

bool SameBoard(const TGame& a, const TBoard& b) { return a.Position().FBoard == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool host = (data[0] & 1) == 0;
    const size_t readSize = size_t(data[1]) * 3 + 1;
    data += 2;
    size -= 2;

    TGame game;
    game.FBlack.Name = Utf8ToCp1250Text("Black");
    game.FWhite.Name = Utf8ToCp1250Text("White");
    TTurnControl turn(game, nullptr, nullptr, nullptr, nullptr, nullptr);
    TNoTransport transport;
    TEvents events;
    TNetControl control(game, turn, transport, events, nullptr);
    turn.SetNetLink(&control);

    if (host) {
        TUiText warning;
        control.StartHosting(false, Utf8ToCp1250Text("Host"), false, warning);
        control.TransportAccepted();
    } else {
        control.Join(Utf8ToCp1250Text("peer"));
        control.TransportResolved({"192.0.2.1"});
        control.TransportConnectDone(0);
    }

    TPacketReader reader;
    for (size_t at = 0; at < size; at += readSize) {
        reader.Append(data + at, std::min(readSize, size - at));
        while (auto p = reader.Next()) {
            (void)ReadSessionPacket(*p);
            const TBoard board = game.Position().FBoard;
            const TPlayer* mover = game.CurrentPlayer();
            const bool remoteToMove = mover && mover->Kind == kRemote;
            const bool playing = control.State() == TNetState::Playing;
            control.TransportPacket(*p);
            if (!SameBoard(game, board) && !(playing && remoteToMove))
                TEvents::Fail("move", "applied out of turn");
            if (game.Settings().FStartupType > 3)
                TEvents::Fail("hello", "start variant out of range");
            TEvents::Printable(game.FBlack.Name.Bytes(), 20, "black's name");
            TEvents::Printable(game.FWhite.Name.Bytes(), 20, "white's name");
            // The handshake done, the game starts as the window would start it.
            if (control.State() == TNetState::Starting) {
                if (host) {
                    game.FBlack.Kind = kLocal;
                    game.FWhite.Kind = kRemote;
                    turn.StartHosted();
                } else {
                    turn.StartJoined(Utf8ToCp1250Text("Me"), Utf8ToCp1250Text("Me"));
                }
                control.GameStarted(true);
            } else if (control.State() == TNetState::Confirming) {
                control.ConfirmJoin(Utf8ToCp1250Text("Me"));
            }
            // The local player answers at once.
            if (control.State() == TNetState::Playing && game.CurrentPlayer() &&
                game.CurrentPlayer()->Kind == kLocal) {
                const std::vector<TSquare> legal =
                    game.Position().LegalMoves(game.CurrentPlayer()->Side);
                if (!legal.empty()) turn.LocalMove(legal.front());
            }
        }
    }
    control.TransportClosed(TLinkEnd::PeerClosed);
    return 0;
}
