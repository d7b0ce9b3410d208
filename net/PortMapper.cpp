#include "PortMapper.h"

#include <arpa/inet.h>
#include <natpmp.h>
#include <sys/select.h>

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr int kDiscoverMs = 2000;  // UPnP: how long to wait for the router's reply
constexpr auto kNatPmpWait = std::chrono::milliseconds(2500);  // NAT-PMP: per request
constexpr int kLeaseSeconds = 7200;                            // renewed by the next hosting
constexpr const char* kDescription = "Quorvel";
constexpr int kOnlyPermanentLeases = 725;  // UPnP error: the router takes lease 0 only

// The forwarding the worker holds, with what it needs to take it back.
struct THeld {
    TPortMapping Mapping;
    // Copied from the discovery result, so that taking the forwarding back needs no second search.
    std::string ControlUrl;
    std::string ServiceType;
};

// ---- UPnP IGD ----------------------------------------------------------------------------

bool MapByUpnp(uint16_t port, THeld& held, std::string& why, std::atomic<bool>& searching) {
    int error = 0;
    searching = true;
    UPNPDev* devices = upnpDiscover(kDiscoverMs, nullptr, nullptr, 0, 0, 2, &error);
    searching = false;
    if (!devices) {
        why = "UPnP: no answer to the search";
        return false;
    }
    UPNPUrls urls{};
    IGDdatas data{};
    char lan[64] = {};
    const int found = UPNP_GetValidIGD(devices, &urls, &data, lan, sizeof lan);
    freeUPNPDevlist(devices);
    // 2: a gateway that says it is not connected, or whose outside address is not a
    // public one (behind the provider's NAT, or a test's documentation range). Its
    // forwarding is still asked for: the address it reports tells which.
    if (found != 1 && found != 2) {
        why = "UPnP: no Internet gateway answered";
        if (found) FreeUPNPUrls(&urls);
        return false;
    }
    char external[40] = {};
    const std::string number = std::to_string(port);
    bool ok = false;
    if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, external) !=
            UPNPCOMMAND_SUCCESS ||
        external[0] == 0 || std::string(external) == "0.0.0.0") {
        why = "UPnP: the router is not connected to the Internet";
    } else {
        const std::string lease = std::to_string(kLeaseSeconds);
        int r =
            UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, number.c_str(),
                                number.c_str(), lan, kDescription, "TCP", nullptr, lease.c_str());
        if (r == kOnlyPermanentLeases)
            r = UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, number.c_str(),
                                    number.c_str(), lan, kDescription, "TCP", nullptr, "0");
        if (r == UPNPCOMMAND_SUCCESS) {
            held.Mapping = {TMapMethod::UPnP, external, port, port};
            held.ControlUrl = urls.controlURL;
            held.ServiceType = data.first.servicetype;
            ok = true;
        } else {
            why = std::string("UPnP: the router refused the forwarding: ") + strupnperror(r);
        }
    }
    FreeUPNPUrls(&urls);
    return ok;
}

void RemoveByUpnp(const THeld& held) {
    // The outside port and protocol must match those of the added mapping, as the router finds it
    // by them. The result is not checked.
    const std::string number = std::to_string(held.Mapping.ExternalPort);
    UPNP_DeletePortMapping(held.ControlUrl.c_str(), held.ServiceType.c_str(), number.c_str(), "TCP",
                           nullptr);
}

// ---- NAT-PMP -----------------------------------------------------------------------------

// Waits for the answer to the request just sent, retrying as the library says, for at most
// kNatPmpWait (the library alone would retry for a minute).
bool NatPmpAnswer(natpmp_t& n, natpmpresp_t& answer) {
    const auto end = std::chrono::steady_clock::now() + kNatPmpWait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        timeval tv{};
        getnatpmprequesttimeout(&n, &tv);
        const long long want = static_cast<long long>(tv.tv_sec) * 1000000 + tv.tv_usec;
        // Waits for the library's retry time or what is left of the deadline, whichever is
        // shorter: with 1000000 microseconds wanted and 300000 left, select gets 0 s and 300000
        // us.
        const long long wait = std::max(0LL, std::min<long long>(want, left.count()));
        tv.tv_sec = static_cast<time_t>(wait / 1000000);
        tv.tv_usec = static_cast<suseconds_t>(wait % 1000000);
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(n.s, &fds);
        select(n.s + 1, &fds, nullptr, nullptr, &tv);
        // Called whether select saw data or timed out: it reads an answer or repeats a request
        // that is due, and NATPMP_TRYAGAIN means another round.
        const int r = readnatpmpresponseorretry(&n, &answer);
        if (r != NATPMP_TRYAGAIN) return r >= 0;
    }
}

// `searching` (when given) is true until the gateway has answered the first request.
bool NatPmpMapping(uint16_t port, int lifetime, natpmpresp_t* answer, std::string* address,
                   std::atomic<bool>* searching = nullptr) {
    natpmp_t n{};
    if (initnatpmp(&n, 0, 0) < 0) return false;
    natpmpresp_t r{};
    bool ok = true;
    if (address) {
        if (searching) *searching = true;
        ok = sendpublicaddressrequest(&n) >= 0 && NatPmpAnswer(n, r) &&
             r.type == NATPMP_RESPTYPE_PUBLICADDRESS;
        if (searching) *searching = false;
        if (ok) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &r.pnu.publicaddress.addr, text, sizeof text);
            *address = text;
        }
    }
    if (ok)
        ok = sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, port, port,
                                       static_cast<uint32_t>(lifetime)) >= 0 &&
             NatPmpAnswer(n, r) && r.type == NATPMP_RESPTYPE_TCPPORTMAPPING;
    if (ok && answer) *answer = r;
    closenatpmp(&n);
    return ok;
}

bool MapByNatPmp(uint16_t port, THeld& held, std::string& why, std::atomic<bool>& searching) {
    natpmpresp_t answer{};
    std::string address;
    if (!NatPmpMapping(port, kLeaseSeconds, &answer, &address, &searching)) {
        why = "NAT-PMP: no answer from the gateway";
        return false;
    }
    held.Mapping = {TMapMethod::NatPmp, address, answer.pnu.newportmapping.mappedpublicport, port};
    return true;
}

void RemoveByNatPmp(const THeld& held) {
    // NAT-PMP finds the mapping by its inside port, hence InternalPort here and not the granted
    // outside port.
    NatPmpMapping(held.Mapping.InternalPort, 0, nullptr, nullptr);
}

}  // namespace

bool IsPublicIPv4(const std::string& dotted) {
    in_addr a{};
    if (inet_pton(AF_INET, dotted.c_str(), &a) != 1) return false;
    const uint32_t v = ntohl(a.s_addr);
    auto in = [v](uint32_t net, int bits) { return (v >> (32 - bits)) == (net >> (32 - bits)); };
    return !(in(0x00000000u, 8) || in(0x0A000000u, 8) || in(0x7F000000u, 8) ||
             in(0x64400000u, 10) || in(0xA9FE0000u, 16) || in(0xAC100000u, 12) ||
             in(0xC0A80000u, 16) || v >= 0xE0000000u);
}

// ---- the worker --------------------------------------------------------------------------

struct TPortMapper::TShared {
    struct TJob {
        bool Map = false;
        uint16_t Port = 0;
        unsigned Request = 0;
    };
    std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Finished;
    std::deque<TJob> Jobs;
    bool Quit = false;
    bool Done = false;
    // Waiting for a router to answer at all: nothing is forwarded yet, and nothing will
    // be if the program ends meanwhile.
    std::atomic<bool> Searching{false};
    TPortMapper* Owner = nullptr;  // null once the owner is gone: nothing more is posted
    THeld Held;                    // the worker's alone

    // Hands `f` to the owner's thread, while there is an owner.
    template <class F>
    void Post(F f) {
        // Held across the posting, so the destructor cannot clear Owner between the check and the
        // call. The caller must not hold Lock already.
        std::lock_guard<std::mutex> g(Lock);
        if (TPortMapper* o = Owner)
            QMetaObject::invokeMethod(
                o, [o, f = std::move(f)] { f(o); }, Qt::QueuedConnection);
    }

    void RemoveHeld() {
        if (Held.Mapping.Method == TMapMethod::UPnP) RemoveByUpnp(Held);
        if (Held.Mapping.Method == TMapMethod::NatPmp) RemoveByNatPmp(Held);
        const bool had = Held.Mapping.Method != TMapMethod::None;
        // Forgotten even if the router did not answer: a removal is tried once.
        Held = THeld{};
        if (had)
            Post([](TPortMapper* o) {
                o->current_ = TPortMapping{};
                emit o->removed();
            });
    }

    void Run() {
        for (;;) {
            TJob job;
            {
                std::unique_lock<std::mutex> g(Lock);
                Wake.wait(g, [this] { return Quit || !Jobs.empty(); });
                if (Jobs.empty()) break;
                job = Jobs.front();
                Jobs.pop_front();
            }
            RemoveHeld();
            if (!job.Map) continue;
            std::string why, why2;
            THeld got;
            if (MapByUpnp(job.Port, got, why, Searching) ||
                MapByNatPmp(job.Port, got, why2, Searching)) {
                Held = got;
                Post([m = got.Mapping, id = job.Request](TPortMapper* o) {
                    o->current_ = m;
                    if (id == o->requests_) emit o->mapped(m);
                });
            } else {
                Post([port = job.Port, r = why + "; " + why2, id = job.Request](TPortMapper* o) {
                    if (id == o->requests_) emit o->failed(port, r);
                });
            }
        }
        std::lock_guard<std::mutex> g(Lock);
        Done = true;
        Finished.notify_all();
    }
};

TPortMapper::TPortMapper(QObject* parent) : QObject(parent), shared_(std::make_shared<TShared>()) {
    // Set before the thread starts, which therefore sees it without locking.
    shared_->Owner = this;
    std::thread([s = shared_] { s->Run(); }).detach();
}

TPortMapper::~TPortMapper() {
    std::unique_lock<std::mutex> g(shared_->Lock);
    shared_->Owner = nullptr;
    shared_->Jobs.push_back({false, 0, 0});
    shared_->Quit = true;
    shared_->Wake.notify_all();
    // The forwarding is taken back before the program ends, unless the router keeps us
    // waiting; the thread then finishes on its own (it holds what it uses). While no
    // router has answered yet there is nothing to take back: no waiting then (a search
    // for a router that is not there took the whole search time of every exit after
    // hosting).
    // (The worker marks a search without waking this thread: looked at every few ms.)
    const auto end = std::chrono::steady_clock::now() + kExitWait;
    while (!shared_->Done && !shared_->Searching && std::chrono::steady_clock::now() < end)
        shared_->Finished.wait_for(g, std::chrono::milliseconds(20));
}

void TPortMapper::Map(uint16_t port) {
    // Needs no lock as long as Map() is called on the owner's thread, where the posted calls
    // compare it; the worker sees only the copy in the job.
    ++requests_;
    std::lock_guard<std::mutex> g(shared_->Lock);
    shared_->Jobs.push_back({true, port, requests_});
    shared_->Wake.notify_all();
}

void TPortMapper::Remove() {
    ++requests_;  // an answer still on its way is not shown any more
    std::lock_guard<std::mutex> g(shared_->Lock);
    // Queued even when nothing is held; the worker then does nothing and removed() is not emitted.
    shared_->Jobs.push_back({false, 0, requests_});
    shared_->Wake.notify_all();
}
