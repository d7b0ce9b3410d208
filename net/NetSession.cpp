#include "NetSession.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

#include "ConnectErrors.h"
#include "KeepAlive.h"

namespace {

constexpr int kConnectTimeoutMs = 10000;
// Unread bytes the socket keeps before it stops reading (the peer then waits): packets
// held back while a game starts can't pile up without end.
constexpr qint64 kReadBufferSize = 64 * 1024;
// How long a closed connection may take to hand over what is still to be sent.
constexpr int kLingerMs = 5000;

}  // namespace

TNetSession::TNetSession(QObject* parent) : QObject(parent) {
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(kConnectTimeoutMs);
    connect(&connectTimer_, &QTimer::timeout, this, &TNetSession::OnConnectTimeout);
}

TNetSession::~TNetSession() {
    events_ = nullptr;
    Close();
}

template <typename F>
void TNetSession::Post(F call) {
    const uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation, call] {
            if (generation == generation_ && events_) call();
        },
        Qt::QueuedConnection);
}

bool TNetSession::Listen(uint16_t port, std::string& error) {
    StopListening();
    server_ = new QTcpServer(this);
    // Both families on one socket; IPv4 alone where the system has no IPv6.
    if (!server_->listen(QHostAddress::Any, port) &&
        (server_->serverError() == QAbstractSocket::AddressInUseError ||
         !server_->listen(QHostAddress::AnyIPv4, port))) {
        error = server_->errorString().toStdString();
        StopListening();
        return false;
    }
    connect(server_, &QTcpServer::newConnection, this, &TNetSession::OnNewConnection);
    return true;
}

void TNetSession::StopListening() {
    if (!server_) return;
    server_->disconnect(this);
    server_->close();
    server_->deleteLater();
    server_ = nullptr;
}

void TNetSession::OnNewConnection() {
    if (!server_) return;
    QTcpSocket* accepted = server_->nextPendingConnection();
    // Exactly one peer: the listening socket closes, and anyone else who got in before
    // it did is sent away.
    while (server_->hasPendingConnections()) {
        QTcpSocket* extra = server_->nextPendingConnection();
        extra->abort();
        extra->deleteLater();
    }
    StopListening();
    if (!accepted) return;
    if (socket_) {  // a connection exists already: never a second one
        accepted->abort();
        accepted->deleteLater();
        return;
    }
    accepted->setParent(this);
    ApplyKeepAlive(*accepted);
    AttachSocket(accepted);
    Post([this] { events_->TransportAccepted(); });
}

void TNetSession::AttachSocket(QTcpSocket* socket) {
    socket_ = socket;
    reader_.Clear();
    peerGone_ = goneReported_ = false;
    socket->setReadBufferSize(kReadBufferSize);
    connect(socket, &QTcpSocket::readyRead, this, &TNetSession::ScheduleDrain);
    connect(socket, &QTcpSocket::disconnected, this, [this] { OnPeerGone(TLinkEnd::PeerClosed); });
    connect(socket, &QTcpSocket::errorOccurred, this, &TNetSession::OnSocketError);
    connect(socket, &QTcpSocket::connected, this, &TNetSession::OnConnected);
}

void TNetSession::Resolve(const std::string& host) {
    if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
    const QString text = QString::fromStdString(host);
    // A literal address is used as it is: QHostInfo would look its name up first, which
    // waits for the name server's time-out on a network without one.
    const QHostAddress literal(text);
    if (!literal.isNull()) {
        const std::vector<std::string> addresses{literal.toString().toStdString()};
        Post([this, addresses] { events_->TransportResolved(addresses); });
        return;
    }
    if (text.isEmpty()) {
        Post([this] { events_->TransportResolved({}); });
        return;
    }
    lookupId_ = QHostInfo::lookupHost(text, this, [this](const QHostInfo& info) {
        if (info.lookupId() != lookupId_) return;  // an older, abandoned lookup
        lookupId_ = -1;
        std::vector<std::string> addresses;
        if (info.error() == QHostInfo::NoError) {
            // In the resolver's order (RFC 6724: IPv6 first where it is usable).
            for (const QHostAddress& a : info.addresses()) {
                const std::string s = a.toString().toStdString();
                if (std::find(addresses.begin(), addresses.end(), s) == addresses.end())
                    addresses.push_back(s);
            }
        }
        Post([this, addresses] { events_->TransportResolved(addresses); });
    });
}

void TNetSession::Connect(const std::vector<std::string>& addresses, uint16_t port) {
    DropSocket();
    connectAddresses_ = addresses;
    connectPort_ = port;
    connectError_ = 0;
    connecting_ = true;
    ConnectNext();
}

void TNetSession::ConnectNext() {
    DropSocket();
    if (connectAddresses_.empty()) {
        connecting_ = false;
        connectTimer_.stop();
        const int number = connectError_ ? connectError_ : kErrHostNotFound;
        Post([this, number] { events_->TransportConnectDone(number); });
        return;
    }
    const QHostAddress address(QString::fromStdString(connectAddresses_.front()));
    connectAddresses_.erase(connectAddresses_.begin());
    auto* socket = new QTcpSocket(this);
    AttachSocket(socket);
    connectTimer_.start();
    socket->connectToHost(address, connectPort_);
}

void TNetSession::ConnectFailed(int error) {
    // Of several failures the refusal says most (a host that runs no game), then the
    // first one (the address the resolver liked best).
    if (connectError_ == 0 || error == kErrRefused) connectError_ = error;
    // Not from inside the socket's own signal: the socket is deleted on the way.
    const uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == generation_ && connecting_) ConnectNext();
        },
        Qt::QueuedConnection);
}

void TNetSession::OnConnected() {
    if (!connecting_) return;
    connecting_ = false;
    connectAddresses_.clear();
    connectTimer_.stop();
    ApplyKeepAlive(*socket_);
    Post([this] { events_->TransportConnectDone(0); });
}

void TNetSession::OnSocketError() {
    if (!socket_) return;
    if (connecting_) {
        connectTimer_.stop();
        const int number = ConnectErrorNumber(socket_->error(), socket_->errorString());
        DropSocket();
        ConnectFailed(number);
        return;
    }
    OnPeerGone(LinkEndOf(socket_->error()));
}

TLinkEnd LinkEndOf(QAbstractSocket::SocketError error) {
    // Qt reports an orderly close and a reset alike; a keep-alive that went unanswered
    // comes as a time-out or a network error.
    return error == QAbstractSocket::RemoteHostClosedError ? TLinkEnd::PeerClosed
                                                           : TLinkEnd::Broken;
}

void TNetSession::OnPeerGone(TLinkEnd how) {
    if (connecting_ || !socket_) return;
    if (!peerGone_) linkEnd_ = how;
    peerGone_ = true;
    ScheduleDrain();
}

void TNetSession::OnConnectTimeout() {
    if (!connecting_) return;
    DropSocket();
    ConnectFailed(kErrTimedOut);
}

void TNetSession::DropSocket() {
    // A connect that failed or was given up: nothing is left to send.
    if (!socket_) return;
    QTcpSocket* s = socket_;
    socket_ = nullptr;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    reader_.Clear();
}

void TNetSession::Send(const TNetPacket& p) {
    if (!Connected()) return;  // a failed send is not noticed
    const TNetPacketBytes bytes = EncodePacket(p);
    socket_->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

void TNetSession::HoldPackets(bool hold) {
    hold_ = hold;
    if (!hold) ScheduleDrain();
}

void TNetSession::ScheduleDrain() {
    if (drainPosted_) return;
    drainPosted_ = true;
    const uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            drainPosted_ = false;
            if (generation == generation_) Drain();
        },
        Qt::QueuedConnection);
}

void TNetSession::Drain() {
    if (hold_ || !events_) return;
    if (socket_) {
        const QByteArray bytes = socket_->readAll();
        reader_.Append(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    const uint64_t generation = generation_;
    QPointer<TNetSession> self(this);
    while (!hold_) {
        const std::optional<TNetPacket> p = reader_.Next();
        if (!p) break;
        events_->TransportPacket(*p);
        // The handler may have closed the session, or ended the program.
        if (!self || generation != generation_ || !events_) return;
    }
    if (hold_ || !peerGone_ || goneReported_) return;
    // Everything complete has been handed out: the rest of a packet is dropped.
    goneReported_ = true;
    reader_.Clear();
    events_->TransportClosed(linkEnd_);
}

void TNetSession::Close() {
    ++generation_;
    StopListening();
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    connectTimer_.stop();
    connecting_ = false;
    connectAddresses_.clear();
    if (socket_) {
        QTcpSocket* s = socket_;
        socket_ = nullptr;
        s->disconnect(this);
        if (s->state() == QAbstractSocket::ConnectedState) {
            // Packets sent just before still reach the peer; then the socket goes.
            s->disconnectFromHost();
        }
        if (s->state() == QAbstractSocket::UnconnectedState) {
            s->deleteLater();
        } else {
            connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
            QTimer::singleShot(kLingerMs, s, [s] {
                s->abort();
                s->deleteLater();
            });
        }
    }
    reader_.Clear();
    hold_ = false;
    peerGone_ = goneReported_ = false;
}

bool TNetSession::Connected() const {
    return socket_ && !connecting_ && socket_->state() == QAbstractSocket::ConnectedState;
}
