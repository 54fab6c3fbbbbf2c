/*
 * Checks the pure layout functions of printing: printExtent turns a grid's print settings and
 * addressed cells into the rows and columns to print, paginate splits a row span into numbered
 * pages, and selectPages keeps the pages a page range asks for. The extent test builds a schedule
 * table with a chosen number of filled rows, can blank column 10, sets PrintType, PrintUseDataMax
 * and Col/Row/Col2/Row2, then compares the four bounds. The selection test always starts from 120
 * rows at 50 a page, which gives three pages.
 */
#include "DemoSchedule.h"
#include "print/PrintLayout.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <QtTest>

// QTest data columns need a registered metatype, so PrintExtent can only be fetched with QFETCH
// because of this declaration.
Q_DECLARE_METATYPE(PrintExtent)

// Which cells and pages a print covers.
class TestPrintLayout : public QObject {
    Q_OBJECT
private slots:
    void extentFollowsTheSettings_data() {
        QTest::addColumn<int>("filledRows");
        QTest::addColumn<bool>("descriptions");
        QTest::addColumn<int>("printType");
        QTest::addColumn<bool>("useDataMax");
        QTest::addColumn<QRect>("addressed"); // Col, Row to Col2, Row2
        QTest::addColumn<PrintExtent>("extent");

        // The rows of print types 0 and 3 expect the addressed cells to be ignored, so all of them
        // pass this one cell.
        const QRect any(QPoint(1, 1), QPoint(1, 1));
        // With data max on, the whole table ends at the last filled row (30) and at column 10,
        // which holds the descriptions.
        QTest::newRow("whole table to the last data row and column")
            << 30 << true << 0 << true << any << PrintExtent{1, 30, 1, 10};
        // With column 10 blanked, the day boxes in column 9 are the last data, so lastCol drops
        // from 10 to 9.
        QTest::newRow("day boxes count as data")
            << 30 << false << 0 << true << any << PrintExtent{1, 30, 1, 9};
        // No filled rows give the empty row span 1..0, while the columns stay 1 to 10 so the
        // headers still print.
        QTest::newRow("empty table prints its headers")
            << 0 << false << 0 << true << any << PrintExtent{1, 0, 1, 10};
        // Without data max the whole table runs to row 120 however few rows are filled.
        QTest::newRow("whole table without data max")
            << 30 << true << 0 << false << any << PrintExtent{1, 120, 1, 10};
        QTest::newRow("page range covers the whole table")
            << 30 << true << 3 << true << any << PrintExtent{1, 30, 1, 10};
        // For type 1 the rect's x maps to columns and y to rows: columns 2 to 4 and rows 3 to 9
        // become rows 3..9, columns 2..4.
        QTest::newRow("block") << 30 << true << 1 << true << QRect(QPoint(2, 3), QPoint(4, 9))
                               << PrintExtent{3, 9, 2, 4};
        // QRect keeps the corners as given, so Col is 4 and Col2 is 2 here; the expected extent
        // shows that printExtent orders them.
        QTest::newRow("block corners swapped")
            << 30 << true << 1 << true << QRect(QPoint(4, 9), QPoint(2, 3))
            << PrintExtent{3, 9, 2, 4};
        // With data max, a block that runs past row 30 is cut there: rows 20..60 become 20..30.
        QTest::newRow("block past the data ends with it")
            << 30 << true << 1 << true << QRect(QPoint(1, 20), QPoint(10, 60))
            << PrintExtent{20, 30, 1, 10};
        // A block wholly below the data (rows 50..60 with data ending at 30) is not cut, so it
        // keeps its rows.
        QTest::newRow("block beyond the data stays as marked")
            << 30 << true << 1 << true << QRect(QPoint(1, 50), QPoint(3, 60))
            << PrintExtent{50, 60, 1, 3};
        // Type 1 without data max prints the addressed range as given.
        QTest::newRow("data extent")
            << 30 << false << 1 << false << QRect(QPoint(1, 1), QPoint(10, 30))
            << PrintExtent{1, 30, 1, 10};
        // Row2 0 gives the same empty span 1..0 as the whole-table case.
        QTest::newRow("data extent of an empty table")
            << 0 << false << 1 << false << QRect(QPoint(1, 1), QPoint(10, 0))
            << PrintExtent{1, 0, 1, 10};
        // -1 in every corner selects all rows and columns: 1..120 by 1..10.
        QTest::newRow("all rows and columns")
            << 30 << true << 1 << false << QRect(QPoint(-1, -1), QPoint(-1, -1))
            << PrintExtent{1, 120, 1, 10};
        // Without data max the range is clipped to the table: rows 100..500 become 100..120 and
        // columns 1..12 become 1..10.
        QTest::newRow("range past the table is cut to it")
            << 30 << true << 1 << false << QRect(QPoint(1, 100), QPoint(12, 500))
            << PrintExtent{100, 120, 1, 10};
    }

    void extentFollowsTheSettings() {
        QFETCH(int, filledRows);
        QFETCH(bool, descriptions);
        QFETCH(int, printType);
        QFETCH(bool, useDataMax);
        QFETCH(QRect, addressed);
        QFETCH(PrintExtent, extent);
        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillNumberedRows(grid, filledRows);
        // Blanks the description column of each filled row, so column 9 becomes the last one with
        // data.
        if (!descriptions)
            for (int r = 1; r <= filledRows; ++r)
                grid.cells().setCellText(r, 10, QString());
        grid.printSettings().PrintType = printType;
        grid.printSettings().PrintUseDataMax = useDataMax;
        // QRect left, top, right and bottom feed Col, Row, Col2 and Row2 without normalising, so
        // swapped corners reach the grid swapped.
        grid.setCol(addressed.left());
        grid.setRow(addressed.top());
        grid.setCol2(addressed.right());
        grid.setRow2(addressed.bottom());
        const PrintExtent got = printExtent(grid);
        // Comparing lists instead of four single values shows all bounds at once when one of them
        // differs.
        QCOMPARE(QList<int>({got.firstRow, got.lastRow, got.firstCol, got.lastCol}),
                 QList<int>({extent.firstRow, extent.lastRow, extent.firstCol, extent.lastCol}));
    }

    void pagination() {
        // Each PrintPage reads as number, first row, last row: 120 rows at 50 a page give 1..50,
        // 51..100 and 101..120.
        QCOMPARE(paginate(1, 120, 50), QList<PrintPage>({{1, 1, 50}, {2, 51, 100}, {3, 101, 120}}));
        QCOMPARE(paginate(3, 5, 50), QList<PrintPage>({{1, 3, 5}}));
        // The empty span 1..0 still yields one page, so an empty table prints its headers on page
        // 1.
        QCOMPARE(paginate(1, 0, 50), QList<PrintPage>({{1, 1, 0}}));
        // A page size of 0 is expected to put one row on each page.
        QCOMPARE(paginate(1, 3, 0), QList<PrintPage>({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
    }

    void pageSelection_data() {
        QTest::addColumn<int>("printType");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<int>>("numbers");
        // Types 0 and 1 return every page whatever start and end say.
        QTest::newRow("whole table ignores the range") << 0 << 2 << 2 << QList<int>{1, 2, 3};
        QTest::newRow("block ignores the range") << 1 << 2 << 2 << QList<int>{1, 2, 3};
        QTest::newRow("one page") << 3 << 2 << 2 << QList<int>{2};
        // An end of 0 means through the last page.
        QTest::newRow("to the end") << 3 << 2 << 0 << QList<int>{2, 3};
        // A start of 0 means from the first page.
        QTest::newRow("from the start") << 3 << 0 << 2 << QList<int>{1, 2};
        // An end past page 3 is cut to the last page.
        QTest::newRow("past the end") << 3 << 2 << 9 << QList<int>{2, 3};
        // A range wholly past the last page selects nothing.
        QTest::newRow("beyond the print") << 3 << 5 << 6 << QList<int>{};
        // A start after the end selects nothing instead of being swapped.
        QTest::newRow("reversed") << 3 << 3 << 2 << QList<int>{};
    }

    void pageSelection() {
        QFETCH(int, printType);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QList<int>, numbers);
        QList<int> got;
        for (const PrintPage& page : selectPages(paginate(1, 120, 50), printType, start, end))
            got.append(page.number);
        QCOMPARE(got, numbers);
    }
};

QTEST_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
