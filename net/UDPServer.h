#pragma once
// The search for hosted games on the local network (UDP port 32151). One instance lives
// for the whole run. While it listens it answers every lookup request that reaches it
// with the announced name of this copy (TGame::FAnnouncedName), and it collects the
// replies to its own request.
//
// Datagrams use the TNetPacket layout (NetPacket.h): a request is kind 3 with the
// sender's lookup id in Arg2; a reply is kind 4 with the announced name in Text and the
// request's Arg2, sent to the requester's address. Both go to the discovery port, each
// from a socket made for that one datagram.
//
// Where the request goes: on every IPv4 interface that is up, running and can broadcast
// (loopback and point-to-point links such as VPNs are not), to 255.255.255.255 from a
// socket bound to that interface's address (the system then sends it out of that
// interface, whatever the default route says) and to the interface's own directed
// broadcast address (a.b.c.255 on a /24). Without such an interface it goes to
// 255.255.255.255 as the routing table says.
//
// Handling of what arrives (anyone on the network may send anything here):
//   - kind 3 carrying this copy's own lookup id is its own broadcast: ignored;
//   - kind 3 with another id: answered. The reply's Arg1 carries the game port this copy
//     listens on (SetAnnouncedPort): copies that know nothing of it send 0 there and
//     ignore it in what they receive, so both kinds of copy understand each other;
//   - kind 4 with this copy's id: appended to the results, name cut to 20 characters and
//     made printable, the sender's address noted. The request goes out several times, so
//     one host's answers to it may arrive more than once over one interface: an answer
//     identical to one already listed (same address, same name) is not listed again. A
//     host reached over two interfaces answers from two addresses and is listed twice;
//   - kind 4 with another id, and every other kind: ignored.
// Only the first 265 bytes of a datagram are read; a shorter one reads as if padded
// with zeros.
#include <QHostAddress>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "NetPacket.h"

class QUdpSocket;
class TGame;

struct TLookupEntry {
    TCp1250Text Name;     // up to 20 characters
    quint32 Address = 0;  // IPv4, as QHostAddress::toIPv4Address gives it
    uint16_t Port = 0;    // the game port the host announced; 0: none (its own setting)
};

class TUDPServer : public QObject {
    Q_OBJECT
public:
    // `port`: where this copy listens; `peerPort`: where requests and replies go. Both
    // are the discovery port in the program; tests separate them.
    explicit TUDPServer(const TGame& game, uint16_t port = kDiscoveryPort,
                        uint16_t peerPort = kDiscoveryPort, QObject* parent = nullptr);
    ~TUDPServer() override;

    // 0..999999, drawn once from a generator seeded with the clock.
    int32_t LookupId() const { return lookupId_; }
    void SetLookupId(int32_t id) { lookupId_ = id; }

    // On: (re)open the socket on the listening port of every local IPv4 address; false
    // with the system's message when the port is taken (one copy per computer). Off:
    // close it; always true.
    bool Listen(bool on, std::string* error = nullptr);
    bool Listening() const { return socket_ != nullptr; }
    uint16_t LocalPort() const;

    // Empties the results and sends the lookup request (see above). False when it could
    // be sent nowhere, with the system's message in `error`.
    bool Broadcast(std::string* error = nullptr);
    // Where Broadcast sends its request: 255.255.255.255 (on every interface) in the
    // program; a test may name one address instead.
    void SetBroadcastAddress(const QHostAddress& a) { broadcastAddress_ = a; }

    // The game port put into replies (Arg1): the port this copy hosts on, 0 for none.
    void SetAnnouncedPort(uint16_t port) { announcedPort_ = port; }

    // Name / dotted address / announced port of result `index`; empty or 0 beyond the
    // results.
    TCp1250Text GetName(int index) const;
    std::string GetAddress(int index) const;
    uint16_t GetPort(int index) const;
    const std::vector<TLookupEntry>& Results() const { return results_; }

    // Told the index of each result as it is appended.
    std::function<void(int)> OnResult;

private:
    void ReadDatagrams();
    void HandleDatagram(const TNetPacket& p, const QHostAddress& sender);
    // From `from` (any address when null); false with the system's message.
    bool SendDatagram(const TNetPacket& p, const QHostAddress& to,
                      const QHostAddress& from = QHostAddress(), std::string* error = nullptr);

    const TGame& game_;
    uint16_t port_;
    uint16_t peerPort_;
    int32_t lookupId_ = 0;
    uint16_t announcedPort_ = 0;
    QHostAddress broadcastAddress_{QHostAddress::Broadcast};
    QUdpSocket* socket_ = nullptr;
    bool readPosted_ = false;
    std::vector<TLookupEntry> results_;
};
