#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SpreadGrid;

// The holidays table `HGrid` on its tab "Holidays": its set-up, its file
// \QUELMARK\HOLIDAY.DAT beside the schedule files, and its leave handler. Which
// days it silences is HolidayCalendar's.

// "FROM", "TO", "YEARLY", "BUZZER", "AUX", "DESCRIPTION".
QStringList holidayHeaders();

// `grid` is made with HolidayCols columns. Headers, cell kinds (two date columns,
// three boxes, text), widths and 120 rows;
// a new row starts with BUZZER and AUX ticked and YEARLY clear. The table saves
// only the rows that hold data.
void setUpHolidayTable(SpreadGrid& grid);

// Gives the addressed row (the grid's Row) the cell kinds of the set-up again, with
// BUZZER and AUX ticked and YEARLY clear: the row formatter of the editing keys.
void formatHolidayRow(SpreadGrid& grid);

QString holidayFilePath(const QString& DataDrive);

// Loads the table and gives it 120 rows. A missing file means no holidays: the
// table stays as it is and that is no problem. True when the file is there but
// did not load completely, or holds a row whose TO is before its FROM (which
// silences nothing); the reasons and those rows are in the log.
bool loadHolidays(SpreadGrid& grid, const QString& DataDrive);

// Writes HOLIDAY.DAT when the table holds a row or the file is there already, so
// that a plant without holidays gets no new file. No box. True unless the save
// failed.
bool writeHolidays(SpreadGrid& grid, const QString& DataDrive);
// The box of a failed holidays save: "~Error Saving Holidays".
void tellHolidaySaveFailed();
// writeHolidays, then that box on failure; a success shows nothing.
bool saveHolidays(SpreadGrid& grid, const QString& DataDrive);

// The leave handler: sorts the rows by FROM (empty last), then names the rows
// whose TO is before their FROM in one error box. Those rows silence nothing.
// Returns their numbers.
QList<int> sortAndCheckHolidays(SpreadGrid& grid);

// The text of that box, for the rows given (at least one).
QString holidayOrderMessage(const QList<int>& rows);
