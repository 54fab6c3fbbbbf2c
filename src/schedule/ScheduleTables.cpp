#include "ScheduleTables.h"

#include "SpreadGrid.h"
#include "common/AlarmCode.h"
#include "common/PlatformPaths.h"

namespace {
constexpr int BuzzerDurations = 15; // "1 SEC" to "15 SEC"
constexpr double TimeWidth = 5.5;
constexpr double ActionWidth = 7.4;
constexpr double DayWidth = 4;
constexpr double DescriptionWidth = 24.6;
} // namespace

QStringList scheduleHeaders(ScheduleKind kind) {
    const QString action =
        kind == ScheduleKind::Buzzer ? QStringLiteral("Alarm") : QStringLiteral("O/C");
    return {QStringLiteral("TIME"), action,
            QStringLiteral("Mon"),  QStringLiteral("Tue"),
            QStringLiteral("Wed"),  QStringLiteral("Thr"),
            QStringLiteral("Fri"),  QStringLiteral("Sat"),
            QStringLiteral("Sun"),  QStringLiteral("DESCRIPTION")};
}

QString scheduleChoiceList(ScheduleKind kind) {
    const QString& tab = AlarmCode::TabChar;
    if (kind == ScheduleKind::Aux)
        return QStringLiteral("ON") + tab + QStringLiteral("OFF") + tab + QStringLiteral("ALA") +
               tab + QStringLiteral("ALB") + tab + tab;
    QString list = tab + QStringLiteral("#####") + tab + QStringLiteral("##-##") + tab +
                   QStringLiteral("#-#-#") + tab;
    for (int seconds = 1; seconds <= BuzzerDurations; ++seconds)
        list += QString::number(seconds) + QStringLiteral(" SEC") + tab;
    return list;
}

void setUpScheduleTable(SpreadGrid& grid, ScheduleKind kind) {
    const QStringList headers = scheduleHeaders(kind);
    grid.setRow(0);
    for (int col = 1; col <= ScheduleCols; ++col) {
        grid.setCol(col);
        grid.setText(headers.at(col - 1));
    }

    grid.setCol(TimeCol);
    grid.setRow(-1);
    grid.setCellType(CellFormat::time(true, false));

    grid.setCol(ActionCol);
    grid.setRow(-1);
    grid.setCellType(CellFormat::choice(scheduleChoiceList(kind), true));

    grid.setCol(FirstDayCol);
    grid.setCol2(LastDayCol);
    grid.setRow(-1);
    grid.setRow2(-1);
    grid.setBlockMode(true);
    grid.setCellType(CellFormat::checkBox(true));
    grid.setValue(true);
    grid.setBlockMode(false);

    for (int col = ActionCol; col <= LastDayCol; ++col)
        grid.setColWidth(col, DayWidth);
    grid.setColWidth(TimeCol, TimeWidth);
    grid.setColWidth(ActionCol, ActionWidth);
    grid.setColWidth(DescriptionCol, DescriptionWidth);
}

QString scheduleFilePath(const QString& DataDrive, ScheduleKind kind) {
    return qm::dataPath(DataDrive, kind == ScheduleKind::Buzzer
                                       ? QStringLiteral("\\QUELMARK\\ALARM.DAT")
                                       : QStringLiteral("\\QUELMARK\\ALARMAUX.DAT"));
}
