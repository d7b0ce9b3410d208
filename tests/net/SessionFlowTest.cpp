// The host and join sequences of the game session against a scripted peer over the
// loopback interface of a private network namespace, and what a hostile peer can and
// can not do.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "FakeNetEvents.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "NetCtrl.h"
#include "NetSession.h"
#include "ScriptedPeer.h"
#include "SessionPacket.h"
#include "TurnCtrl.h"

namespace {

std::optional<TSquare> FirstLegal(const TGame& game, TSide side) {
    const std::vector<TSquare> legal = game.Position().LegalMoves(side);
    if (legal.empty()) return std::nullopt;
    return legal.front();
}

int Discs(const TGame& game) {
    int n = 0;
    for (TSide c : game.Position().FBoard) n += c != kNone;
    return n;
}

// Stands between the session and the game's control and counts the packets handed over.
// The session hands them over one at a time in their order, so a check that a packet
// changed nothing waits until it was handed over, never for a while.
class TPacketCount : public INetTransportEvents {
public:
    explicit TPacketCount(INetTransportEvents& control) : control_(control) {}
    void TransportAccepted() override { control_.TransportAccepted(); }
    void TransportResolved(const std::vector<std::string>& a) override {
        control_.TransportResolved(a);
    }
    void TransportConnectDone(int error) override { control_.TransportConnectDone(error); }
    void TransportPacket(const TNetPacket& p) override {
        ++Handed;
        control_.TransportPacket(p);
    }
    void TransportClosed(TLinkEnd how) override { control_.TransportClosed(how); }
    int Handed = 0;

private:
    INetTransportEvents& control_;
};

class SessionFlow : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_PRIVATE_NET();
        ClearLanguageTexts();
        SetLanguageText("NETERROR", "net error: %s");
        SetLanguageText("DNSLOOKUP", "looking up %s");
        SetLanguageText("DNSERROR", "no such host %s");
        SetLanguageText("DNSSUCCESS", "connecting to %s");
        SetLanguageText("CONNECTIONFAILD", "failed");
        port = FreePort();
        game.Settings().FCustomTcpPort = true;
        game.Settings().FTcpPort = port;
        game.FBlack.Name = Utf8ToCp1250Text("Black");
        game.FWhite.Name = Utf8ToCp1250Text("White");
        turn.SetNetLink(&control);
        session.SetConnectTimeout(10000);
        session.SetEvents(&packets);
    }
    // Until `n` more packets than `before` were handed to the control.
    ::testing::AssertionResult HandedOver(int before, int n) {
        return WaitUntil([&] { return packets.Handed >= before + n; }, kEventWaitMs,
                         "the packets handed over");
    }
    // Nothing was sent to the peer but what it has read: the next packet it reads is a
    // chat line sent now (the session sends in order).
    void NothingMoreSent(TScriptedPeer& peer) {
        control.SendChat(TCp1250Text("mark"));
        const auto next = peer.NextPacket();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->Kind, nkChat);
        EXPECT_EQ(next->Text.Bytes(), "mark");
    }
    // Until the session holds `bytes` read and not handed over yet.
    ::testing::AssertionResult Holding(std::size_t bytes) {
        return WaitUntil([&] { return session.HeldBytes() == bytes; }, kEventWaitMs,
                         "the bytes of a partial packet read");
    }
    void TearDown() override { ClearLanguageTexts(); }

    // Host side up to a running game: black local here, the peer plays white.
    void HostUntilPlaying(TScriptedPeer& peer) {
        TUiText warning;
        ASSERT_TRUE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning))
            << warning.LossyCp1250().Bytes();
        ASSERT_TRUE(peer.ConnectTo(port));
        ASSERT_TRUE(WaitUntil([&] { return events.accepted == 1; }));
        ASSERT_TRUE(peer.NextPacket());  // the hello
        peer.Send(PacketBytes(0, "Peer", 0, 0));
        ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::Starting; }));
        game.FBlack.Kind = kLocal;
        game.FWhite.Kind = kRemote;
        turn.StartHosted();
        control.GameStarted(true);
        ASSERT_EQ(control.State(), TNetState::Playing);
    }

    uint16_t port = 0;
    TGame game;
    TTurnControl turn{game, nullptr, nullptr, nullptr, nullptr, nullptr};
    TNetSession session;
    FakeNetEvents events;
    TNetControl control{game, turn, session, events, nullptr};
    TPacketCount packets{control};
};

}  // namespace

TEST_F(SessionFlow, HostSendsHelloTakesOneConnectionAndReadsTheReply) {
    game.Settings().FStartupType = 2;
    TUiText warning;
    ASSERT_TRUE(control.StartHosting(true, Utf8ToCp1250Text("Hosty"), false, warning));
    EXPECT_EQ(control.State(), TNetState::Listening);

    TScriptedPeer peer;
    ASSERT_TRUE(peer.ConnectTo(port));
    const auto hello = peer.NextPacket();
    ASSERT_TRUE(hello);
    // The joiner plays black; the start variant and the host's name.
    const TNetPacketBytes b = EncodePacket(*hello);
    EXPECT_EQ(Bytes(b.begin(), b.end()), PacketBytes(0, "Hosty", 1, 2));
    EXPECT_EQ(events.accepted, 1);
    EXPECT_EQ(control.State(), TNetState::HelloSent);

    // Listening stopped with the first connection: nobody else gets in.
    TScriptedPeer second;
    EXPECT_FALSE(second.ConnectTo(port));

    // Before the reply, a move is no move and a chat no chat.
    peer.Send(PacketBytes(1, "", 2, 3));
    peer.Send(PacketBytes(2, "early", 0, 0));
    // The reply, split over two writes: its first part read is no reply yet.
    const Bytes reply = PacketBytes(0, "Peer\x01name", 0, 0);
    peer.Send(Bytes(reply.begin(), reply.begin() + 100));
    ASSERT_TRUE(HandedOver(0, 2));
    ASSERT_TRUE(Holding(100));
    EXPECT_EQ(control.State(), TNetState::HelloSent);
    EXPECT_EQ(events.replies, 0);
    peer.Send(Bytes(reply.begin() + 100, reply.end()));
    ASSERT_TRUE(WaitUntil([&] { return events.replies == 1; }));
    EXPECT_EQ(control.State(), TNetState::Starting);
    // The announced side (black) takes the peer's name, printable.
    EXPECT_EQ(game.FBlack.Name.Bytes(), "Peer name");
    EXPECT_TRUE(events.chats.empty());
}

TEST_F(SessionFlow, PacketsWaitWhileTheGameStarts) {
    TUiText warning;
    ASSERT_TRUE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning));
    TScriptedPeer peer;
    ASSERT_TRUE(peer.ConnectTo(port));
    ASSERT_TRUE(peer.NextPacket());
    // The reply and, at once behind it, the joiner's chat line.
    Bytes both = PacketBytes(0, "Peer", 0, 0);
    const Bytes chat = PacketBytes(2, "hi", 0, 0);
    both.insert(both.end(), chat.begin(), chat.end());
    peer.Send(both);
    ASSERT_TRUE(WaitUntil([&] { return events.replies == 1; }));
    // The chat behind the reply is read, and held until the game has started.
    ASSERT_TRUE(WaitUntil([&] { return session.HeldBytes() == chat.size(); }, kEventWaitMs,
                          "the chat read and held"));
    EXPECT_EQ(packets.Handed, 1);
    EXPECT_TRUE(events.chats.empty());
    game.FBlack.Kind = kLocal;
    game.FWhite.Kind = kRemote;
    turn.StartHosted();
    control.GameStarted(true);
    ASSERT_TRUE(WaitUntil([&] { return events.chats.size() == 1; }));
    EXPECT_EQ(events.chats[0], "hi");
}

TEST_F(SessionFlow, MovesBothWaysOnlyInTurnAndOnlyLegal) {
    TScriptedPeer peer;
    HostUntilPlaying(peer);
    // The peer moves out of turn (black, local here, is to move): nothing changes.
    const auto whiteSquare = FirstLegal(game, kWhite);
    ASSERT_TRUE(whiteSquare);
    int handed = packets.Handed;
    peer.Send(PacketBytes(1, "", whiteSquare->Col, whiteSquare->Row));
    ASSERT_TRUE(HandedOver(handed, 1));
    EXPECT_EQ(Discs(game), 4);
    EXPECT_EQ(game.CurrentPlayer(), &game.FBlack);

    // A local click on a legal square goes to the peer as a move packet.
    const auto blackSquare = FirstLegal(game, kBlack);
    ASSERT_TRUE(blackSquare);
    turn.LocalMove(*blackSquare);
    const auto sent = peer.NextPacket();
    ASSERT_TRUE(sent);
    const TNetPacketBytes b = EncodePacket(*sent);
    EXPECT_EQ(Bytes(b.begin(), b.end()), PacketBytes(1, "", blackSquare->Col, blackSquare->Row));
    // A click on an illegal square sends nothing.
    turn.LocalMove(TSquare(0, 0));
    NothingMoreSent(peer);
    ASSERT_EQ(game.CurrentPlayer(), &game.FWhite);

    // Off the board, then an empty square that flips nothing, then occupied: ignored.
    const int before = Discs(game);
    handed = packets.Handed;
    peer.Send(PacketBytes(1, "", 9, 2));
    peer.Send(PacketBytes(1, "", 0, 0));
    peer.Send(PacketBytes(1, "", 3, 3));
    ASSERT_TRUE(HandedOver(handed, 3));
    EXPECT_EQ(Discs(game), before);
    EXPECT_EQ(game.CurrentPlayer(), &game.FWhite);
    // The legal one is played, once.
    const auto reply = FirstLegal(game, kWhite);
    ASSERT_TRUE(reply);
    peer.Send(PacketBytes(1, "", reply->Col, reply->Row));
    ASSERT_TRUE(WaitUntil([&] { return Discs(game) == before + 1; }));
    EXPECT_EQ(game.Position().FBoard[TSquare(reply->Col, reply->Row)], kWhite);
    EXPECT_EQ(game.CurrentPlayer(), &game.FBlack);
    // The peer's own move is not sent back.
    NothingMoreSent(peer);
}

// The square of the game's move `n`.
TSquare MoveNumbered(const TGame& game, int n) {
    for (const TSquare& sq : kAllSquares)
        if (game.Position().FMoveOrder[size_t(sq.RowMajor())] == n) return sq;
    return TSquare{};
}

// The first legal square, answered at once.
struct FirstSquareComputer : IComputerPlayer {
    explicit FirstSquareComputer(const TGame& g) : game(g) {}
    bool LoadModule() override { return true; }
    void UnloadModule() override {}
    void RequestMove(TSide side, TMoveAnswer done) override { done(FirstLegal(game, side)); }
    void CancelMove() override {}
    const TGame& game;
};

TEST_F(SessionFlow, TheComputersMovesGoToThePeerAsAPersonsDo) {
    FirstSquareComputer computer(game);
    game.SetComputer(&computer);
    TUiText warning;
    ASSERT_TRUE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning))
        << warning.LossyCp1250().Bytes();
    TScriptedPeer peer;
    ASSERT_TRUE(peer.ConnectTo(port));
    ASSERT_TRUE(peer.NextPacket());  // the hello
    peer.Send(PacketBytes(0, "Peer", 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::Starting; }));
    game.FBlack.Kind = kComputer;
    game.FWhite.Kind = kRemote;
    turn.StartHosted();  // the computer opens while the game is being started
    control.GameStarted(true);
    ASSERT_EQ(game.Position().FMoveCount, 1);
    auto sent = peer.NextPacket();
    ASSERT_TRUE(sent);
    TNetPacketBytes b = EncodePacket(*sent);
    const TSquare first = MoveNumbered(game, 1);
    EXPECT_EQ(Bytes(b.begin(), b.end()), PacketBytes(1, "", first.Col, first.Row));
    // The peer answers; the computer's next move follows the end of the animation.
    const auto reply = FirstLegal(game, kWhite);
    ASSERT_TRUE(reply);
    peer.Send(PacketBytes(1, "", reply->Col, reply->Row));
    ASSERT_TRUE(WaitUntil([&] { return game.Position().FMoveCount == 2; }));
    turn.AnimationEnded();
    ASSERT_EQ(game.Position().FMoveCount, 3);
    sent = peer.NextPacket();
    ASSERT_TRUE(sent);
    b = EncodePacket(*sent);
    const TSquare third = MoveNumbered(game, 3);
    EXPECT_EQ(Bytes(b.begin(), b.end()), PacketBytes(1, "", third.Col, third.Row));
    NothingMoreSent(peer);
    game.SetComputer(nullptr);
}

TEST_F(SessionFlow, ChatBothWaysAndAHelloDuringTheGameChangesNothing) {
    TScriptedPeer peer;
    HostUntilPlaying(peer);
    const std::string line(254, 'q');
    control.SendChat(TCp1250Text::FromBytes(line));
    const auto sent = peer.NextPacket();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Kind, nkChat);
    EXPECT_EQ(sent->Text.Bytes(), line);

    const int handed = packets.Handed;
    peer.Send(PacketBytes(2, "<i>\tplain</i>", 0, 0));
    peer.Send(PacketBytes(0, "Intruder", 1, 3));
    peer.Send(PacketBytes(0, "Renamed", 0, 0));
    ASSERT_TRUE(HandedOver(handed, 3));
    ASSERT_EQ(events.chats.size(), 1u);
    EXPECT_EQ(events.chats[0], "<i> plain</i>");
    EXPECT_EQ(game.Settings().FStartupType, 0);
    EXPECT_EQ(game.FWhite.Name.Bytes(), "Peer");
    EXPECT_EQ(game.FBlack.Kind, kLocal);
}

TEST_F(SessionFlow, PeerLeavingMidPacketEndsTheGameWithoutPlayingTheRest) {
    TScriptedPeer peer;
    HostUntilPlaying(peer);
    const Bytes move = PacketBytes(1, "", 2, 3);
    peer.Send(Bytes(move.begin(), move.begin() + 200));
    peer.Close();
    ASSERT_TRUE(WaitUntil([&] { return !events.lost.empty(); }));
    EXPECT_EQ(events.lost, (std::vector<TNetState>{TNetState::Playing}));
    EXPECT_EQ(events.ends, (std::vector<TLinkEnd>{TLinkEnd::PeerClosed})) << "the opponent left";
    EXPECT_EQ(control.State(), TNetState::Idle);
    EXPECT_EQ(Discs(game), 4);
}

// A close or a reset by the peer is its leaving; a time-out (the keep-alive unanswered) or
// a network error is a broken link.
TEST(LinkEnd, ThePeersCloseAgainstABrokenLink) {
    using E = QAbstractSocket::SocketError;
    const std::pair<E, TLinkEnd> cases[] = {
        {E::RemoteHostClosedError, TLinkEnd::PeerClosed},
        {E::SocketTimeoutError, TLinkEnd::Broken},
        {E::NetworkError, TLinkEnd::Broken},
        {E::UnknownSocketError, TLinkEnd::Broken},
    };
    for (const auto& [error, end] : cases) EXPECT_EQ(LinkEndOf(error), end) << int(error);
}

TEST_F(SessionFlow, LastPacketsBeforeTheCloseAreStillHandled) {
    TScriptedPeer peer;
    HostUntilPlaying(peer);
    peer.Send(PacketBytes(2, "bye", 0, 0));
    peer.Close();
    ASSERT_TRUE(WaitUntil([&] { return !events.lost.empty(); }));
    EXPECT_EQ(events.chats, std::vector<std::string>{"bye"});
}

TEST_F(SessionFlow, AMegabyteOfGarbageNeverPlaysOutOfTurn) {
    TScriptedPeer peer;
    HostUntilPlaying(peer);
    std::mt19937 rng(5);
    Bytes garbage(1 << 20);
    for (auto& v : garbage) v = uint8_t(rng());
    // Garbage that happens to be a legal move for the peer may be played; nothing else
    // may change the board, and the local player keeps the turn it has.
    const int handed = packets.Handed;
    peer.Send(garbage);
    // Every whole packet of it handed over, the rest held: the session reads on.
    const int whole = int(garbage.size() / kNetPacketSize);
    ASSERT_TRUE(HandedOver(handed, whole));
    ASSERT_TRUE(Holding(garbage.size() % kNetPacketSize));
    ASSERT_TRUE(peer.Connected() && session.Connected());
    EXPECT_EQ(Discs(game), 4);  // black (local) was to move throughout
    EXPECT_EQ(game.CurrentPlayer(), &game.FBlack);
    for (const std::string& c : events.chats) {
        EXPECT_LE(c.size(), 255u);
        EXPECT_EQ(c.find_first_of(std::string("\0\r\n", 3)), std::string::npos);
    }
    // The session still works: a local move goes out (after whatever bytes are left of
    // a last partial packet, the peer reads whole packets).
    const auto square = FirstLegal(game, kBlack);
    turn.LocalMove(*square);
    const auto sent = peer.NextPacket();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Kind, nkMove);
}

TEST_F(SessionFlow, PeerLeavingBeforeTheReplyLetsTheHostWaitAgain) {
    TUiText warning;
    ASSERT_TRUE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning));
    {
        TScriptedPeer peer;
        ASSERT_TRUE(peer.ConnectTo(port));
        ASSERT_TRUE(peer.NextPacket());
        peer.Abort();
    }
    ASSERT_TRUE(WaitUntil([&] { return events.left == 1; }));
    EXPECT_EQ(control.State(), TNetState::Listening);
    TScriptedPeer next;
    ASSERT_TRUE(next.ConnectTo(port));
    EXPECT_TRUE(next.NextPacket());
    EXPECT_TRUE(events.lost.empty());
}

TEST_F(SessionFlow, StopHostingSendsAnUnconfirmedPeerAwayAndFreesThePort) {
    TUiText warning;
    ASSERT_TRUE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning));
    TScriptedPeer peer;
    ASSERT_TRUE(peer.ConnectTo(port));
    ASSERT_TRUE(peer.NextPacket());
    control.StopHosting();
    EXPECT_EQ(control.State(), TNetState::Idle);
    EXPECT_TRUE(peer.WaitClosed());
    // A second attempt to host on the same port works.
    ASSERT_TRUE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning))
        << warning.LossyCp1250().Bytes();
    control.StopHosting();
}

TEST_F(SessionFlow, HostingOnATakenPortGivesTheNetErrorText) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, port));
    TUiText warning;
    EXPECT_FALSE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning));
    EXPECT_EQ(warning.LossyCp1250().Bytes().rfind("net error: ", 0), 0u)
        << warning.LossyCp1250().Bytes();
    EXPECT_GT(warning.Utf8().size(), std::string("net error: ").size());
    EXPECT_EQ(control.State(), TNetState::Idle);
}

// The system's message comes in UTF-8 (Qt's, translated when its catalogue is in use):
// the warning carries it as Windows-1250 like the rest of its text.
TEST(SessionWarnings, SystemMessageIsConvertedToTheTextsEncoding) {
    struct FailingTransport : INetTransport {
        void SetEvents(INetTransportEvents*) override {}
        bool Listen(uint16_t, std::string& error) override {
            error = "Adres jest ju\u017c w u\u017cyciu";
            return false;
        }
        void StopListening() override {}
        void Resolve(const std::string&) override {}
        void Connect(const std::vector<std::string>&, uint16_t) override {}
        void Send(const TNetPacket&) override {}
        void HoldPackets(bool) override {}
        void Close() override {}
        bool Connected() const override { return false; }
    } transport;
    ClearLanguageTexts();
    SetLanguageText("NETERROR", Utf8ToCp1250Text("B\u0142\u0105d sieci: %s"));
    TGame game;
    TTurnControl turn{game, nullptr, nullptr, nullptr, nullptr, nullptr};
    FakeNetEvents events;
    TNetControl control{game, turn, transport, events, nullptr};
    TUiText warning;
    EXPECT_FALSE(control.StartHosting(false, Utf8ToCp1250Text("Hosty"), false, warning));
    EXPECT_EQ(warning.Utf8(), "B\u0142\u0105d sieci: Adres jest ju\u017c w u\u017cyciu");
    ClearLanguageTexts();
}

// ---- joining -----------------------------------------------------------------------------

TEST_F(SessionFlow, JoinResolvesConnectsTakesTheHelloAndReplies) {
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    game.Settings().FStartupType = 0;
    control.Join(Utf8ToCp1250Text("127.0.0.1"));
    EXPECT_EQ(events.joinStates, std::vector<int>{1});
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::WaitingHello; }));
    EXPECT_EQ(events.joinStates, (std::vector<int>{1, 2}));
    EXPECT_EQ(events.statuses, std::vector<std::string>{"connecting to 127.0.0.1"});

    // A reply or a move is no hello; then the hello, in two pieces: the joiner plays
    // black, variant 3, a long name with a line break.
    host.Send(PacketBytes(0, "x", 0, 0));
    host.Send(PacketBytes(1, "", 2, 3));
    const Bytes hello = PacketBytes(0, "Host\nwith a very long name", 1, 3);
    host.Send(Bytes(hello.begin(), hello.begin() + 264));
    ASSERT_TRUE(HandedOver(0, 2));
    ASSERT_TRUE(Holding(264));
    EXPECT_EQ(events.hellos, 0);
    host.Send(Bytes(hello.begin() + 264, hello.end()));
    ASSERT_TRUE(WaitUntil([&] { return events.hellos == 1; }));
    EXPECT_EQ(control.State(), TNetState::Confirming);
    EXPECT_EQ(game.Settings().FStartupType, 3);
    EXPECT_EQ(game.FBlack.Kind, kLocal);
    EXPECT_EQ(game.FWhite.Kind, kRemote);
    EXPECT_EQ(game.FWhite.Name.Bytes(), "Host with a very lon");
    // A second hello changes nothing.
    int handed = packets.Handed;
    host.Send(PacketBytes(0, "Other", 2, 1));
    ASSERT_TRUE(HandedOver(handed, 1));
    EXPECT_EQ(events.hellos, 1);
    EXPECT_EQ(game.Settings().FStartupType, 3);

    control.ConfirmJoin(Utf8ToCp1250Text("Joiner"));
    const auto reply = host.NextPacket();
    ASSERT_TRUE(reply);
    const TNetPacketBytes b = EncodePacket(*reply);
    EXPECT_EQ(Bytes(b.begin(), b.end()), PacketBytes(0, "Joiner", 0, 0));
    turn.StartJoined(Utf8ToCp1250Text(""), Utf8ToCp1250Text("Joiner"));
    control.GameStarted(true);
    EXPECT_EQ(control.State(), TNetState::Playing);
    // Black (local, the joiner) moves first: the host's move now is out of turn.
    const auto white = FirstLegal(game, kWhite);
    handed = packets.Handed;
    host.Send(PacketBytes(1, "", white->Col, white->Row));
    ASSERT_TRUE(HandedOver(handed, 1));
    EXPECT_EQ(Discs(game), 4);
}

TEST_F(SessionFlow, HelloWithAnUnknownStartVariantIsIgnored) {
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    game.Settings().FStartupType = 1;
    control.Join(Utf8ToCp1250Text("127.0.0.1"));
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::WaitingHello; }));
    host.Send(PacketBytes(0, "Host", 2, 7));
    ASSERT_TRUE(HandedOver(0, 1));
    EXPECT_EQ(events.hellos, 0);
    EXPECT_EQ(game.Settings().FStartupType, 1);
}

TEST_F(SessionFlow, CancellingTheJoinClosesTheConnection) {
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    control.Join(Utf8ToCp1250Text("127.0.0.1"));
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::WaitingHello; }));
    control.CancelJoin();
    EXPECT_EQ(control.State(), TNetState::Idle);
    EXPECT_TRUE(host.WaitClosed());
    // Nothing reaches the control any more.
    const uint8_t variant = game.Settings().FStartupType;
    // Whatever was still under way for the closed connection has run by now.
    QCoreApplication::processEvents();
    EXPECT_EQ(packets.Handed, 0);
    EXPECT_EQ(events.hellos, 0);
    EXPECT_EQ(game.Settings().FStartupType, variant);
}

TEST_F(SessionFlow, HostLeavingBeforeTheHelloReturnsTheJoinPageToIdle) {
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    control.Join(Utf8ToCp1250Text("127.0.0.1"));
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::WaitingHello; }));
    host.Close();
    ASSERT_TRUE(WaitUntil([&] { return !events.lost.empty(); }));
    EXPECT_EQ(events.lost, std::vector<TNetState>{TNetState::WaitingHello});
    EXPECT_EQ(control.State(), TNetState::Idle);
}

struct TConnectFailure {
    const char* name;
    std::string host;
    bool usePort;  // connect to the test's (closed) port
    std::string status;
};

void PrintTo(const TConnectFailure& c, std::ostream* os) { *os << c.name; }

class ConnectFailures : public SessionFlow,
                        public ::testing::WithParamInterface<TConnectFailure> {};

TEST_P(ConnectFailures, EndOnTheIdleJoinPageWithTheirText) {
    const TConnectFailure& c = GetParam();
    control.Join(Utf8ToCp1250Text(c.host));
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::Idle; }));
    EXPECT_EQ(events.joinStates.back(), 0);
    EXPECT_EQ(events.statuses.back(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectFailures,
    ::testing::Values(
        // Nobody listens on the port of this computer.
        TConnectFailure{"Refused", "127.0.0.1", true, "failed. [No Quorvel server launched]"},
        // Only the loopback exists in the private namespace: no route to a test address.
        TConnectFailure{"NetworkUnreachable", "192.0.2.1", true,
                        "failed. [#10051 - Network is unreachable]"},
        // The same over IPv6 (the private namespace has only ::1).
        TConnectFailure{"RefusedIPv6", "::1", true, "failed. [No Quorvel server launched]"},
        TConnectFailure{"NetworkUnreachableIPv6", "2001:db8::1", true,
                        "failed. [#10051 - Network is unreachable]"},
        // A name that can't be a host name is not looked up anywhere.
        TConnectFailure{"BadName", "no..such..host", true, "no such host no..such..host"}),
    [](const ::testing::TestParamInfo<TConnectFailure>& i) { return std::string(i.param.name); });

TEST_F(SessionFlow, ConnectWithoutAnswerTimesOut) {
    // A listener whose queue is full drops further connection requests unanswered.
    QTcpServer full;
    full.setListenBacklogSize(1);
    ASSERT_TRUE(full.listen(QHostAddress::LocalHost, port));
    full.pauseAccepting();
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 4; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        fillers.push_back(std::move(s));
    }
    // The queue is full once it holds as many connections as it takes (one more than its
    // backlog size on Linux); the others wait unanswered.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::count_if(fillers.begin(), fillers.end(), [](const auto& f) {
                       return f->state() == QAbstractSocket::ConnectedState;
                   }) == 2;
        },
        kEventWaitMs, "the listener's queue to fill"));
    session.SetConnectTimeout(400);
    control.Join(Utf8ToCp1250Text("127.0.0.1"));
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::Idle; }));
    EXPECT_EQ(events.statuses.back(), "failed. [#10060 - Connection timed out]");
}

TEST_F(SessionFlow, JoinResolvesAHostName) {
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    control.Join(Utf8ToCp1250Text("localhost"));  // from the hosts file: no name server is asked
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::WaitingHello; }));
    EXPECT_EQ(events.statuses, std::vector<std::string>{"connecting to localhost"});
}

TEST_F(SessionFlow, JoinUsesThePortTheSearchFoundAndOtherwiseItsOwn) {
    // The host listens elsewhere than this copy's own setting.
    const uint16_t hostPort = FreePort();
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(hostPort));
    control.Join(Utf8ToCp1250Text("127.0.0.1"), hostPort);
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::WaitingHello; }));
    control.CancelJoin();
    // A search answer with port 0 (a copy that announces none): this copy's own port,
    // where nobody listens.
    control.Join(Utf8ToCp1250Text("127.0.0.1"), 0);
    ASSERT_TRUE(WaitUntil([&] { return control.State() == TNetState::Idle; }));
    EXPECT_EQ(events.statuses.back(), "failed. [No Quorvel server launched]");
}
