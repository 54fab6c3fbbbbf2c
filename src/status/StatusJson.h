#pragma once

#include "HealthCheck.h"

#include <QByteArray>
#include <QString>

namespace status {

// The whole state as JSON for other programs: the version, the clock, the health,
// the port and the circuit's firmware, the next item of each table, today in the
// plant calendar, the latest history lines and the last letter.
QByteArray statusJson(const StatusSnapshot& snapshot, const StatusMoment& moment,
                      const QString& version);

} // namespace status
