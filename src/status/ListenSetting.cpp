/*
 * Turns a listen setting's text into an address and port, or into a message that quotes the text
 * and says what is wrong; the first check that fails decides the message.
 */
#include "ListenSetting.h"

namespace ListenSetting {

std::variant<Address, QString> parse(const QString& text) {
    const QString value = text.trimmed();
    // The last colon splits host from port, so "[::1]:8787" gives host "[::1]" and port "8787"; no
    // colon (-1) or a leading one (0) is refused.
    const qsizetype colon = value.lastIndexOf(u':');
    if (colon <= 0)
        return QStringLiteral("\"%1\" is not an address and a port, such as 127.0.0.1:8787")
            .arg(value);
    QString host = value.first(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.sliced(1, host.size() - 2);
    else if (host.contains(u':'))
        return QStringLiteral("\"%1\": an IPv6 address is written in brackets, as [::1]:8787")
            .arg(value);
    bool isNumber = false;
    const uint port = value.sliced(colon + 1).toUInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535)
        return QStringLiteral("\"%1\": the port is not a number from 1 to 65535").arg(value);
    Address address;
    address.port = quint16(port);
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        address.host = QHostAddress(QHostAddress::LocalHost);
    else if (!address.host.setAddress(host))
        return QStringLiteral("\"%1\": \"%2\" is not an IP address").arg(value, host);
    return address;
}

} // namespace ListenSetting
