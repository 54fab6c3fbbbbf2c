/*
 * Lays out and paints printed pages of a grid. The constructor does all measuring: column widths
 * from the grid's character widths, row height, a shrink scale when the table is wider than the
 * page, and the number of data rows a page holds. paintPage draws the header and footer unscaled
 * in page coordinates. It then paints the table, scaled, in the space left between them, with gaps
 * above and below. paintCell draws either elided text or a check box for each cell.
 */
#include "TablePainter.h"

#include "RunPainter.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

PrintPalette PrintPalette::forColor(bool color) {
    // The plain palette uses black for lines, text, header text and ticks.
    if (color)
        return {QColor(0xC6, 0xD9, 0xF1), QColor(0x4F, 0x6A, 0x8F), Qt::black,
                QColor(0x1F, 0x3A, 0x60), QColor(0x00, 0x66, 0x00)};
    return {QColor(0xD9, 0xD9, 0xD9), Qt::black, Qt::black, Qt::black, Qt::black};
}

namespace {
// Grid widths count characters; a printed column gets this many more for its margins.
constexpr double CellPaddingChars = 1.0;
// Used when the grid reports a column width of 0 or less.
constexpr double DefaultColumnChars = 8.0;
} // namespace

TablePainter::TablePainter(const SpreadGrid& grid, const PrintExtent& extent, QPaintDevice* device,
                           const QRectF& pageRect)
    : grid(grid), extent(extent), pageRect(pageRect),
      palette(PrintPalette::forColor(grid.printSettings().PrintColor)) {
    const SpreadPrintSettings& settings = grid.printSettings();
    const QFontMetricsF metrics(cellFont.toFont(), device);
    const double charWidth = metrics.averageCharWidth();
    // Rows are 1.45 font heights, rounded up: a font 20 high gives rows 29 high.
    rowHeight = std::ceil(metrics.height() * 1.45);
    gap = metrics.height() * 0.6;

    // The row-number column fits the widest number printed plus two characters, e.g. "120" for
    // last row 120. It is at least 1, so an empty extent still sizes it.
    const int lastNumber = std::max(extent.lastRow, 1);
    widths.append(settings.PrintRowHeaders
                      ? metrics.horizontalAdvance(QString::number(lastNumber)) + 2 * charWidth
                      : 0.0);
    for (int col = extent.firstCol; col <= extent.lastCol; ++col) {
        const double chars = grid.ColWidth(col) > 0 ? grid.ColWidth(col) : DefaultColumnChars;
        // A column 10 characters wide with characters 7 wide prints (10 + 1) × 7 = 77 wide.
        widths.append((chars + CellPaddingChars) * charWidth);
    }
    double tableWidth = 0;
    for (double w : widths)
        tableWidth += w;
    // The scale only ever shrinks: a table 1000 wide on a page 800 wide gets 0.8.
    if (tableWidth > pageRect.width())
        scale = pageRect.width() / tableWidth;

    // Heights do not depend on the page number's digits enough to matter.
    headerHeight = runsHeight(renderPrintCodes(settings.PrintHeader, 1), device);
    footerHeight = runsHeight(renderPrintCodes(settings.PrintFooter, 1), device);
    // The table is painted under the scale, so the height is counted in unscaled units: 900
    // available at scale 0.8 holds 1125 units of rows.
    const double tableHeight = (pageRect.height() - headerHeight - footerHeight - 2 * gap) / scale;
    const double headerRow = settings.PrintColHeaders ? rowHeight : 0;
    // The column-header row is taken off first. At least one data row per page is kept even when
    // none fits.
    rowsFit = std::max(1, int((tableHeight - headerRow) / rowHeight));
}

double TablePainter::columnX(int index) const {
    double x = 0;
    for (int i = 0; i < index; ++i)
        x += widths.at(i);
    return x;
}

// The header and footer are not scaled. save/restore keeps their pen from leaking into the table.
void TablePainter::paintPage(QPainter& painter, const PrintPage& page) {
    const SpreadPrintSettings& settings = grid.printSettings();
    painter.save();
    painter.setPen(palette.text);
    drawRuns(painter, QRectF(pageRect.left(), pageRect.top(), pageRect.width(), headerHeight),
             renderPrintCodes(settings.PrintHeader, page.number));
    drawRuns(
        painter,
        QRectF(pageRect.left(), pageRect.bottom() - footerHeight, pageRect.width(), footerHeight),
        renderPrintCodes(settings.PrintFooter, page.number));
    painter.restore();

    const QRectF area(pageRect.left(), pageRect.top() + headerHeight + gap, pageRect.width(),
                      pageRect.height() - headerHeight - footerHeight - 2 * gap);
    paintTable(painter, page, area);
}

void TablePainter::paintTable(QPainter& painter, const PrintPage& page, const QRectF& area) {
    const SpreadPrintSettings& settings = grid.printSettings();
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(scale, scale);

    const int columns = int(widths.size());
    const double width = columnX(columns);
    const bool headerRow = settings.PrintColHeaders;
    // Counts the column-header row too. An empty page range (lastRow below firstRow) adds no data
    // rows.
    const int rows = std::max(0, page.lastRow - page.firstRow + 1) + (headerRow ? 1 : 0);
    const double height = rows * rowHeight;

    // Shaded headers first, so lines and text go over them.
    if (settings.PrintShadows) {
        if (headerRow)
            painter.fillRect(QRectF(0, 0, width, rowHeight), palette.shade);
        // The row-number column is shaded only when it is printed, that is, when its width is
        // above 0.
        if (widths.at(0) > 0)
            painter.fillRect(QRectF(0, 0, widths.at(0), height), palette.shade);
    }

    double y = 0;
    if (headerRow) {
        for (int i = 1; i < columns; ++i)
            paintCell(painter, 0, extent.firstCol + i - 1,
                      QRectF(columnX(i), y, widths.at(i), rowHeight));
        y += rowHeight;
    }
    for (int row = page.firstRow; row <= page.lastRow; ++row) {
        if (widths.at(0) > 0) {
            QFont font = cellFont.toFont();
            painter.setFont(font);
            painter.setPen(palette.headerText);
            painter.drawText(QRectF(0, y, widths.at(0), rowHeight), Qt::AlignCenter,
                             QString::number(row));
        }
        for (int i = 1; i < columns; ++i)
            paintCell(painter, row, extent.firstCol + i - 1,
                      QRectF(columnX(i), y, widths.at(i), rowHeight));
        y += rowHeight;
    }

    // Line widths follow rowHeight and are scaled with the table. The border is three times the
    // width of the grid lines.
    const double thin = rowHeight / 40;
    if (settings.PrintGrid) {
        painter.setPen(QPen(palette.line, thin));
        // Only inner lines are drawn here; the outer edges are left to the border.
        for (int r = 1; r < rows; ++r)
            painter.drawLine(QPointF(0, r * rowHeight), QPointF(width, r * rowHeight));
        for (int i = 1; i < columns; ++i)
            if (columnX(i) > 0)
                painter.drawLine(QPointF(columnX(i), 0), QPointF(columnX(i), height));
    }
    if (settings.PrintBorder) {
        painter.setPen(QPen(palette.line, thin * 3));
        painter.drawRect(QRectF(0, 0, width, height));
    }
    painter.restore();
}

void TablePainter::paintCell(QPainter& painter, int row, int col, const QRectF& cell) {
    const SpreadCell& content = grid.cells().cell(row, col);
    // Header cells are never check boxes. A box is ticked only for a whole number of size 1 ("1",
    // "-1"); "1.0" and text that is not a number are not ticked.
    if (row > 0 && content.format.kind == CellKind::CheckBox) {
        bool number = false;
        const int value = content.text.toInt(&number);
        paintCheckBox(painter, cell, number && std::abs(value) == 1, content.format.checkCentered);
        return;
    }
    QFont font = cellFont.toFont();
    // Header text is bold. Text is inset half a character on each side and cut with an ellipsis to
    // fit on one line.
    font.setBold(row == 0);
    painter.setFont(font);
    painter.setPen(row == 0 ? palette.headerText : palette.text);
    const QFontMetricsF metrics(font, painter.device());
    const double pad = metrics.averageCharWidth() / 2;
    const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
    const QString text = metrics.elidedText(content.text, Qt::ElideRight, inner.width());
    const Qt::Alignment align =
        row == 0 || content.format.kind == CellKind::Time || content.format.kind == CellKind::Date
            ? Qt::AlignCenter
            : Qt::AlignLeft | Qt::AlignVCenter;
    painter.drawText(inner, int(align) | Qt::TextSingleLine, text);
}

void TablePainter::paintCheckBox(QPainter& painter, const QRectF& cell, bool ticked,
                                 bool centered) {
    // The box side is 55% of the cell's smaller dimension. A cell 29 high and 77 wide gives a side
    // of 15.95, inset half a side from the left when not centred.
    const double side = std::min(cell.height(), cell.width()) * 0.55;
    const double left = centered ? cell.center().x() - side / 2 : cell.left() + side / 2;
    const QRectF box(left, cell.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.text, side / 12));
    painter.drawRect(box);
    if (ticked) {
        QPainterPath tick;
        // The tick's points are fractions of the side, so the tick scales with the box.
        tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.52);
        tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.75);
        tick.lineTo(box.left() + side * 0.82, box.top() + side * 0.25);
        painter.setPen(QPen(palette.tick, side / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    }
    painter.restore();
}
