#pragma once

#include "common/Clock.h"
#include "schedule/SpreadModel.h"
#include "scheduler/Scheduler.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

// A schedule table's data as the program sets it up: 120 rows, time cells in
// column 1, every weekday box ticked.
std::unique_ptr<SpreadModel> makeScheduleTable(int rows = 120);

// Puts one item into a row. `days` holds seven characters Monday to Sunday, '1'
// for ticked and '0' for not.
void putItem(SpreadModel& table, int row, const QString& time, const QString& action,
             const QString& days = QStringLiteral("1111111"));

// A local date and time: day 14 of December 2026 is a Monday.
QDateTime at(int day, const QString& hhmmss);

// The minute timer's firing at the test clock's reading, as the timer itself fires:
// armed again for the next minute, then the dispatch.
void fireMinuteTimer(Scheduler& scheduler);

// A scheduler on two tables and a test clock, with every label and every sent text
// recorded.
struct SchedulerRig {
    explicit SchedulerRig(const QDateTime& start, qint16 port = 1);

    struct Sent {
        QDateTime when;
        QString text;
    };
    // One history line, as the scheduler tells it.
    struct Line {
        QDateTime when;
        ScheduleKind kind;
        int row;
        QString action, letters, outcome, detail;
    };

    qm::TestClock clock;
    qm::ScopedClock useClock{clock};
    std::unique_ptr<SpreadModel> Grid = makeScheduleTable();
    std::unique_ptr<SpreadModel> AGrid = makeScheduleTable();
    Scheduler scheduler{Grid.get(), AGrid.get()};

    QList<Sent> sent;
    QList<Line> lines;
    QString DClock, AC, Display, Alarm, AlarmU, AID, AIDU;

    QStringList sentTexts() const;
    // Sends as "HH:mm:ss text", for comparisons that include the moment.
    QStringList sentAt() const;
    // History lines as "dd HH:mm:ss table/row outcome", with ": detail" when there is
    // one.
    QStringList lineTexts() const;
    // Runs the tick every 800 ms from now until `until`, as Timer1 would.
    void tickUntil(const QDateTime& until);
};
