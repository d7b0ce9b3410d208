// Which of this computer's addresses the host page offers a friend, in which order.
#include <gtest/gtest.h>

#include "LocalAddresses.h"

namespace {

TInterfaceAddress Lan(const char* name, const char* address) {
    return {name, address, true, false, false, false};
}

}  // namespace

TEST(LocalAddresses, LanFirstByDefaultRouteThenPrivateAndNoBridgesVpnsOrLoopback) {
    const std::vector<TInterfaceAddress> all = {
        {"lo", "127.0.0.1", false, false, true, false},
        Lan("docker0", "172.17.0.1"),
        Lan("virbr0", "192.168.122.1"),
        {"tun0", "10.8.0.2", false, true, false, false},  // a VPN
        Lan("eth1", "203.0.113.5"),                       // public, no default route
        Lan("wlan0", "192.168.1.20"),
        Lan("eth0", "10.0.0.7"),  // holds the default route
        Lan("eth0", "169.254.3.4"),
        {"eth0", "fe80::1", true, false, false, false},
        {"eth0", "fd00::7", true, false, false, false},       // unique-local
        {"eth0", "2001:db8::7:1", true, false, false, true},  // temporary
        {"eth0", "2001:db8::7", true, false, false, false},   // stable
        {"docker0", "2001:db8:d::1", true, false, false, false},
    };
    const TPeerAddresses got = RankPeerAddresses(all, "eth0");
    EXPECT_EQ(got.Lan, (std::vector<std::string>{"10.0.0.7", "192.168.1.20", "203.0.113.5"}));
    EXPECT_EQ(got.IPv6, (std::vector<std::string>{"2001:db8::7", "2001:db8::7:1"}));
    // Without a default route: private before public, in the system's order.
    EXPECT_EQ(RankPeerAddresses(all, "").Lan,
              (std::vector<std::string>{"192.168.1.20", "10.0.0.7", "203.0.113.5"}));
}

TEST(LocalAddresses, ThePortIsWrittenOnlyWhenItIsNotTheStandardOne) {
    EXPECT_EQ(AddressWithPort("192.0.2.7", 32150, 32150), "192.0.2.7");
    EXPECT_EQ(AddressWithPort("192.0.2.7", 40000, 32150), "192.0.2.7:40000");
    EXPECT_EQ(AddressWithPort("2001:db8::7", 32150, 32150), "2001:db8::7");
    EXPECT_EQ(AddressWithPort("2001:db8::7", 40000, 32150), "[2001:db8::7]:40000");
}
