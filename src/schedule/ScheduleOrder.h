#pragma once

class SpreadModel;

// The order a schedule table is kept in: rows by their TIME text, earliest first,
// rows without a time last, rows of one time in the order they stood. Leaving a
// table sorts it so (the grid's sort action on column 1), and so does loading it,
// so that the next-item search, which takes the first later row in row order,
// passes over no item. Reads and writes the table data only.

// Sorts `table` into that order; true when a row moved.
bool sortScheduleRows(SpreadModel& table);
