#pragma once

#include "ScheduleKind.h"

#include <QString>
#include <QStringList>

class SpreadGrid;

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
