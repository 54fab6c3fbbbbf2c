#pragma once

#include "HealthCheck.h"

#include <QByteArray>
#include <QString>

namespace status {

// Seconds between the page's own reloads.
constexpr int PageRefreshSeconds = 10;

// The status page for a person: the same facts as status.json on one small page
// that reloads itself, fits a phone's screen, and loads nothing from elsewhere (no
// script, no font, no image).
QByteArray statusPage(const StatusSnapshot& snapshot, const StatusMoment& moment,
                      const QString& version);

} // namespace status
