#pragma once

#include "SameMinuteRows.h"

#include <QList>
#include <QString>

class SpreadGrid;
class SpreadModel;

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

// The leave handler's word on rows that share a minute and a ticked day
// (sameMinuteRows): one error box naming every such pair of the table. It shows
// when the table holds a pair that `lastFound`, the pairs this table had at its
// previous leave, did not hold; so a pair is told once, again only after it was
// gone, and an operator who keeps it on purpose is not asked at every leave.
// Updates `lastFound`; true when the box was shown.
bool tellSameMinuteRows(const SpreadModel& table, QList<SameMinutePair>& lastFound);

// That box's text: "~Rows 3 And 4 Fall In The Same Minute. Only Row 3 Sounds.", one
// such sentence for each pair, joined by AlarmCode::NewLine.
QString sameMinuteMessage(const QList<SameMinutePair>& pairs);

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
