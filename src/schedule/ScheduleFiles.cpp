#include "ScheduleFiles.h"

#include "ScheduleTables.h"
#include "SpreadGrid.h"
#include "common/AlarmCode.h"
#include "common/EventPump.h"
#include "common/Logging.h"

namespace {

// The load's own failure is already logged by the grid; the table keeps what it
// held and gets its 120 rows all the same.
void loadTable(SpreadGrid& grid, const QString& DataDrive, ScheduleKind kind) {
    const QString path = scheduleFilePath(DataDrive, kind);
    if (grid.LoadFromFile(path) && grid.MaxRows() > ScheduleRows)
        qCWarning(lcSchedule).noquote() << path << "holds" << grid.MaxRows()
                                        << "rows; the table keeps the first" << ScheduleRows;
}

} // namespace

void loadSchedulesAtStartUp(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive) {
    loadTable(Grid, DataDrive, ScheduleKind::Buzzer);
    Grid.setRow(0);
    Grid.setCol(ActionCol);
    Grid.setText(QStringLiteral("Alarm"));
    Grid.setMaxRows(ScheduleRows);
    loadTable(AGrid, DataDrive, ScheduleKind::Aux);
    AGrid.setMaxRows(ScheduleRows);
}

void reloadSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive) {
    loadTable(Grid, DataDrive, ScheduleKind::Buzzer);
    Grid.setMaxRows(ScheduleRows);
    loadTable(AGrid, DataDrive, ScheduleKind::Aux);
    AGrid.setMaxRows(ScheduleRows);
}

bool saveSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive) {
    qm::letEventsRun();
    const bool buzzerSaved =
        Grid.SaveToFile(scheduleFilePath(DataDrive, ScheduleKind::Buzzer), true);
    AlarmCode::ShowMessage(buzzerSaved ? QStringLiteral("`Schedule Saved")
                                       : QStringLiteral("~Error Saving Schedule"));
    const bool auxSaved = AGrid.SaveToFile(scheduleFilePath(DataDrive, ScheduleKind::Aux), true);
    if (!auxSaved)
        AlarmCode::ShowMessage(QStringLiteral("~Error Saving Schedule"));
    return buzzerSaved && auxSaved;
}
