// Asking the home router to forward the game port: which router addresses a friend can
// reach, and the forwarding made, used and taken back through a scripted UPnP gateway in a
// router namespace (tests/net/router_map.py runs the RouterPortMap cases there).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "PortMapper.h"

TEST(PortMapper, PublicAddressesAreThoseAFriendCanReach) {
    const struct {
        const char* address;
        bool reachable;
    } cases[] = {
        {"198.51.100.1", true},   {"203.0.113.9", true},      {"8.8.4.4", true},
        {"100.63.255.255", true}, {"100.64.0.1", false},      {"100.127.255.254", false},
        {"10.1.2.3", false},      {"172.15.0.1", true},       {"172.16.0.1", false},
        {"172.31.255.1", false},  {"172.32.0.1", true},       {"192.168.0.1", false},
        {"169.254.1.1", false},   {"127.0.0.1", false},       {"0.0.0.0", false},
        {"224.0.0.1", false},     {"255.255.255.255", false}, {"", false},
        {"2001:db8::1", false},   {"not an address", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPublicIPv4(c.address), c.reachable) << c.address;
}

namespace {

constexpr uint16_t kPort = 40123;
const char* const kRouterWan = "198.51.100.1";

bool InRouterNet(const char* kind) {
    const char* net = std::getenv("QUORVEL_ROUTER_NET");
    return net && std::string(net) == kind;
}
#define SKIP_UNLESS_ROUTER_NET(kind) \
    if (!InRouterNet(kind))          \
    GTEST_SKIP() << "needs the router namespaces: run through tests/net/router_map.py"

// Runs the event loop until `signal` of `mapper` or `ms` pass; true when it came.
template <class Signal>
bool WaitFor(TPortMapper& mapper, Signal signal, int ms) {
    QEventLoop loop;
    bool came = false;
    QObject::connect(&mapper, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return came;
}

// Connects from this (home) namespace to the router's public side; true when the
// forwarding carried the connection to `server`.
bool ReachesThroughRouter(QTcpServer& server) {
    QTcpSocket s;
    s.connectToHost(QString::fromLatin1(kRouterWan), kPort);
    if (!s.waitForConnected(3000)) return false;
    // The relay accepts first and then connects inside: the server sees it shortly after.
    return server.waitForNewConnection(3000);
}

}  // namespace

TEST(RouterPortMap, ForwardsThePortToThisComputerAndTakesItBack) {
    SKIP_UNLESS_ROUTER_NET("gateway");
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::Any, kPort));
    TPortMapper mapper;
    TPortMapping got;
    QObject::connect(&mapper, &TPortMapper::mapped, [&](const TPortMapping& m) { got = m; });
    QElapsedTimer clock;
    clock.start();
    mapper.Map(kPort);
    ASSERT_TRUE(WaitFor(mapper, &TPortMapper::mapped, 15000));
    std::printf("forwarded after %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(got.Method, TMapMethod::UPnP);
    EXPECT_EQ(got.ExternalAddress, kRouterWan);
    EXPECT_EQ(got.ExternalPort, kPort);
    EXPECT_EQ(mapper.Current().ExternalAddress, kRouterWan);
    EXPECT_TRUE(ReachesThroughRouter(server));

    mapper.Remove();
    ASSERT_TRUE(WaitFor(mapper, &TPortMapper::removed, 10000));
    EXPECT_EQ(mapper.Current().Method, TMapMethod::None);
    EXPECT_FALSE(ReachesThroughRouter(server));

    // Asked again (hosting anew), then the program ends: the destructor takes it back.
    mapper.Map(kPort);
    ASSERT_TRUE(WaitFor(mapper, &TPortMapper::mapped, 15000));
    EXPECT_TRUE(ReachesThroughRouter(server));
}

TEST(RouterPortMap, AtExitTheForwardingGoesWithinTheBoundedWait) {
    SKIP_UNLESS_ROUTER_NET("gateway");
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::Any, kPort));
    {
        TPortMapper mapper;
        mapper.Map(kPort);
        // Cancel while the router is still being asked: the answer is not shown, and the
        // forwarding it made goes again.
        mapper.Remove();
        bool shown = false;
        QObject::connect(&mapper, &TPortMapper::mapped, [&] { shown = true; });
        WaitFor(mapper, &TPortMapper::removed, 15000);
        EXPECT_FALSE(shown);
        EXPECT_FALSE(ReachesThroughRouter(server));
        mapper.Map(kPort);
        ASSERT_TRUE(WaitFor(mapper, &TPortMapper::mapped, 15000));
    }  // the program ends
    EXPECT_FALSE(ReachesThroughRouter(server));
}

TEST(RouterPortMap, NoRouterAnswersIsSaidPlainly) {
    SKIP_UNLESS_ROUTER_NET("none");
    TPortMapper mapper;
    std::string reason;
    QObject::connect(&mapper, &TPortMapper::failed, [&](uint16_t port, const std::string& r) {
        EXPECT_EQ(port, kPort);
        reason = r;
    });
    QElapsedTimer clock;
    clock.start();
    mapper.Map(kPort);
    ASSERT_TRUE(WaitFor(mapper, &TPortMapper::failed, 20000));
    std::printf("no router: said after %lld ms: %s\n", static_cast<long long>(clock.elapsed()),
                reason.c_str());
    EXPECT_NE(reason.find("UPnP"), std::string::npos);
    EXPECT_NE(reason.find("NAT-PMP"), std::string::npos);
    EXPECT_EQ(mapper.Current().Method, TMapMethod::None);
}
