#include "UDPServer.h"

#include <sys/socket.h>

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
        reply.Text = game_.FAnnouncedName.str();
        reply.Arg2 = p.Arg2;
        SendDatagram(reply, sender);
    } else if (p.Kind == nkLookupReply) {
        if (p.Arg2 != lookupId_) return;  // an answer to somebody else
        bool v4 = false;
        const quint32 address = sender.toIPv4Address(&v4);
        if (!v4) return;
        results_.push_back(
            {PrintableText(std::string_view(p.Text.str()).substr(0, kNetNameMax)), address});
        if (OnResult) OnResult(int(results_.size()) - 1);
    }
}

void TUDPServer::Broadcast() {
    results_.clear();
    TNetPacket request;
    request.Kind = nkLookupRequest;
    request.Arg2 = lookupId_;
    SendDatagram(request, broadcastAddress_);
}

void TUDPServer::SendDatagram(const TNetPacket& p, const QHostAddress& to) {
    // One socket for this one datagram, bound to any local address and port, allowed to
    // send to the broadcast address, closed as soon as the datagram is out. Failures
    // are not noticed.
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, 0)) return;
    const int on = 1;
    setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const TNetPacketBytes bytes = EncodePacket(p);
    socket.writeDatagram(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()), to,
                         peerPort_);
    socket.close();
}

std::string TUDPServer::GetName(int index) const {
    return index >= 0 && index < int(results_.size()) ? results_[size_t(index)].Name
                                                      : std::string();
}

std::string TUDPServer::GetAddress(int index) const {
    if (index < 0 || index >= int(results_.size())) return {};
    return QHostAddress(results_[size_t(index)].Address).toString().toStdString();
}
