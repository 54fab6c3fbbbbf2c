#pragma once

#include "ScheduleKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class SpreadTable;

// The plant calendar `HGrid` (the holidays table): plant holidays and shutdown days
// on which a schedule table sends nothing, and special days on which it runs as
// another weekday. Part of the table data (Qt Core only), so the scheduler can read
// it. Seven columns, 120 rows.
constexpr int HolidayRows = 120;
constexpr int HolidayCols = 7;
constexpr int HolidayFromCol = 1;   // the first day, YYYY-MM-DD
constexpr int HolidayToCol = 2;     // the last day; empty: the first day alone
constexpr int HolidayYearlyCol = 3; // the same month and days every year
constexpr int HolidayBuzzerCol = 4; // the row is for the buzzer table
constexpr int HolidayAuxCol = 5;    // the row is for the aux table
constexpr int HolidayRunAsCol = 6; // "Mon" ... "Sun": the days run as that weekday; empty: silenced
constexpr int HolidayDescriptionCol = 7;

// One row of the holidays table, read from its cell texts.
struct HolidayRow {
    int row = 0;
    QDate from;
    QDate to; // equal to `from` when the TO cell is empty
    bool yearly = false;
    bool buzzer = false;
    bool aux = false;
    int runAs = 0; // the weekday its days run as, 1 (Monday) to 7; 0: they are silenced
    QString description;

    // FROM is a date and TO, when given, is not before it. A row that is not valid
    // never matches.
    bool valid() const { return from.isValid() && to.isValid() && to >= from; }
    // The row is for the table: its BUZZER or AUX box is ticked.
    bool selects(ScheduleKind kind) const { return kind == ScheduleKind::Buzzer ? buzzer : aux; }
    // It is for the table and holds no RUN AS: that table sends nothing on its days.
    bool silences(ScheduleKind kind) const { return selects(kind) && runAs == 0; }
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

// The weekday a RUN AS text names, 1 (Monday) to 7: the tables' day headers "Mon" to
// "Sun" in any case, Thursday as "Thr" or "Thu", blanks around; 0 for an empty
// text; none for any other text.
std::optional<int> runAsWeekday(const QString& text);
// The RUN AS text of a weekday 1 to 7 as the tables' headers write it ("Thr"); empty
// for 0.
QString runAsText(int weekday);

// The row that decides what `day` is for the table `kind`, if any: of the valid rows
// that are for the table and hold the day, a one-off row wins over a yearly one, and
// among rows alike the first from the top. A row that silences and a row that runs
// as another weekday compete by the same rule.
std::optional<HolidayRow> calendarRowFor(const SpreadTable& table, ScheduleKind kind,
                                         const QDate& day);

// The row that silences `kind` on `day`: the deciding row, when it silences.
std::optional<HolidayRow> holidayFor(const SpreadTable& table, ScheduleKind kind, const QDate& day);
