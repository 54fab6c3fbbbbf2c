#include "ScheduleFiles.h"

#include "ScheduleTables.h"
#include "SpreadGrid.h"
#include "SpreadModel.h"
#include "common/AlarmCode.h"
#include "common/EventPump.h"
#include "common/Logging.h"

#include <QFileInfo>

namespace {

const QString ProblemPrefix = QStringLiteral("SCHEDULE FILE PROBLEM: ");

bool loadTable(SpreadGrid& grid, const QString& DataDrive, ScheduleKind kind) {
    return loadTableFile(grid, scheduleFilePath(DataDrive, kind), ScheduleRows);
}

ScheduleLoadReport loadBoth(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive,
                            bool writeAlarmHeader) {
    ScheduleLoadReport report;
    const auto note = [&](ScheduleKind kind) {
        report.problemFiles << QFileInfo(scheduleFilePath(DataDrive, kind)).fileName();
    };
    if (loadTable(Grid, DataDrive, ScheduleKind::Buzzer))
        note(ScheduleKind::Buzzer);
    if (writeAlarmHeader) {
        Grid.setRow(0);
        Grid.setCol(ActionCol);
        Grid.setText(QStringLiteral("Alarm"));
    }
    if (loadTable(AGrid, DataDrive, ScheduleKind::Aux))
        note(ScheduleKind::Aux);
    if (!report.complete())
        qCWarning(lcSchedule).noquote() << report.displayText({});
    return report;
}

} // namespace

bool loadTableFile(SpreadGrid& grid, const QString& path, int rows) {
    const bool loaded = grid.LoadFromFile(path);
    bool cutOff = false;
    for (int row = rows + 1; loaded && row <= grid.MaxRows(); ++row) {
        if (!grid.cells().rowHoldsData(row))
            continue;
        qCWarning(lcSchedule).noquote() << path << "line" << grid.lastLoadLine(row)
                                        << "left out: the table holds" << rows << "rows";
        cutOff = true;
    }
    if (cutOff)
        grid.setKeepBeforeSave(path, true);
    grid.setMaxRows(rows);
    const auto outcome = grid.lastLoadOutcome();
    return cutOff || outcome == SpreadGrid::LoadOutcome::Partial ||
           outcome == SpreadGrid::LoadOutcome::Refused;
}

QString ScheduleLoadReport::displayText(const QString& shown) const {
    if (!complete())
        return ProblemPrefix + problemFiles.join(QStringLiteral(", "));
    return shown.startsWith(ProblemPrefix) ? QStringLiteral("READY.") : shown;
}

ScheduleLoadReport loadSchedulesAtStartUp(SpreadGrid& Grid, SpreadGrid& AGrid,
                                          const QString& DataDrive) {
    return loadBoth(Grid, AGrid, DataDrive, true);
}

ScheduleLoadReport reloadSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive) {
    return loadBoth(Grid, AGrid, DataDrive, false);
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
