#pragma once

#include "ScheduleKind.h"
#include "ScheduleLoadReport.h"
#include "SpreadFile.h"
#include "SpreadModel.h"
#include "TablePublisher.h"

#include <QString>

// The schedule book: the program's three tables, the buzzer schedule, the aux relay
// schedule and the plant calendar (holidays and days run as another weekday), and
// their files under the data drive (\QUELMARK\ALARM.DAT, ALARMAUX.DAT, HOLIDAY.DAT).
// It owns the tables' data (SpreadModel); the window's grids show and edit them, the
// week plan reads them, and the dispatch engine reads the copies the book publishes
// on every change. Qt Core only, and it never asks the operator anything: loads and
// saves return reports, and the window tells them.
//
// A load takes the rows of a file that read correctly and leaves out the others
// (each logged with its line and reason); a file that cannot be read at all leaves
// its table as it was. A schedule table is then put in time order, as leaving it
// does, and its rows that share a minute and a ticked day are named in the log.
// Either way a table keeps 120 rows: rows with data past row 120 are left out and
// named. A missing holidays file means no holidays.
class ScheduleBook {
public:
    // The tables with their headers and cell kinds and 120 empty rows, every
    // weekday box ticked.
    explicit ScheduleBook(QString DataDrive = {});
    ScheduleBook(const ScheduleBook&) = delete;
    ScheduleBook& operator=(const ScheduleBook&) = delete;

    SpreadModel& table(ScheduleKind kind) { return part(kind).cells; }
    const SpreadModel& table(ScheduleKind kind) const { return part(kind).cells; }
    SpreadModel& holidays() { return holidayPart.cells; }
    const SpreadModel& holidays() const { return holidayPart.cells; }
    // Each table's copies, published on every committed change: what the dispatch
    // engine's thread reads.
    TablePublisher& publisher(ScheduleKind kind) { return part(kind).publisher; }
    TablePublisher& holidayPublisher() { return holidayPart.publisher; }

    // The drive the files are under, "C:" (start-up's `DataDrive`).
    void setDataDrive(const QString& DataDrive) { drive = DataDrive; }
    const QString& dataDrive() const { return drive; }

    // Start-up: loads both schedule tables, writes the buzzer table's "Alarm"
    // header back (a file may carry another), then the holidays. Every problem goes
    // to the log, the report's summary line too.
    ScheduleLoadReport loadAtStartUp();
    // The refresh: the same loads, but the headers stay as the files have them.
    ScheduleLoadReport reload();

    // Writes the buzzer table, the aux table and the holidays, in that order; the
    // holidays only when the table holds a row or the file is there already, so
    // that a plant without holidays gets no new file. A file that did not load
    // completely in this run is first kept beside it as
    // ALARM.DAT.unread-YYYYMMDD-HHMMSS (SpreadFile::keepsBeforeSave); when it cannot
    // be kept, that table is not saved.
    ScheduleSaveReport save();

    // The file side of a table, for what a test or a tool asks of the last load.
    const SpreadFile& file(ScheduleKind kind) const { return part(kind).file; }
    const SpreadFile& holidayFile() const { return holidayPart.file; }

private:
    struct Part {
        Part(int rows, int cols) : cells(rows, cols) {}
        SpreadModel cells;
        SpreadFile file{cells};
        TablePublisher publisher{cells};
    };
    Part& part(ScheduleKind kind) { return kind == ScheduleKind::Buzzer ? buzzerPart : auxPart; }
    const Part& part(ScheduleKind kind) const {
        return kind == ScheduleKind::Buzzer ? buzzerPart : auxPart;
    }
    ScheduleLoadReport loadAll(bool writeAlarmHeader);
    void loadSchedule(ScheduleKind kind, ScheduleLoadReport& report);
    bool loadHolidays();
    bool saveHolidays();

    QString drive;
    Part buzzerPart;
    Part auxPart;
    Part holidayPart;
};
