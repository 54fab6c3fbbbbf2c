#pragma once

#include <QString>
#include <QStringList>

class SpreadGrid;

// Loading and saving the two schedule tables, `Grid` (buzzer) and `AGrid` (aux),
// and with them the holidays table, under the data drive. A load takes the rows of
// a file that read correctly and leaves out the others (each logged with its line
// and reason); a file that cannot be read at all leaves the table as it was. A
// schedule table is then put in time order, as leaving it does, and its rows that
// share a minute and a ticked day are named in the log. Either way the row count is
// set to 120, and no box is shown: an unattended start must not wait for an answer.

// What loading the tables found.
struct ScheduleLoadReport {
    // The files that are there but did not load completely ("ALARM.DAT",
    // "ALARMAUX.DAT", "HOLIDAY.DAT"), or, for HOLIDAY.DAT, hold a row whose TO is
    // before its FROM; a missing file is a first start, not a problem.
    QStringList problemFiles;
    // The schedule files whose table has rows that share a minute and a ticked day.
    QStringList sameMinuteFiles;

    bool complete() const { return problemFiles.isEmpty(); }
    // What `Display` shows after the load, given what it shows now:
    // "SCHEDULE FILE PROBLEM: ALARM.DAT" (every such file named) when a file has a
    // problem; else "SAME-MINUTE ROWS: ALARM.DAT" when a table has such rows;
    // "READY." in place of an earlier one of these once the files are clear; else
    // the text it shows.
    QString displayText(const QString& shown) const;
};

// Loads one table from `path` and gives it `rows` rows. True when the file is
// there but did not load completely: refused, rows left out, or rows with data
// beyond the last row (which the table cannot hold). The details go to the log.
bool loadTableFile(SpreadGrid& grid, const QString& path, int rows);

// Start-up: loads both tables, writes the buzzer table's "Alarm" header back (a
// file may carry another) and sets both row counts to 120; then the holidays
// table, when given. Every problem goes to the log, the report's summary line too.
ScheduleLoadReport loadSchedulesAtStartUp(SpreadGrid& Grid, SpreadGrid& AGrid,
                                          const QString& DataDrive, SpreadGrid* HGrid = nullptr);

// Refresh: the same loads, but the headers stay as the files have them. The caller
// then runs its activation work and shows "`Schedule Refreshed".
ScheduleLoadReport reloadSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive,
                                   SpreadGrid* HGrid = nullptr);

// The Save button: lets pending events run, writes the buzzer table, the aux table
// and, when given, the holidays table, and only then tells the operator, so that no
// box stands open over a file not yet written: "`Schedule Saved" or "~Error Saving
// Schedule" for the buzzer table, "~Error Saving Schedule" for a failed aux table,
// "~Error Saving Holidays" for a failed holidays table. True when every file was
// written. A file that did not load completely in this run is first kept beside it
// as ALARM.DAT.unread-YYYYMMDD-HHMMSS (see SpreadGrid::keepsBeforeSave); when it
// cannot be kept, that table is not saved.
bool saveSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive,
                   SpreadGrid* HGrid = nullptr);
