/*
 * Reads the holidays table's cells into HolidayRow values and decides which row, if any, governs a
 * day for one schedule table. holidayRowAt turns a row's texts into dates, ticks and a RUN AS
 * weekday. calendarRowFor scans every row from the top with it and HolidayRow::holds, and
 * holidayFor keeps the deciding row only when it silences. invalidHolidayRows reuses holidayRowAt
 * to list rows that hold a FROM date but can never match.
 */
#include "HolidayCalendar.h"

#include "DispatchRules.h"
#include "SpreadTable.h"

#include <utility>

namespace {

// Trimmed ISO text, YYYY-MM-DD; an empty or malformed cell gives an invalid QDate, which valid()
// and holds() then reject.
QDate dateIn(const SpreadTable& table, int row, int col) {
    return QDate::fromString(table.cell(row, col).text.trimmed(), Qt::ISODate);
}

// Only the exact text "1" after trimming counts as ticked; "0", "yes" or a blank cell do not.
bool ticked(const SpreadTable& table, int row, int col) {
    return table.cell(row, col).text.trimmed() == QLatin1String("1");
}

// Month and day as one ordered number, 101 (01-01) to 1231 (12-31).
int monthDay(const QDate& date) {
    return date.month() * 100 + date.day();
}

} // namespace

bool HolidayRow::holds(const QDate& day) const {
    if (!valid() || !day.isValid())
        return false;
    if (!yearly)
        return from <= day && day <= to;
    // For example, 2024-03-01 to 2025-03-01: FROM plus one year equals TO, so every month and day
    // of any year holds.
    if (from.addYears(1) <= to)
        return true;
    const int first = monthDay(from);
    const int last = monthDay(to);
    // For 12-24 to 01-02, first is 1224 and last is 102, so first > last: 12-30 (1230) holds, and
    // 01-05 (105) does not.
    const int wanted = monthDay(day);
    if (first <= last)
        return first <= wanted && wanted <= last;
    return wanted >= first || wanted <= last; // over the new year
}

HolidayRow holidayRowAt(const SpreadTable& table, int row) {
    HolidayRow holiday;
    holiday.row = row;
    holiday.from = dateIn(table, row, HolidayFromCol);
    // Only an empty TO falls back to FROM; a TO holding unreadable text stays invalid, so
    // invalidHolidayRows lists that row.
    const bool toGiven = !table.cell(row, HolidayToCol).text.trimmed().isEmpty();
    holiday.to = toGiven ? dateIn(table, row, HolidayToCol) : holiday.from;
    holiday.yearly = ticked(table, row, HolidayYearlyCol);
    holiday.buzzer = ticked(table, row, HolidayBuzzerCol);
    holiday.aux = ticked(table, row, HolidayAuxCol);
    // Neither the grid's list nor the file puts another text there; a text that
    // names no weekday reads as empty.
    holiday.runAs = runAsWeekday(table.cell(row, HolidayRunAsCol).text).value_or(0);
    holiday.description = table.cell(row, HolidayDescriptionCol).text;
    return holiday;
}

QList<int> invalidHolidayRows(const SpreadTable& table) {
    QList<int> rows;
    for (int row = 1; row <= table.maxRows(); ++row) {
        const HolidayRow holiday = holidayRowAt(table, row);
        if (holiday.from.isValid() && !holiday.valid())
            rows.append(row);
    }
    return rows;
}

std::optional<int> runAsWeekday(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty())
        return 0;
    if (name.compare(QLatin1String("Thu"), Qt::CaseInsensitive) == 0)
        return 4;
    const QStringList& headers = weekdayHeaders();
    for (int day = 1; day <= int(headers.size()); ++day)
        if (name.compare(headers.at(day - 1), Qt::CaseInsensitive) == 0)
            return day;
    return std::nullopt;
}

QString runAsText(int weekday) {
    return weekday >= 1 && weekday <= 7 ? weekdayHeaders().at(weekday - 1) : QString();
}

std::optional<HolidayRow> calendarRowFor(const SpreadTable& table, ScheduleKind kind,
                                         const QDate& day) {
    std::optional<HolidayRow> yearly;
    for (int row = 1; row <= table.maxRows(); ++row) {
        HolidayRow holiday = holidayRowAt(table, row);
        if (!holiday.selects(kind) || !holiday.holds(day))
            continue;
        if (!holiday.yearly)
            return holiday; // the first one-off row: nothing can come before it
        if (!yearly)
            yearly = std::move(holiday);
    }
    return yearly;
}

std::optional<HolidayRow> holidayFor(const SpreadTable& table, ScheduleKind kind,
                                     const QDate& day) {
    std::optional<HolidayRow> decides = calendarRowFor(table, kind, day);
    // A deciding row with a RUN AS weekday masks any silencing row below it, so the day gives no
    // holiday here.
    if (decides && decides->silences(kind))
        return decides;
    return std::nullopt;
}
