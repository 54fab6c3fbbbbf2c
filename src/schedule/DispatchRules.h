#pragma once

#include "CommandLetters.h"
#include "HolidayCalendar.h"
#include "ScheduleKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class SpreadTable;

// What an item of a schedule table does on a date, as the dispatch does it: when it
// can fall due, whether it applies, which of the rows of one minute goes out, the
// letters it sends and where it leaves the relay. The scheduler sends by these
// rules, the Week tab draws by them and the table checks (rows of one minute) read
// them, so that no view of a table shows what the dispatch would not do. Reads the
// table data only (Qt Core).

// ---- when an item can fall due ----

// True for a well-formed "HH:MM" time, the only time text that can fall due. The
// text is compared as the table holds it: " 07:30" never falls due.
bool isScheduleTime(const QString& text);

// One row of a schedule table at the minute it falls due, as the table held it
// then: its time, its action as typed, and the texts of its cells by column
// (weekday boxes included).
struct DueRow {
    int row = 0;
    QString time;
    QString action; // column 2 as the table holds it ("3 SEC", "on")
    QStringList cells;
};

// The rows of a table whose time is `minute` ("HH:MM"), in row order.
QList<DueRow> rowsDueAt(const SpreadTable& table, const QString& minute);
// The times of a table that can fall due, each once, earliest first.
QStringList scheduleTimes(const SpreadTable& table);

// ---- whether it applies ----

// The weekday column of both tables for a day name: the position p of the
// upper-cased three-letter name in "   MONTUEWEDTHUFRISATSUN", then (p - 1) / 3 + 2
// taken to the nearest whole number. MON 3 ... SUN 9; a name not in the table gives
// p = 0 and so column 2.
int dayColumnForName(const QString& dayName);
// The weekday column for a date, from its English day name whatever the locale.
int dayColumn(const QDate& date);

// The weekday columns' headers of both tables, Monday first, as the tables show and
// the files write them ("Thr" for Thursday).
const QStringList& weekdayHeaders();

// A weekday box's text read as the dispatch reads it: blanks trimmed, a number
// ("1", "-1", "1.0"); nothing for a text that is no number (empty, "yes").
std::optional<double> boxNumber(const QString& text);
// The box is ticked when it reads as a number of size 1; anything else is not.
bool boxTicked(const QString& text);

// What a date is for one table, by the row of the plant calendar that decides it
// (calendarRowFor, HolidayCalendar.h): a plain day, on which the items ticked for
// its own weekday apply; a holiday of the table, on which its items send nothing; or
// a day that runs as another weekday, on which the items ticked for that weekday
// apply.
struct TableDay {
    QDate date;
    std::optional<HolidayRow> row; // the calendar row that decides; none: a plain day

    bool silenced() const { return row && row->runAs == 0; }
    bool runsAsAnotherDay() const { return row && row->runAs != 0; }
    // The holiday that silences the table, if any.
    std::optional<HolidayRow> holiday() const;
    // The weekday column whose boxes decide: the RUN AS day's, else the date's own.
    int dayColumn() const;
    // What each history line of the table's items that day carries besides its own
    // detail: "run as Sat: Inventory" on a day that runs as another weekday, else
    // nothing.
    QString note() const;
    // A line's detail with the day's note: the detail, the note, or "<detail>; <note>".
    QString detailWith(const QString& detail) const;
};
// The table `kind` on `day` by the calendar `holidays` (none: no calendar).
TableDay tableDay(const SpreadTable* holidays, ScheduleKind kind, const QDate& day);

// An aux item goes out this long after the buzzer part of its minute. The day its
// wait ends on decides whether it applies (its box, its holiday, the weekday it runs
// as): the item's own day, unless its minute's first tick came in the last seconds
// of 23:59.
constexpr float AuxDelaySeconds = 9;

// What becomes of each row of one table that falls due in one minute. The circuit
// plays one pattern at a time: of the rows ticked for the day (for the weekday it
// runs as), the first in row order goes out; each other ticked row is not sent, for
// it shares the minute. A row not ticked for the day is passed; on a holiday of the
// table every ticked row is held back.
enum class RowOutcome { GoesOut, NotTicked, Holiday, SameMinute };
struct JudgedRow {
    DueRow due;
    RowOutcome outcome = RowOutcome::NotTicked;
    int goingRow = 0; // SameMinute: the row that goes out instead
    // Among the rows ticked for the day, in row order: 0 for the first (the one that
    // goes out unless it is a holiday); -1 for a row not ticked.
    int tickedRank = -1;
};
// The rows of one minute in row order, judged by the boxes of weekday column
// `dayColumn` with the table's holiday of that day.
QList<JudgedRow> judgeMinute(const QList<DueRow>& rows, int dayColumn,
                             const std::optional<HolidayRow>& holiday);
// The same for the table on `day` (for an aux item, the day its wait ends on).
QList<JudgedRow> judgeMinute(const QList<DueRow>& rows, const TableDay& day);

// ---- what it sends ----

// An action as the dispatch reads it: a buzzer pattern in lower case ("5 sec"), an
// aux action in upper case ("ON"). Blanks are kept: " ON " is no relay switch and is
// sent as it stands.
QString heldAction(ScheduleKind kind, const QString& cellText);

// Every letter an item with the held action `held` puts on the line, in order (a
// relay sequence's letters one after the other); empty when it sends nothing: an
// empty action, or seconds with no letter (CommandLetters.h).
QString itemLetters(ScheduleKind kind, const QString& held);

// Whether an aux item switches the relay on or off by itself ("ON", "C", "OFF",
// "O"); a sequence ("ALA", "ALB") plays a pattern, and any other text is a letter
// of its own.
bool isRelaySwitch(const QString& held);

// ---- where it leaves the relay ----

// The latest aux item before `beforeMinute` ("HH:MM") of `day`, back to that minute
// `lookBackDays` days earlier, that would have gone out and leaves the relay in a
// known state (relayLeftOn); an item that goes out but leaves no known state, such
// as a letter typed in, is passed over for the one before it.
struct RelaySwitch {
    QDate day;
    QString time;
    DueRow item;
    bool leftOn = false;
};
std::optional<RelaySwitch> lastRelaySwitch(const SpreadTable& aux, const SpreadTable* holidays,
                                           const QDate& day, const QString& beforeMinute,
                                           int lookBackDays);
