#pragma once

#include "status/HealthCheck.h"
#include "status/StatusSnapshot.h"

#include <chrono>

// A snapshot of a program that is well: port open, circuit answering, clock
// synchronised, ticked a moment ago, two items ahead; and the moment it is read.
namespace fixtures {

inline const QDateTime Now = QDateTime(QDate(2026, 12, 14), QTime(7, 29, 55));

inline StatusMoment moment() {
    return {Now, std::chrono::steady_clock::time_point(std::chrono::hours(100))};
}

inline StatusSnapshot healthy() {
    StatusSnapshot snapshot;
    HealthState& health = snapshot.health;
    health.portOpen = true;
    health.circuit = CircuitAnswer::Answering;
    health.clock = ClockSync::Synchronised;
    health.lastLetters = QStringLiteral("a");
    health.lastLetterTime = Now.addSecs(-90);
    snapshot.port = QStringLiteral("/dev/ttyUSB0");
    snapshot.firmware = QStringLiteral("v03/10/05:OK");
    snapshot.nextBuzzer = {QStringLiteral("07:30"), QStringLiteral("#####"), 3,
                           QStringLiteral("Shift change <early>")};
    snapshot.nextAux = {QStringLiteral("16:30"), QStringLiteral("ON"), 1, QStringLiteral("Lights")};
    snapshot.startTime = QDateTime(QDate(2026, 12, 14), QTime(6, 0));
    snapshot.tickSteady = moment().steady - std::chrono::milliseconds(300);
    return snapshot;
}

} // namespace fixtures
