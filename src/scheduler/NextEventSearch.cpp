/*
 * Finds a table's next item by scanning its rows in table order for the first well-formed time
 * after, or at, the reference minute.
 */
#include "NextEventSearch.h"

#include "SchedulerTexts.h"

#include "schedule/DispatchRules.h"
#include "schedule/SpreadTable.h"

namespace {
bool qualifies(const QString& time, const QString& now, SearchFrom from) {
    if (!isScheduleTime(time))
        return false;
    // Well-formed "HH:MM" texts are zero-padded, so character order is time order.
    const int order = QString::compare(time, now, Qt::CaseSensitive); // ordinal
    // After excludes the reference minute itself; AtOrAfter takes it.
    return from == SearchFrom::After ? order > 0 : order >= 0;
}

NextEvent readRow(const SpreadTable& table, ScheduleKind kind, int row) {
    NextEvent event;
    event.row = row;
    event.time = table.cell(row, TimeCol).text;
    event.action = heldAction(kind, table.cell(row, ActionCol).text);
    return event;
}
} // namespace

NextEvent findNextEvent(const SpreadTable& table, ScheduleKind kind, const QString& now,
                        SearchFrom from) {
    const int rows = table.maxRows();
    for (int row = 1; row <= rows; ++row)
        if (qualifies(table.cell(row, TimeCol).text, now, from))
            return readRow(table, kind, row);
    return readRow(table, kind, 1); // wrap: row 1, to fall due on a later day
}
