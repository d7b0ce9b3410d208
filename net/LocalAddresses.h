#pragma once
// The addresses at which a peer can reach this computer, as the host page shows them,
// most useful first:
//   - the IPv4 addresses of the interfaces on a local network: up, running, able to
//     broadcast; the interface that holds the default route first, then private
//     addresses (192.168/16, 172.16/12, 10/8) before others. Not loopback, not
//     point-to-point links (VPNs), not the bridges of containers and virtual machines
//     (docker*, br-*, virbr*, lxcbr*, vboxnet*, vmnet*), whose addresses no friend can use;
//   - the global IPv6 addresses (not link-local, not unique-local, not temporary), by
//     which a friend on the Internet can reach this computer directly when both have
//     IPv6 and no firewall stands between.
#include <cstdint>
#include <string>
#include <vector>

struct TInterfaceAddress {
    std::string Interface;  // its name, e.g. "eth0"
    std::string Address;    // dotted IPv4 or IPv6 text
    bool CanBroadcast = false;
    bool PointToPoint = false;
    bool Loopback = false;
    bool Temporary = false;  // an IPv6 privacy address
};

struct TPeerAddresses {
    std::vector<std::string> Lan;   // IPv4, most useful first
    std::vector<std::string> IPv6;  // global IPv6, stable ones first
};

// From a list of interfaces' addresses (the machine's, or a test's) and the name of the
// interface that holds the default route ("" when none does).
TPeerAddresses RankPeerAddresses(const std::vector<TInterfaceAddress>& all,
                                 const std::string& defaultRouteInterface);
// This computer's, now.
TPeerAddresses PeerAddresses();

// An address as a friend types it, with the port when it is not the standard one:
// "192.0.2.7", "192.0.2.7:40000", "[2001:db8::7]:40000".
std::string AddressWithPort(const std::string& address, uint16_t port, uint16_t standardPort);

// The LAN addresses (at most `max`) in one line, ", " between them; the loopback
// address when there is none.
std::string LocalAddresses(uint16_t port, uint16_t standardPort, std::size_t max = 2);
