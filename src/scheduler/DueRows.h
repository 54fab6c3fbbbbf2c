#pragma once

#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class SpreadModel;

// One row of a schedule table at the minute it falls due, as the table held it
// then: its time, its action as typed, and the values of its cells by column
// (weekday boxes included).
struct DueRow {
    int row = 0;
    QString time;
    QString action; // column 2 as the table holds it ("3 SEC", "on")
    QStringList cells;
};

// The rows of a table whose time is `minute` ("HH:MM"), in row order.
QList<DueRow> rowsDueAt(const SpreadModel& table, const QString& minute);
// The well-formed times of a table, each once, earliest first.
QStringList scheduleTimes(const SpreadModel& table);

// A weekday box counts as ticked when its value is a number of size 1; anything
// that does not read as a number counts as not ticked (and is logged).
bool tickedOn(const DueRow& row, const QDate& day);

// What becomes of each row of one table that falls due in one minute. The circuit
// plays one pattern at a time: of the rows ticked for the day, the first in row
// order goes out; each other ticked row is not sent, for it shares the minute. A
// row not ticked for the day is passed; on a holiday of the table every ticked row
// is held back.
enum class RowOutcome { GoesOut, NotTicked, Holiday, SameMinute };
struct JudgedRow {
    DueRow due;
    RowOutcome outcome = RowOutcome::NotTicked;
    int goingRow = 0; // SameMinute: the row that goes out instead
};
// The rows in row order, judged for `day` with the table's holiday of that day.
QList<JudgedRow> judgeMinute(const QList<DueRow>& rows, const QDate& day,
                             const std::optional<HolidayRow>& holiday);
