// The LAN search: requests answered with the announced name, the own broadcast ignored,
// replies listed as they come, answers to others and other kinds ignored. The private
// namespace routes 255.255.255.255 to its loopback interface.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QUdpSocket>

#include "GameCtrl.h"
#include "NetTestSupport.h"
#include "UDPServer.h"

namespace {

class Discovery : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_PRIVATE_NET();
        ASSERT_TRUE(peer.bind(QHostAddress::AnyIPv4, 0));
        game.FAnnouncedName = Utf8ToCp1250Text("Announced");
    }
    // A server that listens on a port of its own and sends to the peer's port.
    std::unique_ptr<TUDPServer> MakeServer(int32_t id) {
        auto s = std::make_unique<TUDPServer>(game, 0, peer.localPort());
        s->SetLookupId(id);
        return s;
    }
    void SendTo(const TUDPServer& s, const Bytes& b,
                const QHostAddress& to = QHostAddress::LocalHost) {
        peer.writeDatagram(reinterpret_cast<const char*>(b.data()), qint64(b.size()), to,
                           s.LocalPort());
    }
    // What the listening server `s` sent the peer before it answered a request sent now.
    // It handles its datagrams in their order, so by the time that answer is in, so is
    // everything it sent for those before (and nothing more of theirs can come).
    std::vector<QNetworkDatagram> Received(const TUDPServer& s) {
        constexpr int32_t kProbe = 0x0BADCAFE;
        SendTo(s, PacketBytes(3, "", 0, kProbe));
        std::vector<QNetworkDatagram> out;
        bool answered = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                while (!answered && peer.hasPendingDatagrams()) {
                    QNetworkDatagram d = peer.receiveDatagram();
                    if (LookupId(d) == kProbe) answered = true;
                    else out.push_back(d);
                }
                return answered;
            },
            kEventWaitMs, "the answer to the probe"));
        return out;
    }
    // The lookup id of a datagram: its last four bytes, little-endian.
    static int32_t LookupId(const QNetworkDatagram& d) {
        const QByteArray a = d.data();
        if (a.size() < 4) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(a[a.size() - 4 + i])) << (8 * i);
        return int32_t(v);
    }

    TGame game;
    QUdpSocket peer;  // the other copies on the network
};

Bytes Datagram(const QNetworkDatagram& d) {
    const QByteArray a = d.data();
    return Bytes(a.begin(), a.end());
}

}  // namespace

TEST_F(Discovery, RequestIsAnsweredToItsSenderWithTheAnnouncedName) {
    auto server = MakeServer(111);
    ASSERT_TRUE(server->Listen(true));
    SendTo(*server, PacketBytes(3, "", 0, 424242));
    const auto got = Received(*server);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Datagram(got[0]), PacketBytes(4, "Announced", 0, 424242));
    EXPECT_TRUE(server->Results().empty());
    // While it hosts, the reply names its game port in Arg1.
    server->SetAnnouncedPort(40000);
    SendTo(*server, PacketBytes(3, "", 0, 7));
    const auto hosting = Received(*server);
    ASSERT_EQ(hosting.size(), 1u);
    EXPECT_EQ(Datagram(hosting[0]), PacketBytes(4, "Announced", 40000, 7));
}

TEST_F(Discovery, AnAnnouncedPortIsKeptAndNonsenseInArg1Ignored) {
    auto server = MakeServer(55);
    ASSERT_TRUE(server->Listen(true));
    SendTo(*server, PacketBytes(4, "Zero", 0, 55));  // a copy that announces nothing
    SendTo(*server, PacketBytes(4, "Port", 40000, 55));
    SendTo(*server, PacketBytes(4, "Negative", -5, 55));
    SendTo(*server, PacketBytes(4, "Huge", 70000, 55));
    ASSERT_TRUE(WaitUntil([&] { return server->Results().size() == 4; }));
    EXPECT_EQ(server->GetPort(0), 0);
    EXPECT_EQ(server->GetPort(1), 40000);
    EXPECT_EQ(server->GetPort(2), 0);
    EXPECT_EQ(server->GetPort(3), 0);
    EXPECT_EQ(server->GetPort(4), 0);
}

TEST_F(Discovery, OwnBroadcastIsIgnored) {
    // Listening and sending on one port: the request comes back to its sender.
    auto port = FreePort();
    TUDPServer server(game, port, port);
    server.SetLookupId(5);
    ASSERT_TRUE(server.Listen(true));
    server.Broadcast();
    // Two replies to its search from two other hosts, each listed in turn: by the second the
    // server has read its own request and anything it would have answered itself, which
    // would be listed before it.
    for (const char* probe : {"127.0.0.2", "127.0.0.3"}) {
        QUdpSocket other;
        ASSERT_TRUE(other.bind(QHostAddress(QString::fromLatin1(probe)), 0));
        const Bytes reply = PacketBytes(4, probe, 0, 5);
        other.writeDatagram(reinterpret_cast<const char*>(reply.data()), qint64(reply.size()),
                            QHostAddress::LocalHost, port);
        const std::size_t before = server.Results().size();
        ASSERT_TRUE(WaitUntil([&] { return server.Results().size() > before; }));
    }
    ASSERT_EQ(server.Results().size(), 2u);
    EXPECT_EQ(server.GetName(0).Bytes(), "127.0.0.2");
    EXPECT_EQ(server.GetName(1).Bytes(), "127.0.0.3");
}

TEST_F(Discovery, BroadcastSendsOneRequestWithTheLookupId) {
    auto server = MakeServer(777);
    ASSERT_TRUE(server->Listen(true));  // to answer the probe that ends the wait
    server->Broadcast();
    const auto got = Received(*server);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Datagram(got[0]), PacketBytes(3, "", 0, 777));
}

TEST_F(Discovery, RepliesAreListedOncePerAddressAndForeignOnesIgnored) {
    auto server = MakeServer(31337);
    ASSERT_TRUE(server->Listen(true));
    std::vector<int> told;
    server->OnResult = [&](int i) { told.push_back(i); };
    // The same host from a second address (another interface of it).
    QUdpSocket second;
    ASSERT_TRUE(second.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    const Bytes first = PacketBytes(4, "First", 0, 31337);
    SendTo(*server, first);
    SendTo(*server, first);  // the request reached it twice (limited and directed broadcast)
    second.writeDatagram(reinterpret_cast<const char*>(first.data()), qint64(first.size()),
                         QHostAddress::LocalHost, server->LocalPort());
    SendTo(*server, PacketBytes(4, "Other", 0, 31338));  // somebody else's search
    SendTo(*server, PacketBytes(4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r", 0, 31337));
    SendTo(*server, PacketBytes(5, "Odd", 0, 31337));
    SendTo(*server, PacketBytes(2, "Chat", 0, 31337));
    // Every datagram before the probe's is read once the probe is answered; the replies
    // and other kinds among them got no answer.
    EXPECT_TRUE(Received(*server).empty());
    ASSERT_EQ(server->Results().size(), 3u);
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(server->GetName(0).Bytes(), "First");
    EXPECT_EQ(server->GetAddress(0), "127.0.0.1");
    EXPECT_EQ(server->GetName(1).Bytes(), "First");
    EXPECT_EQ(server->GetAddress(1), "127.0.0.2");
    EXPECT_EQ(server->GetName(2).Bytes(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(server->GetName(3).Bytes(), "");
    EXPECT_EQ(server->GetAddress(-1), "");
    // The next search starts empty, and lists the same answer again.
    server->Broadcast();
    EXPECT_TRUE(server->Results().empty());
    SendTo(*server, first);
    ASSERT_TRUE(WaitUntil([&] { return server->Results().size() == 1; }));
}

TEST_F(Discovery, ShortLongAndStrayDatagramsAreHarmless) {
    auto server = MakeServer(9);
    ASSERT_TRUE(server->Listen(true));
    // A request cut short reads as padded with zeros: kind 3 with id 0 is answered.
    const Bytes request = PacketBytes(3, "", 0, 0);
    SendTo(*server, Bytes(request.begin(), request.begin() + 10));
    // An oversized reply for this copy: only its first 265 bytes count.
    Bytes big = PacketBytes(4, "Big", 0, 9);
    big.resize(4000, 0xAB);
    SendTo(*server, big);
    // Empty and one-byte datagrams.
    SendTo(*server, Bytes{});
    SendTo(*server, Bytes{3});
    const auto got = Received(*server);
    ASSERT_EQ(server->Results().size(), 1u);
    EXPECT_EQ(server->GetName(0).Bytes(), "Big");
    // Two requests (the short one and the single byte) got their answers, with id 0.
    ASSERT_EQ(got.size(), 2u);
    for (const auto& d : got) EXPECT_EQ(Datagram(d), PacketBytes(4, "Announced", 0, 0));
}

TEST_F(Discovery, ASecondListenerOnThePortIsRefusedWithAMessage) {
    auto port = FreePort();
    TUDPServer first(game, port, port), second(game, port, port);
    ASSERT_TRUE(first.Listen(true));
    std::string error;
    EXPECT_FALSE(second.Listen(true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(second.Listening());
    // Once the first stops, the port is free again.
    EXPECT_TRUE(first.Listen(false));
    EXPECT_TRUE(second.Listen(true, &error)) << error;
}

TEST_F(Discovery, LookupIdIsAtMostSixDigits) {
    for (int i = 0; i < 20; ++i) {
        TUDPServer s(game);
        EXPECT_GE(s.LookupId(), 0);
        EXPECT_LE(s.LookupId(), 999999);
    }
}
