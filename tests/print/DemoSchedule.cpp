/*
 * Sets up and fills the two schedule tables used by the print tests and the README pictures,
 * working through SpreadGrid's current-row and current-column calls. setUpScheduleTable writes the
 * header row 0 and sets cell types and widths for columns 1 to 10 (time, action, seven day flags
 * Monday to Sunday, description); the fill functions then write cell text from row 1 down.
 * print_demo calls setUpScheduleTable before the fill functions. markBlock turns a block in those
 * 1-based grid coordinates into a selection on the grid's 0-based model.
 */
#include "DemoSchedule.h"

#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <QItemSelectionModel>
#include <QStringList>

namespace {

// Items are separated by tabs: a tab comes before the first pattern and after every item, and the
// loop adds "1 SEC" through "15 SEC".
QString buzzerChoices() {
    QString list = QStringLiteral("\t#####\t##-##\t#-#-#\t");
    for (int s = 1; s <= 15; ++s)
        list += QStringLiteral("%1 SEC\t").arg(s);
    return list;
}

struct DemoRow {
    const char* time;
    const char* action;
    const char* days; // seven 0/1 flags, Monday first
    const char* description;
};

// Rows are written from 1 down, one per DemoRow, leaving row 0 to the headers. Day d goes to
// column 3 + d, so Monday is column 3 and Sunday is column 9; any flag character other than '1'
// writes "0".
void fill(SpreadGrid& grid, std::initializer_list<DemoRow> rows) {
    int r = 1;
    for (const DemoRow& row : rows) {
        grid.cells().setCellText(r, 1, QString::fromLatin1(row.time));
        grid.cells().setCellText(r, 2, QString::fromLatin1(row.action));
        for (int d = 0; d < 7; ++d)
            grid.cells().setCellText(
                r, 3 + d, row.days[d] == '1' ? QStringLiteral("1") : QStringLiteral("0"));
        grid.cells().setCellText(r, 10, QString::fromLatin1(row.description));
        ++r;
    }
}

} // namespace

// headers holds the ten column titles in order, read as headers.at(c - 1) for columns 1 to 10.
void setUpScheduleTable(SpreadGrid& grid, bool aux) {
    const QStringList headers{
        "TIME", aux ? "O/C" : "Alarm", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat",
        "Sun",  "DESCRIPTION"};
    // Row 0 is the header row; each setText goes to the column set just before it.
    grid.setRow(0);
    for (int c = 1; c <= 10; ++c) {
        grid.setCol(c);
        grid.setText(headers.at(c - 1));
    }
    // The cell types that follow are set after the current row is changed to -1, not on the header
    // row.
    grid.setRow(-1);
    grid.setCol(1);
    grid.setCellType(CellFormat::time());
    grid.setCol(2);
    grid.setCellType(
        CellFormat::choice(aux ? QStringLiteral("ON\tOFF\tALA\tALB\t\t") : buzzerChoices(), true));
    grid.setCol(3);
    grid.setCol2(9);
    grid.setRow2(-1);
    // Block mode makes the checkbox type and the true value cover columns 3 to 9 together; it is
    // switched off again before widths are set.
    grid.setBlockMode(true);
    grid.setCellType(CellFormat::checkBox());
    grid.setValue(true);
    grid.setBlockMode(false);
    for (int c = 2; c <= 9; ++c)
        grid.setColWidth(c, 4);
    grid.setColWidth(1, 5.5);
    grid.setColWidth(2, 7.4);
    grid.setColWidth(10, 24.6);
    grid.setMaxRows(120);
}

void fillBuzzerDemo(SpreadGrid& grid) {
    fill(grid, {
                   {"06:55", "#####", "1111100", "Day shift starts"},
                   {"09:00", "3 SEC", "1111100", "Morning break"},
                   {"09:15", "3 SEC", "1111100", "End of morning break"},
                   {"11:30", "##-##", "1111100", "Lunch, line 1 and 2"},
                   {"12:00", "##-##", "1111100", "Back to work"},
                   {"12:00", "#-#-#", "0000010", "Saturday shift ends"},
                   {"14:30", "3 SEC", "1111000", "Afternoon break"},
                   {"14:45", "3 SEC", "1111000", "End of afternoon break"},
                   {"15:00", "#####", "1111100", "Shift change"},
                   {"19:00", "5 SEC", "1111100", "Evening break, packing"},
                   {"23:00", "#####", "1111000", "Night shift starts"},
               });
}

void fillAuxDemo(SpreadGrid& grid) {
    fill(grid, {
                   {"06:30", "ON", "1111110", "Yard lights on"},
                   {"07:00", "ALA", "1111100", "Gate warning, trucks in"},
                   {"08:00", "OFF", "1111110", "Yard lights off"},
                   {"12:00", "ALB", "0000010", "Saturday gate close"},
                   {"16:30", "ON", "1111100", "Extraction fan"},
                   {"17:15", "OFF", "1111100", "Extraction fan off"},
                   {"21:45", "ON", "1111111", "Night lights"},
               });
}

QString numberedItem(int row) {
    // Zero-padded to three digits, e.g. row 7 gives "Item 007".
    return QStringLiteral("Item %1").arg(row, 3, 10, QLatin1Char('0'));
}

void fillNumberedRows(SpreadGrid& grid, int count) {
    for (int r = 1; r <= count; ++r) {
        // Row r gets 06:00 plus r minutes, e.g. r = 75 gives 435 minutes, which prints as "07:15".
        const int minutes = 6 * 60 + r;
        grid.cells().setCellText(r, 1,
                                 QStringLiteral("%1:%2")
                                     .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                     .arg(minutes % 60, 2, 10, QLatin1Char('0')));
        grid.cells().setCellText(r, 2, QStringLiteral("#####"));
        grid.cells().setCellText(r, 10, numberedItem(r));
    }
}

// block is in grid coordinates with row 0 and column 0 as headers, so each corner is moved up and
// left by one for the model: QRect(3, 2, 2, 2) selects model rows 1 to 2, columns 2 to 3.
// ClearAndSelect drops any earlier selection.
void markBlock(SpreadGrid& grid, const QRect& block) {
    const QAbstractItemModel* model = grid.selectionModel()->model();
    grid.selectionModel()->select(
        QItemSelection(model->index(block.top() - 1, block.left() - 1),
                       model->index(block.bottom() - 1, block.right() - 1)),
        QItemSelectionModel::ClearAndSelect);
}
