#pragma once

#include "ScheduleKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class SpreadTable;

// The holidays table `HGrid`: plant holidays and shutdown days on which a schedule
// table sends nothing. Part of the table data (Qt Core only), so the scheduler can
// read it. Six columns, 120 rows.
constexpr int HolidayRows = 120;
constexpr int HolidayCols = 6;
constexpr int HolidayFromCol = 1;   // the first day, YYYY-MM-DD
constexpr int HolidayToCol = 2;     // the last day; empty: the first day alone
constexpr int HolidayYearlyCol = 3; // the same month and days every year
constexpr int HolidayBuzzerCol = 4; // silences the buzzer table
constexpr int HolidayAuxCol = 5;    // silences the aux table
constexpr int HolidayDescriptionCol = 6;

// One row of the holidays table, read from its cell texts.
struct HolidayRow {
    int row = 0;
    QDate from;
    QDate to; // equal to `from` when the TO cell is empty
    bool yearly = false;
    bool buzzer = false;
    bool aux = false;
    QString description;

    // FROM is a date and TO, when given, is not before it. A row that is not valid
    // never matches.
    bool valid() const { return from.isValid() && to.isValid() && to >= from; }
    bool silences(ScheduleKind kind) const { return kind == ScheduleKind::Buzzer ? buzzer : aux; }
    // The row's days hold `day`: from..to, or for a yearly row the same month and
    // day span in any year. A yearly span may run over the new year (12-24 to
    // 01-02); a yearly 02-29 meets only leap years; a yearly span of a year or more
    // holds every day.
    bool holds(const QDate& day) const;
};

// The row from the table's cells; `from` is invalid for an empty or unreadable FROM.
HolidayRow holidayRowAt(const SpreadTable& table, int row);

// The rows that hold a FROM date but cannot match (TO before FROM), first row first.
QList<int> invalidHolidayRows(const SpreadTable& table);

// The first row of the table (top down) that silences `kind` on `day`, if any.
// Any matching row silences, whatever other rows say.
std::optional<HolidayRow> holidayFor(const SpreadTable& table, ScheduleKind kind, const QDate& day);
