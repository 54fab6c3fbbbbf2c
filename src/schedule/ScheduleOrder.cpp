/*
 * Sorts rows 1 to maxRows of a schedule table on the TIME column through SpreadModel::sortRows.
 */
#include "ScheduleOrder.h"

#include "ScheduleKind.h"
#include "SpreadModel.h"

bool sortScheduleRows(SpreadModel& table) {
    return table.sortRows(1, table.maxRows(), TimeCol, true);
}
