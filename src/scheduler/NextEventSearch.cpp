#include "NextEventSearch.h"

#include "GridAddressKeeper.h"
#include "SchedulerTexts.h"

#include "schedule/SpreadGrid.h"

namespace {
constexpr int TimeColumn = 1;
constexpr int ActionColumn = 2;

bool qualifies(const QString& time, const QString& now, SearchFrom from) {
    if (!isScheduleTime(time))
        return false;
    const int order = QString::compare(time, now, Qt::CaseSensitive); // ordinal
    return from == SearchFrom::After ? order > 0 : order >= 0;
}

NextEvent readRow(SpreadGrid& grid, ScheduleKind kind, int row) {
    NextEvent event;
    event.row = row;
    grid.setRow(row);
    grid.setCol(TimeColumn);
    event.time = grid.Text();
    grid.setCol(ActionColumn);
    const QString action = grid.Text();
    event.action = kind == ScheduleKind::Buzzer ? action.toLower() : action.toUpper();
    return event;
}
} // namespace

NextEvent findNextEvent(SpreadGrid& grid, ScheduleKind kind, const QString& now, SearchFrom from) {
    const GridAddressKeeper keep(grid);
    const int rows = grid.MaxRows();
    grid.setCol(TimeColumn);
    for (int row = 1; row <= rows; ++row) {
        grid.setRow(row);
        if (qualifies(grid.Text(), now, from))
            return readRow(grid, kind, row);
    }
    return readRow(grid, kind, 1); // wrap: row 1, to fall due on a later day
}
