#pragma once

#include "PrintCodes.h"
#include "PrintLayout.h"

#include <QColor>
#include <QList>
#include <QRectF>

class QPainter;
class QPaintDevice;
class SpreadGrid;

// Colours of a printed table: shaded headers, lines, ticks.
struct PrintPalette {
    QColor shade, line, text, headerText, tick;
    static PrintPalette forColor(bool color);
};

// Lays out and paints the pages of one grid print: the header and footer codes,
// the column headers repeated on every page, row numbers, border, grid lines,
// shaded headers and check boxes. A table wider than the page is scaled down to fit.
class TablePainter {
public:
    // Lays the table out for `device`, whose paintable page is `pageRect`.
    TablePainter(const SpreadGrid& grid, const PrintExtent& extent, QPaintDevice* device,
                 const QRectF& pageRect);

    int rowsPerPage() const { return rowsFit; }
    void paintPage(QPainter& painter, const PrintPage& page);

private:
    double columnX(int index) const; // left edge of the index-th printed column
    void paintTable(QPainter& painter, const PrintPage& page, const QRectF& area);
    void paintCell(QPainter& painter, int row, int col, const QRectF& cell);
    void paintCheckBox(QPainter& painter, const QRectF& cell, bool ticked, bool centered);

    const SpreadGrid& grid;
    const PrintExtent extent;
    const QRectF pageRect;
    const PrintPalette palette;
    PrintFont cellFont;
    QList<double> widths; // [0] the row-number column (0 when not printed), then each column
    double rowHeight = 0;
    double headerHeight = 0; // of the header codes
    double footerHeight = 0;
    double gap = 0;
    double scale = 1;
    int rowsFit = 1;
};
