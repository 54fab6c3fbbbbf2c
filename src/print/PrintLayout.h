#pragma once

#include <QList>

class SpreadGrid;

// The cells a print covers: data rows firstRow..lastRow (none when lastRow <
// firstRow) by columns firstCol..lastCol.
struct PrintExtent {
    int firstRow = 1, lastRow = 0;
    int firstCol = 1, lastCol = 0;

    int rowCount() const { return lastRow >= firstRow ? lastRow - firstRow + 1 : 0; }
    int colCount() const { return lastCol >= firstCol ? lastCol - firstCol + 1 : 0; }
    bool operator==(const PrintExtent&) const = default;
};

// The rows one printed page holds, and its number in the whole print.
struct PrintPage {
    int number = 1;
    int firstRow = 1, lastRow = 0;
    bool operator==(const PrintPage&) const = default;
};

// The cells the grid's print settings ask for. PrintType 1 takes the addressed
// range Col..Col2 by Row..Row2 (-1 for all); the others take the whole table.
// PrintUseDataMax ends the extent at the last row and column holding data, where
// the day boxes of rows holding data count as data, but never cuts a range to
// nothing.
PrintExtent printExtent(const SpreadGrid& grid);

// Splits rows first..last into pages of at most rowsPerPage rows (at least one
// row each). An empty range still makes one page, for the headers.
QList<PrintPage> paginate(int firstRow, int lastRow, int rowsPerPage);

// The pages PrintType asks for: all of them, or for PrintType 3 the pages
// PrintPageStart..PrintPageEnd of the whole print (0 start means the first page,
// 0 end the last).
QList<PrintPage> selectPages(const QList<PrintPage>& pages, int printType, int pageStart,
                             int pageEnd);
