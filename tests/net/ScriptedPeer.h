#pragma once
// The other copy of the game, played by the test: a plain socket that connects to the
// session under test or is connected to by it, sends bytes as the test writes them and
// collects what arrives.
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

#include "NetTestSupport.h"
#include "PacketReader.h"

class TScriptedPeer {
public:
    // The peer as the joiner: connects to the host under test.
    bool ConnectTo(uint16_t port) {
        socket_ = std::make_unique<QTcpSocket>();
        Wire();
        bool failed = false;
        QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, [&failed] { failed = true; });
        socket_->connectToHost(QHostAddress::LocalHost, port);
        WaitUntil([&] { return failed || socket_->state() == QAbstractSocket::ConnectedState; });
        QObject::disconnect(socket_.get(), &QTcpSocket::errorOccurred, nullptr, nullptr);
        return socket_->state() == QAbstractSocket::ConnectedState;
    }
    // The peer as the host: listens; Accept() waits for the joiner under test.
    bool Listen(uint16_t port) { return server_.listen(QHostAddress::AnyIPv4, port); }
    bool Accept() {
        if (!WaitUntil([this] { return server_.hasPendingConnections(); })) return false;
        socket_.reset(server_.nextPendingConnection());
        socket_->setParent(nullptr);
        Wire();
        server_.close();
        return true;
    }

    void Send(const Bytes& b) {
        socket_->write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
        socket_->flush();
    }
    void Close() { socket_->disconnectFromHost(); }
    void Abort() { socket_->abort(); }
    bool Connected() const {
        return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
    }
    bool WaitClosed() {
        return static_cast<bool>(WaitUntil(
            [this] { return !socket_ || socket_->state() == QAbstractSocket::UnconnectedState; }));
    }

    // The next whole packet that arrived, waiting for it; nothing when none comes.
    std::optional<TNetPacket> NextPacket(int ms = 5000) {
        WaitUntil([this] { return reader_.Pending() >= kNetPacketSize; }, ms);
        return reader_.Next();
    }
    size_t PendingBytes() const { return reader_.Pending(); }
    Bytes Raw() const { return raw_; }

private:
    void Wire() {
        QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] {
            const QByteArray a = socket_->readAll();
            raw_.insert(raw_.end(), a.begin(), a.end());
            reader_.Append(reinterpret_cast<const uint8_t*>(a.constData()), size_t(a.size()));
        });
    }

    QTcpServer server_;
    std::unique_ptr<QTcpSocket> socket_;
    TPacketReader reader_;
    Bytes raw_;
};
