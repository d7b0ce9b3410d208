// The error numbers of a failed connect and the texts the join page shows for them.
#include <gtest/gtest.h>

#include "ConnectErrors.h"

// Checks two steps that can be chained, each against a fixed table: a Qt socket error and its
// message give a number, and a number gives the text. HostNotFoundError, for example, gives 11001,
// which reads "#11001 - Host not found".
TEST(ConnectErrors, TextsByNumber) {
    // A number without a description still yields "#" and its digits, sign included, so -1 from
    // UnknownSocketError reads "#-1". The row for 10061 is the one text that leaves its number
    // out.
    const std::pair<int, const char*> table[] = {
        {10050, "#10050 - Network is down"},
        {10051, "#10051 - Network is unreachable"},
        {10056, "#10056 - Socket is already connected"},
        {10058, "#10058 - Cannot send after socket shutdown"},
        {10060, "#10060 - Connection timed out"},
        {10061, "No Quorvel server launched"},
        {10065, "#10065 - No route to host"},
        {11001, "#11001 - Host not found"},
        {10054, "#10054"},
        {0, "#0"},
        {-1, "#-1"},
    };
    for (const auto& [number, text] : table)
        EXPECT_EQ(ConnectErrorText(number).Bytes(), text) << number;
}

TEST(ConnectErrors, QtErrorsMappedOntoTheNumbers) {
    using E = QAbstractSocket::SocketError;
    struct Row {
        E error;
        const char* message;
        int number;
    };
    // NetworkError stands for three different numbers here, so the message has to decide between
    // 10051, 10065 and 10050.
    const Row table[] = {
        {E::ConnectionRefusedError, "Connection refused", 10061},
        {E::HostNotFoundError, "Host not found", 11001},
        {E::SocketTimeoutError, "Socket operation timed out", 10060},
        {E::NetworkError, "Network unreachable", 10051},
        {E::NetworkError, "Host unreachable", 10065},
        {E::NetworkError, "Network is down", 10050},
        {E::RemoteHostClosedError, "", 10054},
        {E::AddressInUseError, "", 10048},
        // An IPv6 address where this computer has no IPv6.
        {E::UnsupportedSocketOperationError, "Protocol type not supported", 10051},
        // Without a counterpart: Qt's own number.
        {E::ProxyAuthenticationRequiredError, "", int(E::ProxyAuthenticationRequiredError)},
        {E::UnknownSocketError, "", -1},
    };
    // Some rows have an empty message, so the enum value is printed too, to identify the failing
    // row.
    for (const Row& r : table)
        EXPECT_EQ(ConnectErrorNumber(r.error, QString::fromLatin1(r.message)), r.number)
            << r.message << " " << int(r.error);
}
