#pragma once

#include "StatusSnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <optional>

// The moment a request is answered: the wall clock for what is shown, and a clock
// that never steps for ages.
struct StatusMoment {
    QDateTime now;
    std::chrono::steady_clock::time_point steady;

    static StatusMoment current();
};

namespace status {

// The engine counts as stalled when its last tick is older than this.
constexpr qint64 EngineTickMaxAgeMs = 2000;

// The reasons the health check gives, each a short stable word, in this order.
inline const QString PortClosed = QStringLiteral("port_closed");
inline const QString CircuitNotAnswering = QStringLiteral("circuit_not_answering");
inline const QString ClockUnsynchronised = QStringLiteral("clock_unsynchronised");
inline const QString EngineStalled = QStringLiteral("engine_stalled");
inline const QString ScheduleFileProblem = QStringLiteral("schedule_file_problem");

// Milliseconds since the engine's last tick; none before its first.
std::optional<qint64> tickAgeMs(const StatusSnapshot& snapshot, const StatusMoment& moment);

// What keeps the program from being healthy; empty: healthy. A circuit or clock not
// checked yet is no reason; a circuit behind a closed or lost port is not judged.
QStringList unhealthyReasons(const StatusSnapshot& snapshot, const StatusMoment& moment);

// The line to the circuit in one word: "no_port", "device_lost", "answering",
// "not_answering", "not_checked".
QString circuitWord(const HealthState& health);
// The clock's synchronisation in one word: "synchronised", "unsynchronised",
// "unknown".
QString clockWord(const HealthState& health);

// The health check's body: {"status":"ok","reasons":[],...} or
// {"status":"failing","reasons":["port_closed"],...}.
QByteArray healthJson(const StatusSnapshot& snapshot, const StatusMoment& moment);

} // namespace status
