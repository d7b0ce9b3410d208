#pragma once
// Why a connect failed, in the Windows Sockets numbering that the join page's texts use,
// and the text shown for each number.
//
//   10050 "#10050 - Network is down"           10060 "#10060 - Connection timed out"
//   10051 "#10051 - Network is unreachable"    10061 "No Quorvel server launched"
//   10056 "#10056 - Socket is already connected"   10065 "#10065 - No route to host"
//   10058 "#10058 - Cannot send after socket shutdown"   11001 "#11001 - Host not found"
//   any other number n: "#n"
#include <QAbstractSocket>
#include <QString>
#include <string>

#include "Cp1250.h"

constexpr int kErrNetworkDown = 10050;
constexpr int kErrNetworkUnreachable = 10051;
constexpr int kErrAlreadyConnected = 10056;
constexpr int kErrShutDown = 10058;
constexpr int kErrTimedOut = 10060;
constexpr int kErrRefused = 10061;
constexpr int kErrNoRoute = 10065;
constexpr int kErrHostNotFound = 11001;

// The text for an error number.
TCp1250Text ConnectErrorText(int number);

// Qt's socket error mapped onto that numbering. Qt reports an unreachable network and
// an unreachable host both as NetworkError and tells them apart only by its (untranslated)
// message, which is passed along for that. Errors without a counterpart keep Qt's own
// number.
int ConnectErrorNumber(QAbstractSocket::SocketError error, const QString& message = {});
