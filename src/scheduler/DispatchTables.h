#pragma once

#include "schedule/ScheduleKind.h"

class SpreadModel;

// The tables the dispatch reads at one moment: the two schedule tables and the
// holidays. A missing schedule table reads as an empty one, missing holidays as
// none.
struct DispatchTables {
    const SpreadModel* buzzer = nullptr;
    const SpreadModel* aux = nullptr;
    const SpreadModel* holidays = nullptr;

    const SpreadModel* table(ScheduleKind kind) const {
        return kind == ScheduleKind::Buzzer ? buzzer : aux;
    }
};
