/*
 * Finds the addresses a peer could use and formats them for display. The machine's interfaces are
 * first flattened into plain records, then filtered and ranked by a function that asks the system
 * nothing, so it gives the same result for the same list. The one-line text is built from the
 * ranked IPv4 list alone.
 */
#include "LocalAddresses.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <algorithm>

namespace {

// Compares beginnings of names. The dash in "br-" matters: "br-12ab" is dropped, but an ordinary
// bridge named "br0" stays.
bool VirtualBridge(const std::string& name) {
    for (const char* prefix : {"docker", "br-", "virbr", "lxcbr", "vboxnet", "vmnet", "veth"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

bool PrivateIPv4(const QHostAddress& a) {
    return a.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16) ||
           a.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12) ||
           a.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8);
}

// The interface of the IPv4 default route, from the kernel's routing table.
std::string DefaultRouteInterface() {
    QFile f(QStringLiteral("/proc/net/route"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    f.readLine();  // the heading
    while (!f.atEnd()) {
        // simplified() reduces tabs and padding to single spaces, so that splitting gives one
        // entry per column.
        const QList<QByteArray> cols = f.readLine().simplified().split(' ');
        // Iface Destination Gateway Flags ... Mask: destination and mask 0 is the default.
        if (cols.size() > 7 && cols[1] == "00000000" && cols[7] == "00000000")
            return cols[0].toStdString();
    }
    return {};
}

}  // namespace

TPeerAddresses RankPeerAddresses(const std::vector<TInterfaceAddress>& all,
                                 const std::string& defaultRouteInterface) {
    // `order` is the position in the input list and settles ties between equal ranks.
    struct Ranked {
        int rank;
        std::size_t order;
        std::string address;
    };
    std::vector<Ranked> lan, v6;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TInterfaceAddress& e = all[i];
        const QHostAddress a(QString::fromStdString(e.Address));
        // Tested before the address family, so loopback and point-to-point links are dropped for
        // IPv4 and IPv6 alike.
        if (e.Loopback || a.isLoopback() || e.PointToPoint) continue;
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            if (!e.CanBroadcast || VirtualBridge(e.Interface) || a.isLinkLocal()) continue;
            // The default route outweighs a private range: 0 is default route and private, 1
            // default route and other, 2 private elsewhere, 3 the rest.
            const int rank =
                (e.Interface == defaultRouteInterface ? 0 : 2) + (PrivateIPv4(a) ? 0 : 1);
            lan.push_back({rank, i, a.toString().toStdString()});
        } else if (a.protocol() == QAbstractSocket::IPv6Protocol) {
            if (!a.isGlobal() || a.isUniqueLocalUnicast() || VirtualBridge(e.Interface)) continue;
            // A temporary address is kept, but its rank of 1 puts it after the stable ones. The
            // default route plays no part here.
            v6.push_back({e.Temporary ? 1 : 0, i, a.toString().toStdString()});
        }
    }
    auto byRank = [](const Ranked& x, const Ranked& y) {
        return x.rank != y.rank ? x.rank < y.rank : x.order < y.order;
    };
    std::stable_sort(lan.begin(), lan.end(), byRank);
    std::stable_sort(v6.begin(), v6.end(), byRank);
    TPeerAddresses out;
    for (const Ranked& r : lan) out.Lan.push_back(r.address);
    for (const Ranked& r : v6) out.IPv6.push_back(r.address);
    return out;
}

TPeerAddresses PeerAddresses() {
    std::vector<TInterfaceAddress> all;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        // An interface must be both up and running before its addresses are listed.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)) continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            all.push_back({i.name().toStdString(), e.ip().toString().toStdString(),
                           bool(flags & QNetworkInterface::CanBroadcast),
                           bool(flags & QNetworkInterface::IsPointToPoint),
                           bool(flags & QNetworkInterface::IsLoopBack), e.isTemporary()});
        }
    }
    return RankPeerAddresses(all, DefaultRouteInterface());
}

// A colon in the address marks IPv6, which needs brackets to keep the port apart: "2001:db8::7"
// with port 40000 gives "[2001:db8::7]:40000". On the standard port the address is returned bare.
std::string AddressWithPort(const std::string& address, uint16_t port, uint16_t standardPort) {
    if (port == standardPort) return address;
    const bool v6 = address.find(':') != std::string::npos;
    return (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

std::string LocalAddresses(uint16_t port, uint16_t standardPort, std::size_t max) {
    std::vector<std::string> lan = PeerAddresses().Lan;
    if (lan.empty()) lan.push_back("127.0.0.1");
    // Cut after ranking, so the most useful addresses are the ones that remain; a `max` of 0 gives
    // an empty text.
    if (lan.size() > max) lan.resize(max);
    std::string text;
    for (const std::string& a : lan) {
        if (!text.empty()) text += ", ";
        text += AddressWithPort(a, port, standardPort);
    }
    return text;
}
