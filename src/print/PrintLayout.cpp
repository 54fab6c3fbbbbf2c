/*
 * Works out which rows and columns a print covers from the grid's selection and print settings,
 * splits those rows into numbered pages, and picks the pages the settings ask for. printExtent()
 * is used first, and paginate() then selectPages() take its rows.
 */
#include "PrintLayout.h"

#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <algorithm>

namespace {

// A put range as the grid takes it: -1 means everything, the corners in any order.
// A corner of 0 or less ("up to the last row holding data" of an empty table)
// leaves the range empty.
void normalize(int from, int to, int max, int& first, int& last) {
    // Examples with max 100: (5, 2) gives 2..5, (0, 3) gives the empty 1..0, and (150, 3) gives
    // 3..100.
    if (from == -1 || to == -1) {
        first = 1;
        last = max;
        return;
    }
    if (from < 1 || to < 1) {
        first = 1;
        last = 0;
        return;
    }
    first = std::clamp(std::min(from, to), 1, max);
    last = std::clamp(std::max(from, to), 1, max);
}

int lastDataCol(const SpreadGrid& grid) {
    // Starts at the grid's data column count and widens to the rightmost check box of each row
    // holding data; each row's scan stops at the first check box from the right.
    int last = grid.DataColCnt();
    const int lastRow = grid.DataRowCnt();
    for (int r = 1; r <= lastRow; ++r)
        for (int c = grid.MaxCols(); c > last; --c)
            if (grid.cells().cell(r, c).format.kind == CellKind::CheckBox &&
                grid.cells().rowHoldsData(r))
                last = c;
    return last;
}

} // namespace

PrintExtent printExtent(const SpreadGrid& grid) {
    const SpreadPrintSettings& settings = grid.printSettings();
    PrintExtent extent;
    if (settings.PrintType == 1) {
        normalize(grid.Row(), grid.Row2(), grid.MaxRows(), extent.firstRow, extent.lastRow);
        normalize(grid.Col(), grid.Col2(), grid.MaxCols(), extent.firstCol, extent.lastCol);
    } else {
        extent = {1, grid.MaxRows(), 1, grid.MaxCols()};
    }
    if (settings.PrintUseDataMax) {
        const int dataRows = grid.DataRowCnt();
        const int dataCols = lastDataCol(grid);
        if (settings.PrintType != 1) {
            // With no data rows lastRow is 0, an empty range that still prints headers.
            extent.lastRow = dataRows;
            // An empty table still prints all its column headers.
            if (dataCols > 0)
                extent.lastCol = dataCols;
        } else {
            // Cut only where data reaches the range: rows 10..20 with 15 data rows become 10..15,
            // but with 5 data rows they stay 10..20.
            if (dataRows >= extent.firstRow)
                extent.lastRow = std::min(extent.lastRow, dataRows);
            if (dataCols >= extent.firstCol)
                extent.lastCol = std::min(extent.lastCol, dataCols);
        }
    }
    return extent;
}

QList<PrintPage> paginate(int firstRow, int lastRow, int rowsPerPage) {
    // A page height of zero or less is taken as one row a page.
    rowsPerPage = std::max(1, rowsPerPage);
    QList<PrintPage> pages;
    for (int row = firstRow; row <= lastRow; row += rowsPerPage)
        pages.append({int(pages.size()) + 1, row, std::min(lastRow, row + rowsPerPage - 1)});
    if (pages.isEmpty())
        pages.append({1, firstRow, firstRow - 1});
    return pages;
}

QList<PrintPage> selectPages(const QList<PrintPage>& pages, int printType, int pageStart,
                             int pageEnd) {
    if (printType != 3)
        return pages;
    // Example with three pages: start 2 and end 0 give pages 2 and 3; start 5 gives none.
    const int first = pageStart > 0 ? pageStart : 1;
    const int last = pageEnd > 0 ? pageEnd : int(pages.size());
    QList<PrintPage> chosen;
    for (const PrintPage& page : pages)
        if (page.number >= first && page.number <= last)
            chosen.append(page);
    return chosen;
}
