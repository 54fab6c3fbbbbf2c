#pragma once

#include "schedule/ScheduleKind.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

// A grid with a table of its own, for tests: in the program every grid shows a
// table of the schedule book. The table is made before the grid and goes after it.
namespace testgrid {
struct OwnTable {
    OwnTable(int rows, int cols) : table(rows, cols) {}
    SpreadModel table;
};
} // namespace testgrid

class TestGrid : private testgrid::OwnTable, public SpreadGrid {
public:
    explicit TestGrid(int rows = ScheduleRows, int cols = ScheduleCols, QWidget* parent = nullptr)
        : OwnTable(rows, cols), SpreadGrid(table, parent) {}
};
