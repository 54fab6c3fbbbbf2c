#pragma once

#include "HealthCheck.h"

#include <QByteArray>
#include <QString>

namespace status {

// The content type of the Prometheus text format the metrics are written in.
inline constexpr char MetricsContentType[] = "text/plain; version=0.0.4; charset=utf-8";

// The metrics in the Prometheus text format 0.0.4, every name prefixed
// "quellmark_", each with its # HELP and # TYPE lines. A value that is not known
// yet (no letter sent, no tick) leaves its metric without a sample.
QByteArray metricsText(const StatusSnapshot& snapshot, const StatusMoment& moment,
                       const QString& version);

// `text` as a label value: backslash, double quote and line feed escaped.
QString labelValue(const QString& text);

} // namespace status
