#include "LocalAddresses.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <vector>

std::string LocalAddresses() {
    std::vector<std::string> own, loopback;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
        (a.isLoopback() ? loopback : own).push_back(a.toString().toStdString());
    }
    const std::vector<std::string>& list = own.empty() ? loopback : own;
    if (list.size() == 1) return list.front();
    std::string text;
    for (const std::string& a : list) text += a + "\r\n";
    return text;
}
