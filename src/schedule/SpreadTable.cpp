/*
 * Looks up a cell, giving a shared empty cell for any out-of-range address.
 */
#include "SpreadTable.h"

const SpreadCell& SpreadTable::cell(int row, int col) const {
    static const SpreadCell none;
    if (row < 0 || row > maxRows() || col < 1 || col > columns)
        return none;
    return cells.at(row).at(col - 1);
}
