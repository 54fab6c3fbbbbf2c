#pragma once

#include "schedule/SpreadGrid.h"

// Puts a grid's addressed cell back when it goes out of scope. The scheduler reads
// cells from inside the timer tick, which can run while another handler has
// addressed a row and waits in a message box (a delete asks "Remove Line" first);
// that handler must still find its row afterwards.
class GridAddressKeeper {
public:
    explicit GridAddressKeeper(SpreadGrid& grid)
        : grid(grid), row(grid.Row()), col(grid.Col()), row2(grid.Row2()), col2(grid.Col2()),
          blockMode(grid.BlockMode()) {
        grid.setBlockMode(false);
    }
    ~GridAddressKeeper() {
        grid.setRow(row);
        grid.setCol(col);
        grid.setRow2(row2);
        grid.setCol2(col2);
        grid.setBlockMode(blockMode);
    }
    GridAddressKeeper(const GridAddressKeeper&) = delete;
    GridAddressKeeper& operator=(const GridAddressKeeper&) = delete;

private:
    SpreadGrid& grid;
    int row, col, row2, col2;
    bool blockMode;
};
