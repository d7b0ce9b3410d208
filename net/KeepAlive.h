#pragma once
// Noticing a peer that is gone without closing (a laptop's lid shut, its Wi-Fi lost): the
// game has no packet for "still here", so the connection asks TCP itself. After
// kKeepAliveIdleS seconds of silence the system sends a keep-alive probe every
// kKeepAliveIntervalS seconds; kKeepAliveProbes unanswered probes, or data unacknowledged
// for kUnackedLimitMs, end the connection with an error, which the session reports as
// the connection lost. Either way a silent peer is noticed within about 25 seconds.
// Nothing is added to what the peer receives: probes carry no game data, and a copy
// that does not send them answers them all the same.
class QAbstractSocket;

constexpr int kKeepAliveIdleS = 10;
constexpr int kKeepAliveIntervalS = 5;
constexpr int kKeepAliveProbes = 3;
constexpr int kUnackedLimitMs = 25000;

// On a connected socket. Settings the system refuses are left as they are.
void ApplyKeepAlive(QAbstractSocket& socket);
