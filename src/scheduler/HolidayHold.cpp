// The holiday check of the dispatch: the items of a table that fall due on a plant
// holiday of that table are held back, not sent and not counted.
#include "Scheduler.h"

#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadModel.h"

void Scheduler::setHolidays(const SpreadModel* holidays) {
    holidayTable = holidays;
}

std::optional<HolidayRow> Scheduler::holidayOn(ScheduleKind kind, const QDate& day) const {
    if (!holidayTable)
        return std::nullopt;
    return holidayFor(*holidayTable, kind, day);
}
