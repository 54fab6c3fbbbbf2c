#pragma once

// Test support: the serial link opened on a test device.

#include "hardware/CommPort.h"

#include <QString>

// Maps port `number` onto `device` through QUELLMARK_COM<n>.
inline void mapPort(int number, const QString& device) {
    qputenv(QStringLiteral("QUELLMARK_COM%1").arg(number).toLatin1(), device.toLocal8Bit());
}

// Opens port `number` on `device`.
inline void openPortOn(CommPort& port, int number, const QString& device) {
    mapPort(number, device);
    port.setCommPort(number);
    port.setPortOpen(true);
}
