#pragma once

#include <QList>
#include <QString>

class SpreadGrid;

// The plant calendar `HGrid` (the holidays table) on its tab "Calendar": its editing
// row formatter and its leave handler. Its shape and file are the schedule book's
// (ScheduleTables.h, ScheduleBook); what its rows make of a day is HolidayCalendar's.

// Gives the addressed row (the grid's Row) the cell kinds of the set-up again, with
// BUZZER and AUX ticked and YEARLY clear: the row formatter of the editing keys.
void formatHolidayRow(SpreadGrid& grid);

// The leave handler: sorts the rows by FROM (empty last), then names the rows
// whose TO is before their FROM in one error box. Those rows silence nothing.
// Returns their numbers.
QList<int> sortAndCheckHolidays(SpreadGrid& grid);

// The text of that box, for the rows given (at least one).
QString holidayOrderMessage(const QList<int>& rows);
