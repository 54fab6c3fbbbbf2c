/*
 * Loads the buzzer and aux schedule tables, and the holidays table when one is given, from their
 * files under the data drive, and saves all three back. Both public load calls go through loadAll,
 * which runs loadTable for each schedule table in turn. loadTable reads the file with
 * loadTableFile, sorts the rows with sortAsLoaded and logs same-minute rows with
 * logSameMinuteRows. Each step adds file names to the one ScheduleLoadReport, in the order buzzer,
 * aux, holidays. saveSchedules writes every file before it shows any message box.
 */
#include "ScheduleFiles.h"

#include "HolidayTable.h"
#include "SameMinuteRows.h"
#include "ScheduleOrder.h"
#include "ScheduleTables.h"
#include "SpreadGrid.h"
#include "SpreadModel.h"
#include "common/AlarmCode.h"
#include "common/EventPump.h"
#include "common/Logging.h"

#include <QFileInfo>

namespace {

const QString ProblemPrefix = QStringLiteral("SCHEDULE FILE PROBLEM: ");
const QString SameMinutePrefix = QStringLiteral("SAME-MINUTE ROWS: ");

// A file's rows taken as they stood are put in the order leaving the table gives
// them; the cursor stays on its cell.
void sortAsLoaded(SpreadGrid& grid, const QString& path) {
    // Only a Complete or Partial outcome means the file's rows replaced the table; on any other
    // outcome the table is as it was and is not sorted.
    const auto outcome = grid.lastLoadOutcome();
    if (outcome != SpreadGrid::LoadOutcome::Complete && outcome != SpreadGrid::LoadOutcome::Partial)
        return; // the table was not replaced
    // The cursor's row and column are taken before the sort and set again after it, so the cursor
    // stays on the same cell position, not on the row that moved. With no current cell the row is
    // -1 and nothing is restored.
    const QModelIndex cursor = grid.currentIndex();
    const int row = cursor.row();
    const int col = cursor.column();
    // When no row moved, nothing is logged.
    if (!sortScheduleRows(grid.cells()))
        return;
    qCWarning(lcSchedule).noquote()
        << QStringLiteral("%1: rows were not in time order; sorted on load").arg(path);
    if (row >= 0 && col >= 0)
        grid.setCurrentIndex(grid.model()->index(row, col));
}

// Names each pair of rows sharing a minute and a ticked day in the log; true when
// there is one.
bool logSameMinuteRows(const SpreadGrid& grid, const QString& path) {
    // Runs after the sort in loadTable, so the row numbers in the log match the table as it now
    // stands.
    const QList<SameMinutePair> pairs = sameMinuteRows(grid.cells());
    for (const SameMinutePair& pair : pairs)
        qCWarning(lcSchedule).noquote()
            << QStringLiteral("%1: rows %2 and %3 fall in the same minute, %4 on %5; only row "
                              "%2 sounds")
                   .arg(path, QString::number(pair.sounding), QString::number(pair.silenced),
                        pair.time, dayNames(pair.days));
    return !pairs.isEmpty();
}

void loadTable(SpreadGrid& grid, const QString& DataDrive, ScheduleKind kind,
               ScheduleLoadReport& report) {
    const QString path = scheduleFilePath(DataDrive, kind);
    const QString name = QFileInfo(path).fileName();
    // loadTableFile returns true for a problem file; only the file name, such as "ALARM.DAT", goes
    // into the report.
    if (loadTableFile(grid, path, ScheduleRows))
        report.problemFiles << name;
    sortAsLoaded(grid, path);
    if (logSameMinuteRows(grid, path))
        report.sameMinuteFiles << name;
}

ScheduleLoadReport loadAll(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive,
                           SpreadGrid* HGrid, bool writeAlarmHeader) {
    ScheduleLoadReport report;
    loadTable(Grid, DataDrive, ScheduleKind::Buzzer, report);
    // Runs after the buzzer load, so it overwrites whatever action header the file carried in row
    // 0.
    if (writeAlarmHeader) {
        Grid.setRow(0);
        Grid.setCol(ActionCol);
        Grid.setText(QStringLiteral("Alarm"));
    }
    loadTable(AGrid, DataDrive, ScheduleKind::Aux, report);
    // loadHolidays follows the same rule as loadTableFile: true marks a problem file. With no
    // HGrid the holidays file is not read at all.
    if (HGrid && loadHolidays(*HGrid, DataDrive))
        report.problemFiles << QFileInfo(holidayFilePath(DataDrive)).fileName();
    // With an empty shown text and problem files present, displayText gives "SCHEDULE FILE
    // PROBLEM: " followed by the file names.
    if (!report.complete())
        qCWarning(lcSchedule).noquote() << report.displayText({});
    return report;
}

} // namespace

bool loadTableFile(SpreadGrid& grid, const QString& path, int rows) {
    const bool loaded = grid.LoadFromFile(path);
    bool cutOff = false;
    // After LoadFromFile the grid can hold more rows than the table keeps. With rows = 120, rows
    // 121 up to MaxRows are checked, and each one holding data is logged with the line it came
    // from.
    for (int row = rows + 1; loaded && row <= grid.MaxRows(); ++row) {
        if (!grid.cells().rowHoldsData(row))
            continue;
        qCWarning(lcSchedule).noquote() << path << "line" << grid.lastLoadLine(row)
                                        << "left out: the table holds" << rows << "rows";
        cutOff = true;
    }
    // setMaxRows below drops those rows from the table, so the file is marked to be kept before
    // the next save would overwrite it.
    if (cutOff)
        grid.setKeepBeforeSave(path, true);
    // Runs whatever the load did, so the table always ends with `rows` rows.
    grid.setMaxRows(rows);
    const auto outcome = grid.lastLoadOutcome();
    // A Complete load with nothing cut off returns false. Partial or Refused returns true. Any
    // other outcome, such as a missing file, returns false unless rows were cut off.
    return cutOff || outcome == SpreadGrid::LoadOutcome::Partial ||
           outcome == SpreadGrid::LoadOutcome::Refused;
}

// Problem files come before same-minute files. If ALARM.DAT has a problem and ALARMAUX.DAT has
// same-minute rows, only "SCHEDULE FILE PROBLEM: ALARM.DAT" is shown.
QString ScheduleLoadReport::displayText(const QString& shown) const {
    if (!complete())
        return ProblemPrefix + problemFiles.join(QStringLiteral(", "));
    if (!sameMinuteFiles.isEmpty())
        return SameMinutePrefix + sameMinuteFiles.join(QStringLiteral(", "));
    return shown.startsWith(ProblemPrefix) || shown.startsWith(SameMinutePrefix)
               ? QStringLiteral("READY.")
               : shown;
}

ScheduleLoadReport loadSchedulesAtStartUp(SpreadGrid& Grid, SpreadGrid& AGrid,
                                          const QString& DataDrive, SpreadGrid* HGrid) {
    return loadAll(Grid, AGrid, DataDrive, HGrid, true);
}

ScheduleLoadReport reloadSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive,
                                   SpreadGrid* HGrid) {
    return loadAll(Grid, AGrid, DataDrive, HGrid, false);
}

bool saveSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive,
                   SpreadGrid* HGrid) {
    // Pending events are let run before anything is written.
    qm::letEventsRun();
    const bool buzzerSaved =
        Grid.SaveToFile(scheduleFilePath(DataDrive, ScheduleKind::Buzzer), true);
    const bool auxSaved = AGrid.SaveToFile(scheduleFilePath(DataDrive, ScheduleKind::Aux), true);
    // A missing HGrid counts as saved, so it never fails the result.
    const bool holidaysSaved = !HGrid || writeHolidays(*HGrid, DataDrive);
    // Every file is written before the first box: "Schedule Saved" is true when it
    // shows, and a box left open holds back no file.
    AlarmCode::ShowMessage(buzzerSaved ? QStringLiteral("`Schedule Saved")
                                       : QStringLiteral("~Error Saving Schedule"));
    // An aux failure shows its own box after the buzzer box, even when the buzzer table saved.
    if (!auxSaved)
        AlarmCode::ShowMessage(QStringLiteral("~Error Saving Schedule"));
    if (!holidaysSaved)
        tellHolidaySaveFailed();
    return buzzerSaved && auxSaved && holidaysSaved;
}
