#pragma once

#include <QLatin1String>

// The two schedule tables: the buzzer schedule `Grid` and the aux relay schedule
// `AGrid`. Both have ten columns (TIME, the action, Mon to Sun, DESCRIPTION) and
// 120 data rows. Part of the table data: code that only reads the tables (the
// scheduler) needs nothing more of this folder than this and SpreadModel.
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
