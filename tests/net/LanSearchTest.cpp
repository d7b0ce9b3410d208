// The LAN search on networks made by tests/net/lan_search.py: the searching copy's
// request must reach a host on its LAN whatever its default route says, and a request
// that can be sent nowhere is reported. These run only when that script starts them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameCtrl.h"
#include "NetTestSupport.h"
#include "UDPServer.h"

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

// QUORVEL_LAN_SEARCH_HOST: the address where a host answers searches; NAME: its name.
TEST(LanSearch, FindsTheHost) {
    const std::string address = Env("QUORVEL_LAN_SEARCH_HOST");
    if (address.empty()) GTEST_SKIP() << "started by tests/net/lan_search.py";
    TGame game;
    TUDPServer search(game);
    std::string error;
    ASSERT_TRUE(search.Listen(true, &error)) << error;
    ASSERT_TRUE(search.Broadcast(&error)) << error;
    ASSERT_TRUE(WaitUntil([&] { return !search.Results().empty(); }, 3000));
    Settle(300);
    // Sent on the LAN as the limited and as the directed broadcast, heard twice, listed
    // once.
    ASSERT_EQ(search.Results().size(), 1u);
    EXPECT_EQ(search.GetAddress(0), address);
    EXPECT_EQ(search.GetName(0).Bytes(), Env("QUORVEL_LAN_SEARCH_NAME"));
}

// QUORVEL_LAN_SEARCH_NOWHERE=1: no interface and no route for a broadcast.
TEST(LanSearch, ARequestSentNowhereIsReported) {
    if (Env("QUORVEL_LAN_SEARCH_NOWHERE") != "1")
        GTEST_SKIP() << "started by tests/net/lan_search.py";
    TGame game;
    TUDPServer search(game);
    std::string error;
    EXPECT_FALSE(search.Broadcast(&error));
    EXPECT_FALSE(error.empty());
}
