/*
 * The rules every reader of a schedule table shares. scheduleTimes and rowsDueAt find what can
 * fall due at a minute. tableDay and dayColumn decide which weekday column applies, taking any
 * holiday or run-as day from the calendar. judgeMinute decides which ticked row goes out.
 * heldAction and itemLetters give what is sent. lastRelaySwitch chains all of these to walk back
 * through past minutes until it finds the item that last left the relay in a known state.
 */
#include "DispatchRules.h"

#include "SpreadTable.h"
#include "common/ItemOutcome.h"

#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {
const QString WeekdayTable = QStringLiteral("   MONTUEWEDTHUFRISATSUN");
} // namespace

bool isScheduleTime(const QString& text) {
    // The length check wants exactly five characters, so a time with blanks or extra characters
    // never falls due.
    return text.size() == 5 && QTime::fromString(text, QStringLiteral("HH:mm")).isValid();
}

QList<DueRow> rowsDueAt(const SpreadTable& table, const QString& minute) {
    QList<DueRow> rows;
    if (!isScheduleTime(minute))
        return rows;
    for (int row = 1; row <= table.maxRows(); ++row) {
        if (table.cell(row, TimeCol).text != minute)
            continue;
        DueRow due;
        due.row = row;
        due.time = minute;
        due.action = table.cell(row, ActionCol).text;
        // Cells are collected from column 1, so cells[c - 1] holds column c; judgeMinute relies on
        // this.
        for (int col = 1; col <= table.maxCols(); ++col)
            due.cells.append(table.cell(row, col).text);
        rows.append(due);
    }
    return rows;
}

QStringList scheduleTimes(const SpreadTable& table) {
    QStringList times;
    for (int row = 1; row <= table.maxRows(); ++row)
        if (const QString& time = table.cell(row, TimeCol).text; isScheduleTime(time))
            times.append(time);
    // Fixed-width "HH:MM" text sorts in time order, so a plain string sort and unique give each
    // time once, earliest first.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

int dayColumnForName(const QString& dayName) {
    const QString name = dayName.toUpper();
    // An empty name would be found at the very start; it is not a day.
    const qsizetype p = name.isEmpty() ? 0 : WeekdayTable.indexOf(name) + 1;
    return int(roundHalfEven(double(p - 1) / 3.0 + 2.0));
}

int dayColumn(const QDate& date) {
    if (!date.isValid())
        return dayColumnForName({});
    // The C locale always gives English short names. An invalid date gives column 2, which no
    // weekday has.
    return dayColumnForName(QLocale::c().dayName(date.dayOfWeek(), QLocale::ShortFormat));
}

const QStringList& weekdayHeaders() {
    static const QStringList headers{"Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
    return headers;
}

std::optional<double> boxNumber(const QString& text) {
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return number;
}

bool boxTicked(const QString& text) {
    const std::optional<double> number = boxNumber(text);
    // " 1 ", "-1" and "1.0" are ticked; "2", "0" and "" are not.
    return number && std::fabs(*number) == 1.0;
}

std::optional<HolidayRow> TableDay::holiday() const {
    // A calendar row silences the table only when its runAs is 0.
    return silenced() ? row : std::nullopt;
}

int TableDay::dayColumn() const {
    // A runAs of k picks weekday column FirstDayCol + k - 1, so 1 picks the first weekday column.
    return runsAsAnotherDay() ? FirstDayCol + row->runAs - 1 : ::dayColumn(date);
}

QString TableDay::note() const {
    return runsAsAnotherDay() ? qm::outcome::runAs(runAsText(row->runAs), row->description)
                              : QString();
}

QString TableDay::detailWith(const QString& detail) const {
    return qm::outcome::withDayNote(detail, note());
}

TableDay tableDay(const SpreadTable* holidays, ScheduleKind kind, const QDate& day) {
    // Without a calendar every day is a plain day.
    if (!holidays)
        return {day, std::nullopt};
    return {day, calendarRowFor(*holidays, kind, day)};
}

QList<JudgedRow> judgeMinute(const QList<DueRow>& rows, int dayColumn,
                             const std::optional<HolidayRow>& holiday) {
    QList<JudgedRow> judged;
    // 0 means no row has gone out yet; table rows start at 1. On a holiday it stays 0, so every
    // ticked row is judged Holiday, but the ticked rows are still ranked.
    int goingRow = 0;
    int ticked = 0;
    for (const DueRow& due : rows) {
        JudgedRow j{due, RowOutcome::NotTicked, 0, -1};
        // value() gives an empty text for a column past the row's cells, which counts as not
        // ticked.
        if (boxTicked(due.cells.value(dayColumn - 1))) {
            j.tickedRank = ticked++;
            if (holiday) {
                j.outcome = RowOutcome::Holiday;
            } else if (goingRow == 0) {
                j.outcome = RowOutcome::GoesOut;
                goingRow = due.row;
            } else {
                j.outcome = RowOutcome::SameMinute;
                j.goingRow = goingRow;
            }
        }
        judged.append(j);
    }
    return judged;
}

QList<JudgedRow> judgeMinute(const QList<DueRow>& rows, const TableDay& day) {
    return judgeMinute(rows, day.dayColumn(), day.holiday());
}

QString heldAction(ScheduleKind kind, const QString& cellText) {
    return kind == ScheduleKind::Buzzer ? cellText.toLower() : cellText.toUpper();
}

QString itemLetters(ScheduleKind kind, const QString& held) {
    if (kind == ScheduleKind::Buzzer)
        return buzzerLetter(held).value_or(QString());
    const QList<RelayStep> sequence = relaySequence(held);
    if (sequence.isEmpty())
        return relayLetter(held);
    QString letters;
    for (const RelayStep& step : sequence)
        letters += step.letter;
    return letters;
}

bool isRelaySwitch(const QString& held) {
    // "ALA" and "ALB" leave a known state but are sequences, so they are no switch.
    return relaySequence(held).isEmpty() && relayLeftOn(held).has_value();
}

std::optional<RelaySwitch> lastRelaySwitch(const SpreadTable& aux, const SpreadTable* holidays,
                                           const QDate& day, const QString& beforeMinute,
                                           int lookBackDays) {
    // Times come earliest first and are walked in reverse, so the first match found is the latest.
    const QStringList times = scheduleTimes(aux);
    const QDate firstDay = day.addDays(-lookBackDays);
    for (QDate date = day; date.isValid() && date >= firstDay; date = date.addDays(-1)) {
        const TableDay auxDay = tableDay(holidays, ScheduleKind::Aux, date);
        for (auto time = times.crbegin(); time != times.crend(); ++time) {
            // On `day`, only times before beforeMinute count; on the first day, only times at or
            // after it. With lookBackDays 1 and beforeMinute 08:00, that is today before 08:00,
            // then yesterday from 08:00 on. With lookBackDays 0 both tests hit one day and nothing
            // is found.
            if ((date == day && *time >= beforeMinute) ||
                (date == firstDay && *time < beforeMinute))
                continue;
            for (const JudgedRow& j : judgeMinute(rowsDueAt(aux, *time), auxDay)) {
                // Only the row that went out in its minute counts. If its action leaves no known
                // state, the search moves on to earlier minutes.
                if (j.outcome != RowOutcome::GoesOut)
                    continue;
                if (const auto on = relayLeftOn(heldAction(ScheduleKind::Aux, j.due.action)))
                    return RelaySwitch{date, *time, j.due, *on};
            }
        }
    }
    return std::nullopt;
}
