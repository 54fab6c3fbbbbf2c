#pragma once

#include "health/HealthState.h"
#include "history/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <chrono>
#include <optional>

// A table's next item as the status server shows it.
struct StatusItem {
    QString time;   // "HH:MM"; empty: the table has no item ahead
    QString action; // the pattern, seconds or relay action as the table holds it
    int row = 0;
    QString description;

    bool operator==(const StatusItem&) const = default;
};

// What today is for one table in the plant calendar: a holiday (runAs empty), or
// a day run as another weekday ("Sat").
struct CalendarNote {
    QString table; // "buzzer" or "aux"
    QString runAs;
    QString description;

    bool operator==(const CalendarNote&) const = default;
};

// The program's state as the read-only status server shows it: a plain value the
// dispatch engine publishes after its tick, copied into the server's threads, which
// never touch the engine's objects.
struct StatusSnapshot {
    HealthState health;
    QString port;     // the serial device; empty: no port
    QString firmware; // the circuit's latest version reply; empty: none yet
    StatusItem nextBuzzer;
    StatusItem nextAux;
    QList<HistoryEntry> recentHistory; // the latest lines of this run, oldest first
    QList<CalendarNote> today;
    // Due items and button writes since start, by (table, outcome).
    QMap<QPair<QString, QString>, quint64> letters;
    // Seconds from the start of the item's minute to its letters, per table, for the
    // latest item sent (an aux item's designed wait taken off).
    QMap<QString, double> lateness;
    QDateTime startTime;
    // When the engine last ticked, on a clock that never steps; unset before.
    std::optional<std::chrono::steady_clock::time_point> tickSteady;

    static constexpr int RecentHistoryLines = 20;
};
