/*
 * Builds the health report from a StatusSnapshot and a StatusMoment: unhealthyReasons() collects a
 * reason for a circuit line with no port, a lost device or no answer, an unsynchronised clock, an
 * engine tick that is missing or older than EngineTickMaxAgeMs, and schedule file problems.
 * healthJson() turns those reasons into a compact JSON body whose status is "ok" only when the
 * list is empty. The tick's age is measured on the steady clock, so wall-clock steps do not change
 * it; the word helpers give lowercase names for the circuit and clock states.
 */
#include "HealthCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

StatusMoment StatusMoment::current() {
    // Both clocks are read in the same call, so a snapshot's steady tick can be aged against this
    // moment.
    return {QDateTime::currentDateTime(), std::chrono::steady_clock::now()};
}

namespace status {

std::optional<qint64> tickAgeMs(const StatusSnapshot& snapshot, const StatusMoment& moment) {
    // No tick recorded yet gives no age at all.
    if (!snapshot.tickSteady)
        return std::nullopt;
    using std::chrono::milliseconds;
    // Steady-clock difference in milliseconds.
    return std::chrono::duration_cast<milliseconds>(moment.steady - *snapshot.tickSteady).count();
}

QStringList unhealthyReasons(const StatusSnapshot& snapshot, const StatusMoment& moment) {
    const HealthState& health = snapshot.health;
    QStringList reasons;
    const CircuitLine line = health::circuitLine(health);
    // No port and a lost device both report the same PortClosed reason.
    if (line == CircuitLine::NoPort || line == CircuitLine::DeviceLost)
        reasons << PortClosed;
    else if (line == CircuitLine::NotAnswering)
        reasons << CircuitNotAnswering;
    // An unknown sync state is no reason; only NotSynchronised is.
    if (health.clock == ClockSync::NotSynchronised)
        reasons << ClockUnsynchronised;
    const auto age = tickAgeMs(snapshot, moment);
    // A missing tick counts as stalled, as does one older than the limit.
    if (!age || *age > EngineTickMaxAgeMs)
        reasons << EngineStalled;
    if (!health.scheduleFileProblems.isEmpty())
        reasons << ScheduleFileProblem;
    return reasons;
}

QString circuitWord(const HealthState& health) {
    switch (health::circuitLine(health)) {
    case CircuitLine::NoPort:
        return QStringLiteral("no_port");
    case CircuitLine::DeviceLost:
        return QStringLiteral("device_lost");
    case CircuitLine::Answering:
        return QStringLiteral("answering");
    case CircuitLine::NotAnswering:
        return QStringLiteral("not_answering");
    case CircuitLine::NotChecked:
        break;
    }
    // NotChecked, and any value outside the listed cases, both give "not_checked".
    return QStringLiteral("not_checked");
}

QString clockWord(const HealthState& health) {
    switch (health.clock) {
    case ClockSync::Synchronised:
        return QStringLiteral("synchronised");
    case ClockSync::NotSynchronised:
        return QStringLiteral("unsynchronised");
    case ClockSync::Unknown:
        break;
    }
    // Unknown, and any unlisted value, give "unknown".
    return QStringLiteral("unknown");
}

QByteArray healthJson(const StatusSnapshot& snapshot, const StatusMoment& moment) {
    const QStringList reasons = unhealthyReasons(snapshot, moment);
    QJsonObject body{{"status", reasons.isEmpty() ? "ok" : "failing"},
                     {"reasons", QJsonArray::fromStringList(reasons)}};
    if (const auto age = tickAgeMs(snapshot, moment))
        body.insert("engine_tick_age_seconds", double(*age) / 1000.0);
    // The compact JSON ends with a newline.
    return QJsonDocument(body).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace status
