#pragma once

#include <QString>
#include <QStringList>

class SpreadGrid;

// The two schedule tables: the buzzer schedule `Grid` and the aux relay schedule
// `AGrid`. Both have ten columns (TIME, the action, Mon to Sun, DESCRIPTION) and
// 120 data rows.
enum class ScheduleKind { Buzzer, Aux };

// The table's name in the log: "buzzer" or "aux".
inline QLatin1String scheduleLogName(ScheduleKind kind) {
    return kind == ScheduleKind::Buzzer ? QLatin1String("buzzer") : QLatin1String("aux");
}

constexpr int ScheduleRows = 120;
constexpr int ScheduleCols = 10;
constexpr int TimeCol = 1;
constexpr int ActionCol = 2;
constexpr int FirstDayCol = 3; // Monday
constexpr int LastDayCol = 9;  // Sunday
constexpr int DescriptionCol = 10;

// The ten column headers of a table, column 1 first.
QStringList scheduleHeaders(ScheduleKind kind);

// The action choices as the grid takes them: every choice followed by one
// AlarmCode::TabChar. The buzzer list starts with the empty choice, the aux list
// ends with it.
QString scheduleChoiceList(ScheduleKind kind);

// Gives a fresh table its headers, cell kinds, action list, widths and ticks every
// weekday box. Run once per table at start-up, `Grid` first.
void setUpScheduleTable(SpreadGrid& grid, ScheduleKind kind);

// The table's file under the data drive ("C:"): \QUELMARK\ALARM.DAT for the
// buzzer table, \QUELMARK\ALARMAUX.DAT for the aux table.
QString scheduleFilePath(const QString& DataDrive, ScheduleKind kind);
