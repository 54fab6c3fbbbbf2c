#pragma once

#include "common/Clock.h"
#include "common/LetterLine.h"
#include "schedule/SpreadModel.h"
#include "scheduler/Scheduler.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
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

// The line a test gives the scheduler in place of the serial link: it has a port
// unless made with port 0, and records each text it took with the clock's reading.
// `answer` says what becomes of a write (written, unless a test says otherwise; it
// may throw, as a failing driver might).
struct RecordingLine : LetterLine {
    explicit RecordingLine(qint16 port = 1) : port(port) {}

    struct Sent {
        QDateTime when;
        QString text;
    };
    qint16 port;
    std::function<qm::WriteOutcome(const QString&)> answer = [](const QString&) {
        return qm::WriteOutcome::done();
    };
    QList<Sent> sent;     // the texts written
    QStringList attempts; // every text handed to the line, written or not

    bool hasPort() const override { return port != 0; }
    qm::WriteOutcome send(const QString& text) override;
};

// The minute timer's firing at the test clock's reading, as the timer itself fires:
// armed again for the next minute, then the dispatch.
void fireMinuteTimer(Scheduler& scheduler);

// The scheduler reads copies of these tables from now on, published after every
// change as the schedule book publishes its own; null leaves a table as it is.
void followTables(Scheduler& scheduler, const SpreadModel* buzzer, const SpreadModel* aux,
                  const SpreadModel* holidays = nullptr);

// A scheduler on two tables and a test clock, with every label and every sent text
// recorded.
struct SchedulerRig {
    explicit SchedulerRig(const QDateTime& start, qint16 port = 1);

    using Sent = RecordingLine::Sent;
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
    RecordingLine line;
    Scheduler scheduler{line};

    QList<Sent>& sent = line.sent;
    QList<Line> lines;
    QString DClock, AC, Display, Alarm, AlarmU, AID, AIDU;

    QStringList sentTexts() const;
    // Sends as "HH:mm:ss text", for comparisons that include the moment.
    QStringList sentAt() const;
    // History lines as "dd HH:mm:ss table/row outcome", with ": detail" when there is
    // one.
    QStringList lineTexts() const;
    // The scheduler reads these tables instead.
    void followTables(const SpreadModel& buzzer, const SpreadModel& aux) {
        ::followTables(scheduler, &buzzer, &aux);
    }
    void followHolidays(const SpreadModel& holidays) {
        ::followTables(scheduler, nullptr, nullptr, &holidays);
    }
    // Runs the tick every 800 ms from now until `until`, as the backstop tick would,
    // and the steps the clock holds as they fall due.
    void tickUntil(const QDateTime& until);
};
