#include "ScheduleBook.h"

#include "HolidayCalendar.h"
#include "SameMinuteRows.h"
#include "ScheduleOrder.h"
#include "ScheduleTables.h"
#include "common/Logging.h"

#include <QFileInfo>

namespace {

// Loads one table from `path` and gives it `rows` rows. True when the file is
// there but did not load completely: refused, rows left out, or rows with data
// beyond the last row (which the table cannot hold). The details go to the log.
bool loadTableFile(SpreadFile& file, SpreadModel& table, const QString& path, int rows) {
    const bool loaded = file.load(path);
    bool cutOff = false;
    for (int row = rows + 1; loaded && row <= table.maxRows(); ++row) {
        if (!table.rowHoldsData(row))
            continue;
        qCWarning(lcSchedule).noquote() << path << "line" << file.lastLoadLine(row)
                                        << "left out: the table holds" << rows << "rows";
        cutOff = true;
    }
    if (cutOff)
        file.setKeepBeforeSave(path, true);
    table.setMaxRows(rows);
    const auto outcome = file.lastLoadOutcome();
    return cutOff || outcome == SpreadFile::LoadOutcome::Partial ||
           outcome == SpreadFile::LoadOutcome::Refused;
}

// A file's rows taken as they stood are put in the order leaving the table gives
// them, and the log says so.
void sortAsLoaded(SpreadModel& table, const QString& path) {
    if (!sortScheduleRows(table))
        return;
    qCWarning(lcSchedule).noquote()
        << QStringLiteral("%1: rows were not in time order; sorted on load").arg(path);
}

// Names each pair of rows sharing a minute and a ticked day in the log; true when
// there is one.
bool logSameMinuteRows(const SpreadModel& table, const QString& path) {
    const QList<SameMinutePair> pairs = sameMinuteRows(table);
    for (const SameMinutePair& pair : pairs)
        qCWarning(lcSchedule).noquote()
            << QStringLiteral("%1: rows %2 and %3 fall in the same minute, %4 on %5; only row "
                              "%2 sounds")
                   .arg(path, QString::number(pair.sounding), QString::number(pair.silenced),
                        pair.time, dayNames(pair.days));
    return !pairs.isEmpty();
}

// "2, 4": row numbers for the log.
QString rowNumbers(const QList<int>& rows) {
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return numbers.join(QStringLiteral(", "));
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

ScheduleBook::ScheduleBook(QString DataDrive)
    : drive(std::move(DataDrive)), buzzerPart(ScheduleRows, ScheduleCols),
      auxPart(ScheduleRows, ScheduleCols), holidayPart(HolidayRows, HolidayCols) {
    setUpScheduleTable(buzzerPart.cells, ScheduleKind::Buzzer);
    setUpScheduleTable(auxPart.cells, ScheduleKind::Aux);
    setUpHolidayTable(holidayPart.cells);
    setUpHolidayFile(holidayPart.file);
}

ScheduleLoadReport ScheduleBook::loadAtStartUp() {
    return loadAll(true);
}

ScheduleLoadReport ScheduleBook::reload() {
    return loadAll(false);
}

ScheduleLoadReport ScheduleBook::loadAll(bool writeAlarmHeader) {
    ScheduleLoadReport report;
    loadSchedule(ScheduleKind::Buzzer, report);
    if (writeAlarmHeader)
        buzzerPart.cells.setCellText(0, ActionCol, QStringLiteral("Alarm"));
    loadSchedule(ScheduleKind::Aux, report);
    if (loadHolidays())
        report.problemFiles << fileName(holidayFilePath(drive));
    if (!report.complete())
        qCWarning(lcSchedule).noquote() << report.displayText({});
    return report;
}

void ScheduleBook::loadSchedule(ScheduleKind kind, ScheduleLoadReport& report) {
    Part& loaded = part(kind);
    const QString path = scheduleFilePath(drive, kind);
    if (loadTableFile(loaded.file, loaded.cells, path, ScheduleRows))
        report.problemFiles << fileName(path);
    if (loaded.file.lastLoadReplacedRows())
        sortAsLoaded(loaded.cells, path);
    if (logSameMinuteRows(loaded.cells, path))
        report.sameMinuteFiles << fileName(path);
}

// True when the file is there but did not load completely, or holds a row whose TO
// is before its FROM (which silences nothing).
bool ScheduleBook::loadHolidays() {
    const QString path = holidayFilePath(drive);
    SpreadModel& table = holidayPart.cells;
    if (!QFileInfo::exists(path)) {
        qCInfo(lcSchedule).noquote() << path << "not there: no holidays";
        table.setMaxRows(HolidayRows);
        return false;
    }
    const bool incomplete = loadTableFile(holidayPart.file, table, path, HolidayRows);
    if (!holidayPart.file.lastLoadReplacedRows())
        return incomplete;
    // Rows the file gives backwards are told now, not only when the operator next
    // happens to leave the table.
    const QList<int> backward = invalidHolidayRows(table);
    if (!backward.isEmpty())
        qCWarning(lcSchedule).noquote()
            << QStringLiteral("%1: holiday rows with TO before FROM: %2; they silence nothing "
                              "until corrected")
                   .arg(path, rowNumbers(backward));
    return incomplete || !backward.isEmpty();
}

ScheduleSaveReport ScheduleBook::save() {
    ScheduleSaveReport report;
    report.buzzerSaved = buzzerPart.file.save(scheduleFilePath(drive, ScheduleKind::Buzzer));
    report.auxSaved = auxPart.file.save(scheduleFilePath(drive, ScheduleKind::Aux));
    report.holidaysSaved = saveHolidays();
    return report;
}

bool ScheduleBook::saveHolidays() {
    const QString path = holidayFilePath(drive);
    if (holidayPart.cells.lastRowWithData() == 0 && !QFileInfo::exists(path))
        return true;
    return holidayPart.file.save(path);
}
