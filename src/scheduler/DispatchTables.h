#pragma once

#include "schedule/ScheduleKind.h"
#include "schedule/SpreadTable.h"

// The tables the dispatch reads: copies of the two schedule tables and the holidays
// as the schedule book last published them. An empty table reads as no items, empty
// holidays as none.
struct DispatchTables {
    SpreadTable buzzer;
    SpreadTable aux;
    SpreadTable holidays;

    const SpreadTable* table(ScheduleKind kind) const {
        return kind == ScheduleKind::Buzzer ? &buzzer : &aux;
    }
    const SpreadTable* holidayTable() const { return &holidays; }
};
