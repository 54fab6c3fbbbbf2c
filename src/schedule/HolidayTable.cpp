#include "HolidayTable.h"

#include "HolidayCalendar.h"
#include "ScheduleFiles.h"
#include "SpreadGrid.h"
#include "SpreadModel.h"
#include "common/AlarmCode.h"
#include "common/Logging.h"
#include "common/PlatformPaths.h"

#include <QFileInfo>

namespace {
constexpr double DateWidth = 10;
constexpr double YearlyWidth = 8;
constexpr double BuzzerWidth = 8.5;
constexpr double AuxWidth = 5;
constexpr double DescriptionWidth = 30;

// The addressed rows (`row`, or every row for -1) get date cells and boxes.
void formatRows(SpreadGrid& grid, int row) {
    grid.setRow(row);
    grid.setRow2(row);
    grid.setCol(HolidayFromCol);
    grid.setCol2(HolidayToCol);
    grid.setBlockMode(true);
    grid.setCellType(CellFormat::date());
    grid.setCol(HolidayYearlyCol);
    grid.setCol2(HolidayAuxCol);
    grid.setCellType(CellFormat::checkBox(true));
    grid.setCol2(HolidayYearlyCol);
    grid.setValue(false);
    grid.setCol(HolidayBuzzerCol);
    grid.setCol2(HolidayAuxCol);
    grid.setValue(true);
    grid.setBlockMode(false);
}

// "2, 4": row numbers for a message or the log.
QString rowNumbers(const QList<int>& rows) {
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return numbers.join(QStringLiteral(", "));
}
} // namespace

QStringList holidayHeaders() {
    return {QStringLiteral("FROM"),   QStringLiteral("TO"),  QStringLiteral("YEARLY"),
            QStringLiteral("BUZZER"), QStringLiteral("AUX"), QStringLiteral("DESCRIPTION")};
}

void setUpHolidayTable(SpreadGrid& grid) {
    grid.setMaxRows(HolidayRows);
    const QStringList headers = holidayHeaders();
    grid.setRow(0);
    for (int col = 1; col <= HolidayCols; ++col) {
        grid.setCol(col);
        grid.setText(headers.at(col - 1));
    }
    formatRows(grid, -1);
    grid.setColWidth(HolidayFromCol, DateWidth);
    grid.setColWidth(HolidayToCol, DateWidth);
    grid.setColWidth(HolidayYearlyCol, YearlyWidth);
    grid.setColWidth(HolidayBuzzerCol, BuzzerWidth);
    grid.setColWidth(HolidayAuxCol, AuxWidth);
    grid.setColWidth(HolidayDescriptionCol, DescriptionWidth);
    grid.setSaveFilledRowsOnly(true);
}

void formatHolidayRow(SpreadGrid& grid) {
    formatRows(grid, grid.Row());
}

QString holidayFilePath(const QString& DataDrive) {
    return qm::dataPath(DataDrive, QStringLiteral("\\QUELMARK\\HOLIDAY.DAT"));
}

bool loadHolidays(SpreadGrid& grid, const QString& DataDrive) {
    const QString path = holidayFilePath(DataDrive);
    if (!QFileInfo::exists(path)) {
        qCInfo(lcSchedule).noquote() << path << "not there: no holidays";
        grid.setMaxRows(HolidayRows);
        return false;
    }
    const bool incomplete = loadTableFile(grid, path, HolidayRows);
    const auto outcome = grid.lastLoadOutcome();
    if (outcome != SpreadGrid::LoadOutcome::Complete && outcome != SpreadGrid::LoadOutcome::Partial)
        return incomplete; // the table was not replaced
    // Rows the file gives backwards are told now, not only when the operator next
    // happens to leave the table.
    const QList<int> backward = invalidHolidayRows(grid.cells());
    if (!backward.isEmpty())
        qCWarning(lcSchedule).noquote()
            << QStringLiteral("%1: holiday rows with TO before FROM: %2; they silence nothing "
                              "until corrected")
                   .arg(path, rowNumbers(backward));
    return incomplete || !backward.isEmpty();
}

bool writeHolidays(SpreadGrid& grid, const QString& DataDrive) {
    const QString path = holidayFilePath(DataDrive);
    if (grid.cells().lastRowWithData() == 0 && !QFileInfo::exists(path))
        return true;
    return grid.SaveToFile(path, true);
}

void tellHolidaySaveFailed() {
    AlarmCode::ShowMessage(QStringLiteral("~Error Saving Holidays"));
}

bool saveHolidays(SpreadGrid& grid, const QString& DataDrive) {
    if (writeHolidays(grid, DataDrive))
        return true;
    tellHolidaySaveFailed();
    return false;
}

QList<int> sortAndCheckHolidays(SpreadGrid& grid) {
    grid.setRow(-1);
    grid.setCol(-1);
    grid.setSortBy(0);
    grid.setSortKey(1, HolidayFromCol);
    grid.setSortKeyOrder(1, 1);
    grid.setAction(SpreadGrid::ActionSort);
    const QList<int> refused = invalidHolidayRows(grid.cells());
    if (!refused.isEmpty()) {
        qCWarning(lcSchedule).noquote() << "holiday rows with TO before FROM:" << refused;
        AlarmCode::ShowMessage(holidayOrderMessage(refused));
    }
    return refused;
}

QString holidayOrderMessage(const QList<int>& rows) {
    if (rows.size() == 1)
        return QStringLiteral("~Holiday Row %1: TO Is Before FROM. The Row Silences Nothing "
                              "Until It Is Corrected.")
            .arg(rows.first());
    return QStringLiteral("~Holiday Rows %1: TO Is Before FROM. These Rows Silence Nothing "
                          "Until They Are Corrected.")
        .arg(rowNumbers(rows));
}
