#pragma once

#include <QHostAddress>
#include <QString>
#include <variant>

// QUELLMARK_STATUS_LISTEN in quellmark.conf: the address and port the read-only
// status server listens on, "127.0.0.1:8787" or "[::1]:8787"; unset or empty, no
// server and no open port.
namespace ListenSetting {

inline const QString Name = QStringLiteral("QUELLMARK_STATUS_LISTEN");

struct Address {
    QHostAddress host;
    quint16 port = 0;
};

// "host:port" with an IP address ("0.0.0.0" for every IPv4 interface, IPv6 in
// brackets) or "localhost", and a port from 1 to 65535; otherwise a text that says
// what is wrong.
std::variant<Address, QString> parse(const QString& text);

} // namespace ListenSetting
