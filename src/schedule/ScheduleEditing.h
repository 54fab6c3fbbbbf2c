#pragma once

#include <QString>

class SpreadGrid;

// The editing handlers of a schedule table, written once for both tables; the main
// window calls them from the twin event routines of `Grid` and `AGrid`.

// Gives the row the caller has addressed (the grid's Row) the cell kinds of the
// table set-up again: a time cell in column 1 and seven ticked, centred weekday
// boxes. Columns 2 and 10 are not touched. This is `updatedisplay` on `Grid` and
// `updatedisplayA` on `AGrid`.
void formatScheduleRow(SpreadGrid& grid);

// The leave handler's work on the table: sorts the rows by time (empty times last)
// and counts the items, that is the rows from row 1 down to the first one whose
// action is blank. Returns the count (0 to 120).
int sortAndCountSchedule(SpreadGrid& grid);

// "<count> Scheduled Items.", the status line after leaving a table.
QString scheduledItemsText(int count);

// The key handler: Ctrl+Del asks "Remove Line" and deletes the cursor's row, Ctrl+Ins
// asks "Insert Line" and inserts an empty row there (only with exactly Ctrl held,
// Shift 2); F1 with any modifiers lists these keys and drops the key (KeyCode 0).
// `formatRow` gives an inserted row, and the empty last row after a delete, the
// table's cell kinds again (formatScheduleRow for the schedule tables).
using RowFormatter = void (*)(SpreadGrid&);
void handleScheduleKeyDown(SpreadGrid& grid, int& KeyCode, int& Shift,
                           RowFormatter formatRow = formatScheduleRow);

// Key codes and shift state as the grid reports them.
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
constexpr int KeyF1 = 112;
constexpr int ShiftCtrlOnly = 2;
