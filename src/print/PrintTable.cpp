/*
 * Fills the grid's print settings from the title and page range, then sets the grid's print
 * action. If the operator marked a block, its corners are copied into the grid's current range
 * first. The data-extent branch below may then overwrite that range. printShowingTab only chooses
 * the grid and title for the tab showing.
 */
#include "PrintTable.h"

#include "common/AlarmCode.h"
#include "schedule/SpreadGrid.h"

namespace {
// The header prints the title centred in 16-point bold Arial, the footer the page number.
const QString HeaderCodes = QStringLiteral("/fn\"Arial\"/fz\"16\"/fb1/fi0/fu0/fk0/fs1/f1/c");
const QString FooterCodes = QStringLiteral("/fn\"Arial\"/fz\"12\"Page #/p   ");
constexpr int MarginTwips = 250;
constexpr int HolidaysTab = 2;
} // namespace

void PrintTable(SpreadGrid& table, QString& title, int firstPage, int lastPage) {
    const bool blockMarked = table.IsBlockSelected();
    if (blockMarked) {
        table.setCol(table.SelBlockCol());
        table.setRow(table.SelBlockRow());
        table.setCol2(table.SelBlockCol2());
        table.setRow2(table.SelBlockRow2());
    }

    // Both marks are taken off here, before the title is used below, so the abort message, header
    // and job name never carry them.
    const bool color = AlarmCode::takePrefix(title, QLatin1Char('~'));
    const bool dataExtent = AlarmCode::takePrefix(title, QLatin1Char('`'));

    SpreadPrintSettings& print = table.printSettings();
    print.PrintAbortMsg = QStringLiteral("Abort Printing ") + title;
    print.PrintHeader = HeaderCodes + title;
    print.PrintFooter = FooterCodes;
    print.PrintJobName = title;
    print.PrintMarginLeft = MarginTwips;
    print.PrintMarginRight = MarginTwips;
    print.PrintMarginTop = MarginTwips;
    print.PrintMarginBottom = MarginTwips;
    print.PrintColHeaders = true;
    print.PrintRowHeaders = true;
    print.PrintBorder = true;
    print.PrintColor = color;
    print.PrintGrid = true;
    print.PrintPageEnd = lastPage;
    print.PrintPageStart = firstPage;
    print.PrintShadows = true;

    // With the data mark, the range runs from cell (1,1) to the last column and the last row
    // holding data. Without it, the grid itself limits printing to its data.
    if (!dataExtent) {
        print.PrintUseDataMax = true;
    } else {
        print.PrintUseDataMax = false;
        table.setRow(1);
        table.setCol(1);
        table.setCol2(table.MaxCols());
        table.setRow2(table.DataRowCnt());
    }

    print.PrintType = 0;
    // The later test wins. A block or a data extent sets type 1 even after a page range set 3, so
    // firstPage 2 with lastPage 0 gives 3 unless a block is marked. Type 0 is left only when there
    // is no range, block or extent.
    if (lastPage != 0 || firstPage != 0)
        print.PrintType = 3;
    if (blockMarked || dataExtent)
        print.PrintType = 1;

    // This comes last, so the print starts only after every setting above is in place.
    table.setAction(SpreadGrid::ActionPrint);
}

void printShowingTab(int tabIndex, SpreadGrid& Grid, SpreadGrid& AGrid, SpreadGrid* HGrid) {
    QString title;
    // Without a calendar grid, tab 2 falls through to the aux table like any other tab.
    if (tabIndex == HolidaysTab && HGrid) {
        title = QStringLiteral("Plant Calendar");
        PrintTable(*HGrid, title, 0, 0);
    } else if (tabIndex == 0) {
        title = QStringLiteral("Lunch/Break Buzzer Schedule");
        PrintTable(Grid, title, 0, 0);
    } else {
        title = QStringLiteral("Aux Relay Schedule");
        PrintTable(AGrid, title, 0, 0);
    }
}
