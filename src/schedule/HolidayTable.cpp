/*
 * Editing-row and leave handling for the holidays grid: a row formatter that reapplies the
 * holidays set-up to the addressed row, and a sort by FROM followed by a check that logs and shows
 * the rows whose TO makes them unusable.
 */
#include "HolidayTable.h"

#include "HolidayCalendar.h"
#include "ScheduleTables.h"
#include "SpreadGrid.h"
#include "SpreadModel.h"
#include "common/AlarmCode.h"
#include "common/Logging.h"

#include <QStringList>

namespace {
// "2, 4": row numbers for a message or the log.
QString rowNumbers(const QList<int>& rows) {
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return numbers.join(QStringLiteral(", "));
}
} // namespace

void formatHolidayRow(SpreadGrid& grid) {
    setUpHolidayRow(grid.cells(), grid.Row());
}

QList<int> sortAndCheckHolidays(SpreadGrid& grid) {
    grid.setRow(-1);
    grid.setCol(-1);
    grid.setSortBy(0);
    // These are the same sort settings that sortAndCountSchedule uses by name (rows, ascending),
    // with FROM as the only key.
    grid.setSortKey(1, HolidayFromCol);
    grid.setSortKeyOrder(1, 1);
    grid.setAction(SpreadGrid::ActionSort);
    // The check runs after the sort, so the numbers logged and shown are the rows' new positions,
    // the ones the operator now sees.
    const QList<int> refused = invalidHolidayRows(grid.cells());
    if (!refused.isEmpty()) {
        qCWarning(lcSchedule).noquote() << "holiday rows with TO before FROM:" << refused;
        AlarmCode::ShowMessage(holidayOrderMessage(refused));
    }
    return refused;
}

QString holidayOrderMessage(const QList<int>& rows) {
    // One row gets singular wording; two or more are joined as "2, 4" by rowNumbers.
    if (rows.size() == 1)
        return QStringLiteral("~Holiday Row %1: TO Is Before FROM. The Row Silences Nothing "
                              "Until It Is Corrected.")
            .arg(rows.first());
    return QStringLiteral("~Holiday Rows %1: TO Is Before FROM. These Rows Silence Nothing "
                          "Until They Are Corrected.")
        .arg(rowNumbers(rows));
}
