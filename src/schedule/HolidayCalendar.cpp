#include "HolidayCalendar.h"

#include "SpreadTable.h"

#include <utility>

namespace {

QDate dateIn(const SpreadTable& table, int row, int col) {
    return QDate::fromString(table.cell(row, col).text.trimmed(), Qt::ISODate);
}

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
    if (from.addYears(1) <= to)
        return true;
    const int first = monthDay(from);
    const int last = monthDay(to);
    const int wanted = monthDay(day);
    if (first <= last)
        return first <= wanted && wanted <= last;
    return wanted >= first || wanted <= last; // over the new year
}

HolidayRow holidayRowAt(const SpreadTable& table, int row) {
    HolidayRow holiday;
    holiday.row = row;
    holiday.from = dateIn(table, row, HolidayFromCol);
    const bool toGiven = !table.cell(row, HolidayToCol).text.trimmed().isEmpty();
    holiday.to = toGiven ? dateIn(table, row, HolidayToCol) : holiday.from;
    holiday.yearly = ticked(table, row, HolidayYearlyCol);
    holiday.buzzer = ticked(table, row, HolidayBuzzerCol);
    holiday.aux = ticked(table, row, HolidayAuxCol);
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

std::optional<HolidayRow> holidayFor(const SpreadTable& table, ScheduleKind kind,
                                     const QDate& day) {
    for (int row = 1; row <= table.maxRows(); ++row) {
        HolidayRow holiday = holidayRowAt(table, row);
        if (holiday.silences(kind) && holiday.holds(day))
            return holiday;
    }
    return std::nullopt;
}
