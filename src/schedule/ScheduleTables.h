#pragma once

#include "ScheduleKind.h"

#include <QString>
#include <QStringList>

class SpreadFile;
class SpreadModel;

// The shape of the schedule book's tables (Qt Core): their headers, cell kinds,
// choice lists and files. The grids that show them add only their column widths
// (ScheduleGrids.h).

// The ten column headers of a schedule table, column 1 first.
QStringList scheduleHeaders(ScheduleKind kind);

// The action choices as the grid takes them: every choice followed by one tab
// (AlarmCode::TabChar). The buzzer list starts with the empty choice, the aux list
// ends with it.
QString scheduleChoiceList(ScheduleKind kind);

// Gives a schedule table its headers, cell kinds and action list, and ticks every
// weekday box, in every row and in the rows it grows later.
void setUpScheduleTable(SpreadModel& table, ScheduleKind kind);

// The table's file under the data drive ("C:"): \QUELMARK\ALARM.DAT for the
// buzzer table, \QUELMARK\ALARMAUX.DAT for the aux table.
QString scheduleFilePath(const QString& DataDrive, ScheduleKind kind);

// "FROM", "TO", "YEARLY", "BUZZER", "AUX", "RUN AS", "DESCRIPTION".
QStringList holidayHeaders();
// The RUN AS choices as the grid takes them: the empty choice (the row silences),
// then the tables' day headers "Mon" to "Sun", each followed by one tab.
QString runAsChoiceList();

// Gives the plant calendar (HolidayCols columns) 120 rows, its headers and cell
// kinds (two date columns, three boxes, the RUN AS list, text); a row starts with
// BUZZER and AUX ticked, YEARLY clear and RUN AS empty, in every row and in the rows
// it grows later.
void setUpHolidayTable(SpreadModel& table);
// The same for one row: the row formatter of the calendar's editing keys.
void setUpHolidayRow(SpreadModel& table, int row);

// The calendar's file as the book keeps it: the rows in use only, and RUN AS a
// column that a file of six columns leaves out (it loads with RUN AS empty, and a
// save leaves the column out while no row uses it). RUN AS reads "Mon" to "Sun" in
// any case, Thursday as "Thr" or "Thu", and is written as the tables' headers write
// it; a row with any other text there is left out.
void setUpHolidayFile(SpreadFile& file);

// \QUELMARK\HOLIDAY.DAT beside the schedule files.
QString holidayFilePath(const QString& DataDrive);
