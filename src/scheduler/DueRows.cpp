/*
 * Finds and judges the rows of one schedule table that fall due in one minute. rowsDueAt copies
 * every row whose time cell equals the minute, cells included. tickedOn reads a due row's box for
 * a day. judgeMinute combines these with the day's holiday to pick the single row that goes out,
 * and scheduleTimes gives the table's distinct times in order.
 */
#include "DueRows.h"

#include "SchedulerTexts.h"

#include "common/Logging.h"
#include "schedule/SpreadModel.h"

#include <algorithm>
#include <cmath>

QList<DueRow> rowsDueAt(const SpreadModel& table, const QString& minute) {
    QList<DueRow> rows;
    // A text that is not a schedule time gives no rows, even if a time cell holds the same text.
    if (!isScheduleTime(minute))
        return rows;
    for (int row = 1; row <= table.maxRows(); ++row) {
        if (table.cell(row, TimeCol).text != minute)
            continue;
        DueRow due;
        due.row = row;
        due.time = minute;
        due.action = table.cell(row, ActionCol).text;
        // Cells are copied from column 1, so cells[0] is column 1; tickedOn reads column - 1 for
        // that reason.
        for (int col = 1; col <= table.maxCols(); ++col)
            due.cells.append(table.cell(row, col).text);
        rows.append(due);
    }
    return rows;
}

QStringList scheduleTimes(const SpreadModel& table) {
    QStringList times;
    for (int row = 1; row <= table.maxRows(); ++row)
        if (const QString& time = table.cell(row, TimeCol).text; isScheduleTime(time))
            times.append(time);
    // Zero-padded "HH:MM" texts sort as text in time order ("09:05" before "10:00"). unique needs
    // the sort first to drop every duplicate.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

bool tickedOn(const DueRow& row, const QDate& day) {
    const int column = dayColumn(day);
    // A row with fewer cells than the day's column gives an empty text here, which is logged and
    // taken as unticked.
    const QString value = row.cells.value(column - 1).trimmed();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber) {
        qCWarning(lcScheduler).noquote()
            << QStringLiteral("row %1, column %2 holds \"%3\", not a number: taken as unticked")
                   .arg(row.row)
                   .arg(column)
                   .arg(value);
        return false;
    }
    // 1, 1.0 and -1 all count as ticked; 0 or 2 read as numbers but are not ticked, and are not
    // logged.
    return std::fabs(number) == 1.0;
}

QList<JudgedRow> judgeMinute(const QList<DueRow>& rows, const QDate& day,
                             const std::optional<HolidayRow>& holiday) {
    QList<JudgedRow> judged;
    // 0 means no row chosen yet; table rows start at 1.
    int goingRow = 0;
    for (const DueRow& due : rows) {
        JudgedRow j{due, RowOutcome::NotTicked, 0};
        if (!tickedOn(due, day))
            j.outcome = RowOutcome::NotTicked;
        else if (holiday)
            j.outcome = RowOutcome::Holiday;
        else if (goingRow == 0) {
            j.outcome = RowOutcome::GoesOut;
            goingRow = due.row;
        } else {
            j.outcome = RowOutcome::SameMinute;
            j.goingRow = goingRow;
        }
        judged.append(j);
    }
    return judged;
}
