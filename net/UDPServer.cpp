#include "UDPServer.h"

#include <sys/socket.h>

#include <QNetworkInterface>
#include <QUdpSocket>
#include <chrono>
#include <random>

#include "GameCtrl.h"
#include "SessionPacket.h"

namespace {

// Datagrams read per event before the event loop gets its turn again: a flood of
// stray datagrams can't keep the window from answering.
constexpr int kDatagramsPerEvent = 64;

int32_t DrawLookupId() {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<int32_t>(0, 999999)(generator);
}

}  // namespace

TUDPServer::TUDPServer(const TGame& game, uint16_t port, uint16_t peerPort, QObject* parent)
    : QObject(parent), game_(game), port_(port), peerPort_(peerPort), lookupId_(DrawLookupId()) {}

TUDPServer::~TUDPServer() { Listen(false); }

bool TUDPServer::Listen(bool on, std::string* error) {
    if (socket_) {
        socket_->disconnect(this);
        socket_->close();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    if (!on) return true;
    auto* socket = new QUdpSocket(this);
    // Exclusive: a second copy on the same computer is told that the port is taken.
    if (!socket->bind(QHostAddress::AnyIPv4, port_, QAbstractSocket::DontShareAddress)) {
        if (error) *error = socket->errorString().toStdString();
        delete socket;
        return false;
    }
    socket_ = socket;
    connect(socket_, &QUdpSocket::readyRead, this, &TUDPServer::ReadDatagrams);
    return true;
}

uint16_t TUDPServer::LocalPort() const { return socket_ ? socket_->localPort() : 0; }

void TUDPServer::ReadDatagrams() {
    readPosted_ = false;
    for (int n = 0; socket_ && socket_->hasPendingDatagrams(); ++n) {
        if (n == kDatagramsPerEvent) {
            if (!readPosted_) {
                readPosted_ = true;
                QMetaObject::invokeMethod(this, &TUDPServer::ReadDatagrams, Qt::QueuedConnection);
            }
            return;
        }
        TNetPacketBytes bytes{};  // a short datagram reads as padded with zeros
        QHostAddress sender;
        const qint64 got = socket_->readDatagram(reinterpret_cast<char*>(bytes.data()),
                                                 qint64(bytes.size()), &sender);
        if (got < 0) continue;
        HandleDatagram(DecodePacket(bytes.data()), sender);
    }
}

void TUDPServer::HandleDatagram(const TNetPacket& p, const QHostAddress& sender) {
    if (p.Kind == nkLookupRequest) {
        if (p.Arg2 == lookupId_) return;  // this copy's own broadcast
        TNetPacket reply;
        reply.Kind = nkLookupReply;
        reply.Text = game_.FAnnouncedName.Text();
        // An addition to the reply: the game port (a copy that knows nothing of it
        // sends and reads 0 here).
        reply.Arg1 = announcedPort_;
        reply.Arg2 = p.Arg2;
        SendDatagram(reply, sender);  // a reply that can't be sent is not noticed
    } else if (p.Kind == nkLookupReply) {
        if (p.Arg2 != lookupId_) return;  // an answer to somebody else
        bool v4 = false;
        const quint32 address = sender.toIPv4Address(&v4);
        if (!v4) return;
        // Arg1: the port the host announced, when it is a port number at all.
        const uint16_t port = p.Arg1 > 0 && p.Arg1 <= 65535 ? uint16_t(p.Arg1) : 0;
        TLookupEntry entry{PrintableText(p.Text.Text().Left(kNetNameMax)), address, port};
        for (const TLookupEntry& e : results_)
            if (e.Address == entry.Address && e.Name == entry.Name && e.Port == entry.Port)
                return;  // heard already
        results_.push_back(std::move(entry));
        if (OnResult) OnResult(int(results_.size()) - 1);
    }
}

bool TUDPServer::Broadcast(std::string* error) {
    results_.clear();
    TNetPacket request;
    request.Kind = nkLookupRequest;
    request.Arg2 = lookupId_;
    const QHostAddress limited(QHostAddress::Broadcast);
    if (broadcastAddress_ != limited) return SendDatagram(request, broadcastAddress_, {}, error);
    bool sent = false, tried = false;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            !(flags & QNetworkInterface::CanBroadcast) || (flags & QNetworkInterface::IsLoopBack) ||
            (flags & QNetworkInterface::IsPointToPoint))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol || e.broadcast().isNull())
                continue;
            tried = true;
            // Bound to the interface's address, the limited broadcast leaves by that
            // interface; the directed one is routed there by its own address.
            sent |= SendDatagram(request, limited, e.ip(), error);
            sent |= SendDatagram(request, e.broadcast(), e.ip(), error);
        }
    }
    if (!tried) sent = SendDatagram(request, limited, {}, error);
    return sent;
}

bool TUDPServer::SendDatagram(const TNetPacket& p, const QHostAddress& to, const QHostAddress& from,
                              std::string* error) {
    // One socket for this one datagram, bound to `from` (any local address when null)
    // and any port, allowed to send to a broadcast address, closed as soon as the
    // datagram is out.
    QUdpSocket socket;
    if (!socket.bind(from.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : from, 0)) {
        if (error) *error = socket.errorString().toStdString();
        return false;
    }
    const int on = 1;
    setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const TNetPacketBytes bytes = EncodePacket(p);
    const qint64 written = socket.writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                                qint64(bytes.size()), to, peerPort_);
    if (written != qint64(bytes.size()) && error) *error = socket.errorString().toStdString();
    socket.close();
    return written == qint64(bytes.size());
}

TCp1250Text TUDPServer::GetName(int index) const {
    return index >= 0 && index < int(results_.size()) ? results_[size_t(index)].Name
                                                      : TCp1250Text();
}

std::string TUDPServer::GetAddress(int index) const {
    if (index < 0 || index >= int(results_.size())) return {};
    return QHostAddress(results_[size_t(index)].Address).toString().toStdString();
}

uint16_t TUDPServer::GetPort(int index) const {
    return index >= 0 && index < int(results_.size()) ? results_[size_t(index)].Port : 0;
}
