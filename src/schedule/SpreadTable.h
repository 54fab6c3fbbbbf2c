#pragma once

#include "SpreadCell.h"

#include <QList>
#include <QMetaType>

// The cells of one table as a value: row 0 holds the column headers, data rows and
// columns count from 1. The grid edits its SpreadModel; every reader that only reads
// (the dispatch, the searches, the week plan) reads a SpreadTable. A copy costs next
// to nothing (Qt's implicit sharing) and never changes afterwards, so the schedule
// book hands copies to the dispatch engine's thread without sharing an object.
class SpreadTable {
public:
    SpreadTable() = default;

    int maxRows() const { return cells.isEmpty() ? 0 : int(cells.size()) - 1; }
    int maxCols() const { return columns; }
    // The cell; an empty one outside the table.
    const SpreadCell& cell(int row, int col) const;

private:
    friend class SpreadModel;
    int columns = 0;
    QList<QList<SpreadCell>> cells; // [row][col - 1]
};

Q_DECLARE_METATYPE(SpreadTable)
