#pragma once

class SpreadGrid;

// The window's grids on the schedule book's tables: what the grid adds to a table's
// set-up (ScheduleTables.h) is its column widths, in the grid's unit. Run once per
// grid at start-up, `Grid` first.

// TIME 5.5, the action 7.4, each weekday 4, DESCRIPTION 24.6.
void setUpScheduleGrid(SpreadGrid& grid);
// FROM and TO 10, YEARLY 8, BUZZER 8.5, AUX 5, RUN AS 7, DESCRIPTION 30.
void setUpHolidayGrid(SpreadGrid& grid);
