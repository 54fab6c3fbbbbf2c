/*
 * Sets the column widths of the schedule grids and the holiday grid, in the grid's width unit.
 */
#include "ScheduleGrids.h"

#include "HolidayCalendar.h"
#include "ScheduleKind.h"
#include "SpreadGrid.h"

namespace {
constexpr double TimeWidth = 5.5;
constexpr double ActionWidth = 7.4;
constexpr double DayWidth = 4;
constexpr double DescriptionWidth = 24.6;

constexpr double DateWidth = 10;
constexpr double YearlyWidth = 8;
constexpr double BuzzerWidth = 8.5;
constexpr double AuxWidth = 5;
constexpr double RunAsWidth = 7;
constexpr double HolidayDescriptionWidth = 30;
} // namespace

void setUpScheduleGrid(SpreadGrid& grid) {
    // Every column from ActionCol to LastDayCol first gets the day width. The ActionCol width set
    // below then replaces it, so this loop must come first.
    for (int col = ActionCol; col <= LastDayCol; ++col)
        grid.setColWidth(col, DayWidth);
    grid.setColWidth(TimeCol, TimeWidth);
    grid.setColWidth(ActionCol, ActionWidth);
    grid.setColWidth(DescriptionCol, DescriptionWidth);
}

void setUpHolidayGrid(SpreadGrid& grid) {
    grid.setColWidth(HolidayFromCol, DateWidth);
    grid.setColWidth(HolidayToCol, DateWidth);
    grid.setColWidth(HolidayYearlyCol, YearlyWidth);
    grid.setColWidth(HolidayBuzzerCol, BuzzerWidth);
    grid.setColWidth(HolidayAuxCol, AuxWidth);
    grid.setColWidth(HolidayRunAsCol, RunAsWidth);
    grid.setColWidth(HolidayDescriptionCol, HolidayDescriptionWidth);
}
