// Joining on the small test LAN of tests/net/test-lan: a name server that never answers,
// names from a hosts file (one with only an IPv6 address, one internationalised), and
// addresses of both families. Two session controls, a host and a joiner, talk to each
// other over that LAN.
#include <gtest/gtest.h>

#include <QHostInfo>

#include "Cp1250.h"
#include "FakeNetEvents.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "NetCtrl.h"
#include "NetSession.h"
#include "NetTestSupport.h"
#include "TurnCtrl.h"

namespace {

// One copy's session: its game, turn control, connection and what its window was told.
struct TCopy {
    explicit TCopy(uint16_t port) {
        game.Settings().FCustomTcpPort = true;
        game.Settings().FTcpPort = port;
        game.FBlack.Name = Utf8ToCp1250Text("Black");
        game.FWhite.Name = Utf8ToCp1250Text("White");
        turn.SetNetLink(&control);
    }
    TGame game;
    TTurnControl turn{game, nullptr, nullptr, nullptr, nullptr, nullptr};
    TNetSession session;
    FakeNetEvents events;
    TNetControl control{game, turn, session, events, nullptr};
};

class TestLan : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_PRIVATE_NET();
        const char* lan = std::getenv("QUORVEL_TEST_LAN");
        if (!lan || std::strcmp(lan, "1") != 0)
            GTEST_SKIP() << "needs the test LAN: run through tests/net/test-lan";
        ClearLanguageTexts();
        SetLanguageText("DNSSUCCESS", "connecting to %s");
        SetLanguageText("DNSERROR", "no such host %s");
        SetLanguageText("CONNECTIONFAILD", "failed");
        port = FreePort();
        host.game.Settings().FTcpPort = joiner.game.Settings().FTcpPort = port;
    }
    void TearDown() override { ClearLanguageTexts(); }

    // The host listens; the joiner joins `hostText`; true once the hello reached it.
    bool Joins(const std::string& hostText) {
        TUiText warning;
        if (!host.control.StartHosting(false, Utf8ToCp1250Text("Host"), false, warning))
            return false;
        joiner.control.Join(Utf8ToCp1250Text(hostText));
        return static_cast<bool>(WaitUntil(
                   [&] {
                       return joiner.control.State() == TNetState::Confirming ||
                              joiner.control.State() == TNetState::Idle;
                   },
                   20000)) &&
               joiner.control.State() == TNetState::Confirming;
    }

    uint16_t port = 0;
    TCopy host{0}, joiner{0};
};

}  // namespace

TEST_F(TestLan, JoiningByAddressDoesNotWaitForTheNameServer) {
    // What the look-up of that address costs here: the name server's time-out.
    bool reverseDone = false;
    QHostInfo::lookupHost(QStringLiteral("192.0.2.1"), qApp,
                          [&](const QHostInfo&) { reverseDone = true; });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Joins("192.0.2.1")) << ::testing::PrintToString(joiner.events.statuses);
    // Connected, and the hello came, while a look-up of the same address still waits.
    EXPECT_FALSE(reverseDone);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(joiner.events.statuses.front(), "connecting to 192.0.2.1");
}

TEST_F(TestLan, NamesFromTheHostsFileOfEitherFamilyAndInternationalised) {
    struct Row {
        const char* typed;  // UTF-8, as the user typed it
    };
    const Row rows[] = {
        {"lan-host.test"},  // IPv4 only
        {"v6only.test"},    // IPv6 only
        {"żółw.test"},      // Windows-1250 in the field, IDNA for the resolver
        {"2001:db8::2"},    // IPv6 literal
        {"[2001:db8::1]"},  // in brackets
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        TCopy h(port), j(port);
        TUiText warning;
        ASSERT_TRUE(h.control.StartHosting(false, Utf8ToCp1250Text("Host"), false, warning))
            << warning.LossyCp1250().Bytes();
        j.control.Join(Utf8ToCp1250Text(r.typed));
        ASSERT_TRUE(WaitUntil(
            [&] {
                return j.control.State() == TNetState::Confirming ||
                       j.control.State() == TNetState::Idle;
            },
            20000));
        EXPECT_EQ(j.control.State(), TNetState::Confirming)
            << ::testing::PrintToString(j.events.statuses);
        EXPECT_EQ(j.game.FBlack.Name.Bytes(), "Host");  // the joiner plays white
    }
}

TEST_F(TestLan, APortWrittenAfterTheHostWins) {
    joiner.game.Settings().FTcpPort = FreePort();  // the joiner's own setting differs
    for (const std::string& typed :
         {"192.0.2.2:" + std::to_string(port), "[2001:db8::2]:" + std::to_string(port),
          "lan-host.test:" + std::to_string(port)}) {
        SCOPED_TRACE(typed);
        TCopy h(port), j(joiner.game.Settings().FTcpPort);
        TUiText warning;
        ASSERT_TRUE(h.control.StartHosting(false, Utf8ToCp1250Text("Host"), false, warning))
            << warning.LossyCp1250().Bytes();
        j.control.Join(Utf8ToCp1250Text(typed));
        ASSERT_TRUE(WaitUntil([&] { return j.control.State() == TNetState::Confirming; }, 20000))
            << ::testing::PrintToString(j.events.statuses);
    }
}
