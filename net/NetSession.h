#pragma once
// The game connection on Qt's sockets, driven by the event loop: the listening socket of
// the host (SrvSocket), which takes exactly one connection and then closes, and the
// session socket (WSocket) that connects on the joiner or holds the accepted connection
// on the host.
//
// Every result is handed to INetTransportEvents from a posted call, not from inside a
// socket's signal, so a handler may close the session or open a page without the socket
// being in the middle of reporting. Packets are delivered one at a time in arrival order.
#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <string>

#include "NetTransport.h"
#include "PacketReader.h"

class QTcpServer;
class QTcpSocket;

// How a socket error of an open connection ended it: the peer's close or reset (its
// program closed the connection or ended) against a link that broke.
TLinkEnd LinkEndOf(QAbstractSocket::SocketError error);

class TNetSession : public QObject, public INetTransport {
    Q_OBJECT
public:
    explicit TNetSession(QObject* parent = nullptr);
    ~TNetSession() override;

    // A connect that gets no answer counts as timed out (10060) after this many
    // milliseconds: 10 000 unless a test sets another.
    void SetConnectTimeout(int ms) { connectTimer_.setInterval(ms); }

    void SetEvents(INetTransportEvents* events) override { events_ = events; }
    bool Listen(uint16_t port, std::string& error) override;
    void StopListening() override;
    void Resolve(const std::string& host) override;
    void Connect(const std::vector<std::string>& addresses, uint16_t port) override;
    void Send(const TNetPacket& p) override;
    void HoldPackets(bool hold) override;
    void Close() override;
    bool Connected() const override;
    // The bytes read and not handed over yet: a packet that is not whole, or packets held.
    std::size_t HeldBytes() const { return reader_.Pending(); }

private:
    void OnNewConnection();
    void AttachSocket(QTcpSocket* socket);
    void OnConnected();
    void OnSocketError();
    // The connection ended as `how` says; the first word of its end stands.
    void OnPeerGone(TLinkEnd how);
    void OnConnectTimeout();
    // The next address of the connect, or the failure of them all.
    void ConnectFailed(int error);
    void ConnectNext();
    void DropSocket();
    // Runs `call` from the event loop unless the session was closed meanwhile.
    template <typename F>
    void Post(F call);
    void ScheduleDrain();
    void Drain();

    INetTransportEvents* events_ = nullptr;
    QTcpServer* server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    bool connecting_ = false;
    QTimer connectTimer_;
    std::vector<std::string> connectAddresses_;  // those still to try, first next
    uint16_t connectPort_ = 0;
    int connectError_ = 0;  // the error reported when every address failed
    int lookupId_ = -1;
    TPacketReader reader_;
    bool hold_ = false;
    bool drainPosted_ = false;
    bool peerGone_ = false;
    TLinkEnd linkEnd_ = TLinkEnd::PeerClosed;  // how, once peerGone_
    bool goneReported_ = false;
    uint64_t generation_ = 0;  // a Close() makes every posted call of before void
};
