#include "HostField.h"

#include <QHostAddress>
#include <QUrl>

#include "Cp1250.h"

namespace {

// "1".."65535" in decimal, else 0.
uint16_t PortNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 5) return 0;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    const int n = text.toInt();
    return n > 0 && n <= 65535 ? uint16_t(n) : 0;
}

}  // namespace

THostField ReadHostField(const TCp1250Text& typed) {
    THostField field;
    QString text = QString::fromStdString(Cp1250ToUtf8(typed)).trimmed();
    QString host = text;
    if (text.startsWith(QLatin1Char('['))) {
        // "[v6]" or "[v6]:port"
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0) return field;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) return field;
            field.Port = PortNumber(rest.mid(1));
            if (field.Port == 0) return field;
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        // "name:port" or "a.b.c.d:port"; more colons make an IPv6 address.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        host = text.left(colon);
        field.Port = PortNumber(text.mid(colon + 1));
        if (field.Port == 0) return field;
    }
    if (host.isEmpty()) return field;
    QHostAddress literal;
    if (literal.setAddress(host)) {
        field.Host = literal.toString().toStdString();
        field.Literal = true;
        return field;
    }
    // A name: its ASCII form; letters that can't be in a name leave it empty.
    field.Host = QUrl::toAce(host).toStdString();
    return field;
}
