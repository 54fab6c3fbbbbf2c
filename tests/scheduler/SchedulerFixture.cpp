/*
 * Builds what the scheduler tests run on: schedule tables laid out in time, action and weekday-box
 * columns, a line that records each write against the test clock, and a rig that wires a Scheduler
 * to its own two tables, its labels and its history. followTables gives the scheduler a copy of
 * each table at once and again each time that table's publisher publishes, and the rig calls it
 * while it is being built, so rows a test fills in later reach the scheduler through the
 * publisher. tickUntil drives the tick and the test clock forward together.
 */
#include "SchedulerFixture.h"

#include "schedule/TablePublisher.h"
#include "scheduler/MinuteTimer.h"

// Column 1 holds the time, 2 the action and 3 to 9 the boxes from Monday to Sunday. Both the
// column defaults and every row from 1 to `rows` get these formats and a "1", so each row starts
// ticked on every day. Row 0 and column 0 are left as the model makes them.
std::unique_ptr<SpreadModel> makeScheduleTable(int rows) {
    auto table = std::make_unique<SpreadModel>(rows, 10);
    table->setColumnDefaultFormat(1, CellFormat::time());
    for (int col = 3; col <= 9; ++col) {
        table->setColumnDefaultFormat(col, CellFormat::checkBox());
        table->setColumnDefaultText(col, QStringLiteral("1"));
    }
    for (int row = 1; row <= rows; ++row) {
        table->setCellFormat(row, 1, CellFormat::time());
        for (int col = 3; col <= 9; ++col) {
            table->setCellFormat(row, col, CellFormat::checkBox());
            table->setCellText(row, col, QStringLiteral("1"));
        }
    }
    return table;
}

// days.mid(d, 1) is empty once `days` runs short, so "101" ticks Monday and Wednesday, clears
// Tuesday and leaves Thursday to Sunday with empty text.
void putItem(SpreadModel& table, int row, const QString& time, const QString& action,
             const QString& days) {
    table.setCellText(row, 1, time);
    table.setCellText(row, 2, action);
    for (int d = 0; d < 7; ++d)
        table.setCellText(row, 3 + d, days.mid(d, 1));
}

// Year and month are fixed, so `day` alone picks the date. A time that is not in HH:mm:ss form
// gives an invalid QTime.
QDateTime at(int day, const QString& hhmmss) {
    return QDateTime(QDate(2026, 12, day), QTime::fromString(hhmmss, QStringLiteral("HH:mm:ss")));
}

// The text joins `attempts` before `answer` runs, so a write that throws is still listed there but
// never in `sent`, and the exception goes on to the caller. The moment recorded is qm::clock(),
// which is the rig's test clock while its ScopedClock is in place.
qm::WriteOutcome RecordingLine::send(const QString& text) {
    attempts.append(text);
    const qm::WriteOutcome outcome = answer(text);
    if (outcome.written)
        sent.append({qm::clock().now(), text});
    return outcome;
}

// Q_ASSERT checks only in debug builds; elsewhere a scheduler with no MinuteTimer child is
// dereferenced as null.
void fireMinuteTimer(Scheduler& scheduler) {
    MinuteTimer* timer = scheduler.findChild<MinuteTimer*>();
    Q_ASSERT(timer);
    timer->fire();
}

void followTables(Scheduler& scheduler, const SpreadModel* buzzer, const SpreadModel* aux,
                  const SpreadModel* holidays) {
    Scheduler* target = &scheduler;
    // The publisher is parented to the scheduler and deleted once its model is destroyed. Calling
    // `take` straight away means the scheduler holds the table before any publication arrives.
    const auto follow = [target](const SpreadModel* model, auto take) {
        if (!model)
            return;
        auto* publisher = new TablePublisher(*model, target);
        QObject::connect(model, &QObject::destroyed, publisher, &QObject::deleteLater);
        QObject::connect(publisher, &TablePublisher::published, target, take);
        take(publisher->table());
    };
    follow(buzzer, [target](const SpreadTable& t) { target->setTable(ScheduleKind::Buzzer, t); });
    follow(aux, [target](const SpreadTable& t) { target->setTable(ScheduleKind::Aux, t); });
    follow(holidays, [target](const SpreadTable& t) { target->setHolidays(t); });
}

// Members are built in the order they are declared, so both tables and the line exist before the
// scheduler is built on them. The rig's own tables are followed at once; a later followTables on
// other tables adds publishers that replace them.
SchedulerRig::SchedulerRig(const QDateTime& start, qint16 port) : clock(start), line(port) {
    ::followTables(scheduler, Grid.get(), AGrid.get());
    // Each signal lands in the label the window shows it on.
    const auto into = [this](QString& label) {
        // Each label keeps only the last text its signal carried.
        return [&label](const QString& text) { label = text; };
    };
    QObject::connect(&scheduler, &Scheduler::clockTextChanged, into(DClock));
    QObject::connect(&scheduler, &Scheduler::commandCountChanged, into(AC));
    QObject::connect(&scheduler, &Scheduler::statusTextChanged, into(Display));
    QObject::connect(&scheduler, &Scheduler::nextBuzzerChanged, into(Alarm));
    QObject::connect(&scheduler, &Scheduler::nextAuxChanged, into(AlarmU));
    QObject::connect(&scheduler, &Scheduler::nextBuzzerRowChanged, into(AID));
    QObject::connect(&scheduler, &Scheduler::nextAuxRowChanged, into(AIDU));
    QObject::connect(&scheduler, &Scheduler::itemHandled,
                     [this](const QDateTime& when, ScheduleKind kind, int row,
                            const QString& action, const QString& letters, const QString& outcome,
                            const QString& detail) {
                         lines.append({when, kind, row, action, letters, outcome, detail});
                     });
}

// The first arg fills %1 and %2, and the later ones fill %3, %4 and %5 in turn. For example, row 1
// handled on the 14th at 12:00:00, with outcome "x" and detail "y", gives "14 12:00:00 <log
// name>/1 x: y".
QStringList SchedulerRig::lineTexts() const {
    QStringList texts;
    for (const Line& l : lines)
        texts << QStringLiteral("%1 %2/%3 %4%5")
                     .arg(l.when.toString(QStringLiteral("dd HH:mm:ss")), scheduleLogName(l.kind))
                     .arg(l.row)
                     .arg(l.outcome,
                          l.detail.isEmpty() ? QString() : QStringLiteral(": ") + l.detail);
    return texts;
}

QStringList SchedulerRig::sentTexts() const {
    QStringList texts;
    for (const Sent& s : sent)
        texts << s.text;
    return texts;
}

QStringList SchedulerRig::sentAt() const {
    QStringList texts;
    for (const Sent& s : sent)
        texts << s.when.toString(QStringLiteral("HH:mm:ss ")) + s.text;
    return texts;
}

void SchedulerRig::tickUntil(const QDateTime& until) {
    // The check comes before each tick, so a clock already at `until` runs none. From 11:59:50 to
    // 12:01:00 that makes 88 ticks, or fewer when a tick moves the clock on by itself, as the
    // scheduler's waits do.
    while (clock.now() < until) {
        scheduler.Timer1_Timer();
        clock.advanceMs(800);
        clock.runDueSteps(); // the steps a test holds back, as their timers would fire
    }
}
