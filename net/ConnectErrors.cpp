#include "ConnectErrors.h"

#include "LangText.h"

TCp1250Text ConnectErrorText(int number) {
    switch (number) {
        case kErrNetworkDown:
            return TCp1250Text("#10050 - Network is down");
        case kErrNetworkUnreachable:
            return TCp1250Text("#10051 - Network is unreachable");
        case kErrAlreadyConnected:
            return TCp1250Text("#10056 - Socket is already connected");
        case kErrShutDown:
            return TCp1250Text("#10058 - Cannot send after socket shutdown");
        case kErrTimedOut:
            return TCp1250Text("#10060 - Connection timed out");
        case kErrRefused:
            return TCp1250Text("No Quorvel server launched");
        case kErrNoRoute:
            return TCp1250Text("#10065 - No route to host");
        case kErrHostNotFound:
            return TCp1250Text("#11001 - Host not found");
        default:
            return FormatText(TCp1250Text("#%d"), {number});
    }
}

int ConnectErrorNumber(QAbstractSocket::SocketError error, const QString& message) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return kErrRefused;
        case QAbstractSocket::HostNotFoundError:
            return kErrHostNotFound;
        case QAbstractSocket::SocketTimeoutError:
            return kErrTimedOut;
        case QAbstractSocket::RemoteHostClosedError:
            return 10054;  // connection reset by the peer
        case QAbstractSocket::SocketAccessError:
            return 10013;  // permission denied
        case QAbstractSocket::SocketResourceError:
            return 10055;  // no buffer space
        case QAbstractSocket::AddressInUseError:
            return 10048;
        case QAbstractSocket::SocketAddressNotAvailableError:
            return 10049;
        case QAbstractSocket::UnsupportedSocketOperationError:
            // On connecting: this computer can't use the address's family (an IPv6
            // address where IPv6 is switched off): as good as no network for it.
            return kErrNetworkUnreachable;
        case QAbstractSocket::NetworkError:
            // Qt's socket engine words these two exactly so (no translation is loaded).
            if (message.contains(QLatin1String("Network unreachable"), Qt::CaseInsensitive))
                return kErrNetworkUnreachable;
            if (message.contains(QLatin1String("Host unreachable"), Qt::CaseInsensitive))
                return kErrNoRoute;
            return kErrNetworkDown;
        default:
            return static_cast<int>(error);
    }
}
