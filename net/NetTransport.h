#pragma once
// The game connection as the session rules (NetCtrl.h) use it: listen for one peer,
// resolve a host's name, connect, send packets, close. TNetSession is the real one on
// Qt's sockets; tests and the fuzzer put their own in its place.
//
// Everything happens on the user-interface thread. Results come back later through
// INetTransportEvents, never from inside the call that started them.
#include <cstdint>
#include <string>
#include <vector>

#include "NetPacket.h"

// How a connection ended without this copy closing it.
enum class TLinkEnd : uint8_t {
    PeerClosed,  // the peer closed it (its player left the game, or its program ended)
    Broken,      // the link broke: the peer went silent (keep-alive) or the network failed
};

class INetTransportEvents {
public:
    virtual ~INetTransportEvents() = default;
    // A peer connected to the listening socket; listening has stopped.
    virtual void TransportAccepted() = 0;
    // The host was resolved: its addresses (IPv4 dotted, IPv6 in Qt's text form) in the
    // order to try them, or none on failure.
    virtual void TransportResolved(const std::vector<std::string>& addresses) = 0;
    // The connect ended: 0 connected, otherwise the error number (ConnectErrors.h).
    virtual void TransportConnectDone(int error) = 0;
    // A complete packet arrived. Packets come one by one in arrival order, from the
    // event loop, never nested in a socket's own signal.
    virtual void TransportPacket(const TNetPacket& p) = 0;
    // The peer closed the connection or it broke (`how`); complete packets that came
    // before are delivered first. Not reported for a Close() of this copy.
    virtual void TransportClosed(TLinkEnd how) = 0;
};

class INetTransport {
public:
    virtual ~INetTransport() = default;
    virtual void SetEvents(INetTransportEvents* events) = 0;
    // Listen on `port` of every local address, IPv4 and IPv6, for one connection. False
    // with the system's message when that is not possible.
    virtual bool Listen(uint16_t port, std::string& error) = 0;
    virtual void StopListening() = 0;
    // `host`: a literal address (reported back at once, never looked up) or an ASCII
    // host name (HostField.h).
    virtual void Resolve(const std::string& host) = 0;
    // Tries the addresses in turn until one connects; a failure is reported only when
    // every one failed.
    virtual void Connect(const std::vector<std::string>& addresses, uint16_t port) = 0;
    virtual void Send(const TNetPacket& p) = 0;
    // While held, arriving packets wait (unread) and are delivered after the release.
    virtual void HoldPackets(bool hold) = 0;
    // Ends listening, a pending resolution or connect, and the connection; bytes of an
    // incomplete packet are dropped. Packets already sent still go out.
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
};
