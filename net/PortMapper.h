#pragma once
// The home router asked to forward the game's TCP port to this computer, so that a friend
// on the Internet can join: UPnP IGD first (miniupnpc), then NAT-PMP (libnatpmp). The
// router's answers can take seconds, so every request runs on a worker thread of its own,
// one request after another; the window never waits. What came of a request arrives
// through the event loop as mapped() or failed().
//
// Remove() takes the forwarding back (hosting ended, the game ended, Cancel). The
// destructor does the same at exit and waits for it at most kExitWait; a router that does
// not answer by then is left to the lease (the mapping is asked for two hours only, where
// the router allows it). While the worker is still searching for a router (none has
// answered), the destructor does not wait.
#include <QObject>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// How a forwarding was made.
enum class TMapMethod { None, UPnP, NatPmp };

// The router's answer to a forwarding request.
struct TPortMapping {
    TMapMethod Method = TMapMethod::None;
    std::string ExternalAddress;  // dotted IPv4, as the router reports it
    uint16_t ExternalPort = 0;
    uint16_t InternalPort = 0;
};

// True for an IPv4 address a friend on the Internet can reach: not private (10/8,
// 172.16/12, 192.168/16), not shared by the provider (100.64/10, carrier-grade NAT), not
// loopback, link-local, unspecified or multicast. Documentation ranges count as public.
bool IsPublicIPv4(const std::string& dotted);

class TPortMapper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kExitWait{3000};

    explicit TPortMapper(QObject* parent = nullptr);
    ~TPortMapper() override;

    // Asks for `port` (TCP, the same number outside and in) to be forwarded here. A
    // forwarding still held is taken back first.
    void Map(uint16_t port);
    // Takes back the forwarding made or being made. Nothing happens when there is none.
    void Remove();
    // The forwarding held now (Method None when there is none).
    const TPortMapping& Current() const { return current_; }

signals:
    void mapped(const TPortMapping& mapping);
    // No router answered or all refused; `reason` says what happened (not translated,
    // for the log).
    void failed(uint16_t port, const std::string& reason);
    // The forwarding was taken back.
    void removed();

private:
    struct TShared;
    std::shared_ptr<TShared> shared_;
    TPortMapping current_;
    unsigned requests_ = 0;  // Map() calls; an answer to an older one is ignored
};
