#pragma once
// Helpers of the network tests: the private-network gate, waiting on the event loop,
// and packets written byte by byte.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "EventWait.h"
#include "NetPacket.h"
#include "TestBytes.h"

// Tests that open sockets run only inside a private network namespace (tools/netns-run),
// where nothing can reach another computer.
#define REQUIRE_PRIVATE_NET()                                                                    \
    do {                                                                                         \
        const char* v = std::getenv("QUORVEL_PRIVATE_NET");                                      \
        if (!v || std::strcmp(v, "1") != 0)                                                      \
            GTEST_SKIP() << "opens sockets: run inside tools/netns-run (QUORVEL_PRIVATE_NET=1)"; \
    } while (0)

// Lets the event loop run for a while (for "nothing happens" checks).
inline void Settle(int ms = 150) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A TCP port that was free a moment ago.
inline uint16_t FreePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The 265 bytes of a packet written field by field: kind, length byte, text, zero fill,
// Arg1, Arg2 (little-endian). `fill` replaces the zeros after the text.
inline Bytes PacketBytes(uint8_t kind, std::string_view text, int32_t arg1, int32_t arg2,
                         uint8_t fill = 0) {
    ByteWriter w;
    w.u8(kind).u8(uint8_t(text.size())).raw(text);
    while (w.b.size() < 257) w.u8(fill);
    w.u32(uint32_t(arg1)).u32(uint32_t(arg2));
    return w.b;
}
