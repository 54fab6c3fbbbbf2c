/*
 * Exercises the grid without widgets through TestGrid's property-style calls (row and column
 * selection, block mode, setAction) and through its cells() model. Covers puts to a block of
 * cells, sorting, where the cursor goes when the table is replaced, the limits on inserting rows,
 * and validation of time cells. Rows and columns count from 1, and a row or column of -1 selects
 * all of them.
 */
#include "TestGrid.h"
#include "schedule/SpreadModel.h"

#include <QtTest>

// The grid's addressing, puts and row actions.
class TestSpreadGridCore : public QObject {
    Q_OBJECT
private slots:
    // A row of -1 with Row2 -1 covers every row, so the block is columns 3 to 9 of all rows. Row
    // 6, added afterwards, also reads "1" in column 9, while column 10, outside the block, stays
    // empty.
    void blockPutsReachEveryAddressedCellAndNewRows() {
        TestGrid grid(5, 10);
        grid.setRow(-1);
        grid.setCol(3);
        grid.setCol2(9);
        grid.setRow2(-1);
        grid.setBlockMode(true);
        grid.setCellType(CellFormat::checkBox());
        grid.setValue(true);
        grid.setBlockMode(false);
        grid.setMaxRows(6);
        for (int row : {1, 5, 6}) {
            grid.setRow(row);
            grid.setCol(9);
            QCOMPARE(grid.Value(), QStringLiteral("1"));
        }
        grid.setCol(10);
        QCOMPARE(grid.Value(), QString());
    }

    // Sorting on column 1 ascending gives b (08:00), then a and c (both 12:00) in their original
    // order, then the rows with no time, e1 and e2, last.
    void sortKeepsEqualTimesInOrderAndEmptyRowsLast() {
        TestGrid grid(5, 10);
        grid.setRow(-1);
        grid.setCol(1);
        grid.setCellType(CellFormat::time());
        const QStringList times{"", "12:00", "08:00", "12:00", ""};
        const QStringList notes{"e1", "a", "b", "c", "e2"};
        for (int r = 1; r <= 5; ++r) {
            grid.cells().setCellText(r, 1, times[r - 1]);
            grid.cells().setCellText(r, 10, notes[r - 1]);
        }
        grid.setRow(-1);
        grid.setCol(-1);
        grid.setSortBy(0);
        grid.setSortKey(1, 1);
        grid.setSortKeyOrder(1, 1);
        grid.setAction(SpreadGrid::ActionSort);
        QStringList order;
        for (int r = 1; r <= 5; ++r)
            order << grid.cellText(r, 10);
        QCOMPARE(order, (QStringList{"b", "a", "c", "e1", "e2"}));
    }

    // The grid shows a table that others change as a whole (the schedule book's
    // loads, a sort): the cursor stays on its cell position, as a classic grid's
    // does, while the table still has that row.
    void cursorStaysWhenItsTableIsReplaced_data() {
        QTest::addColumn<int>("rowsAfter"); // data rows after the change; 0: a sort
        QTest::addColumn<int>("activeRow");
        QTest::newRow("sorted") << 0 << 3;
        QTest::newRow("loaded, as many rows") << 5 << 3;
        QTest::newRow("loaded, fewer rows") << 3 << 3;
        QTest::newRow("loaded without the cursor's row") << 2 << 0;
    }
    // The cursor starts at model index (2, 1), which is grid row 3. The times 19:00 to 15:00 fall
    // row by row, so an ascending sort reverses the rows, yet the cursor stays on row 3.
    // replaceAll receives rowsAfter + 1 rows because of the header row; with 2 data rows, row 3 is
    // gone and ActiveRow becomes 0.
    void cursorStaysWhenItsTableIsReplaced() {
        QFETCH(int, rowsAfter);
        QFETCH(int, activeRow);
        TestGrid grid(5, 10);
        for (int row = 1; row <= 5; ++row)
            grid.cells().setCellText(row, 1, QStringLiteral("%1:00").arg(20 - row));
        grid.setCurrentIndex(grid.model()->index(2, 1));
        if (rowsAfter == 0)
            QVERIFY(grid.cells().sortRows(1, 5, 1, true));
        else
            grid.cells().replaceAll(QList<QStringList>(rowsAfter + 1, QStringList(10)));
        QCOMPARE(grid.ActiveRow(), activeRow);
        if (activeRow > 0)
            QCOMPARE(grid.currentIndex().column(), 1);
    }

    // Inserting would push the text in the last row out of the table, so the insert is refused.
    // Deleting row 3 keeps MaxRows at 3 and frees the last row, so the insert then succeeds.
    void insertRefusedWhenLastRowHoldsData() {
        TestGrid grid(3, 10);
        grid.cells().setCellText(3, 10, "keep me");
        grid.setRow(1);
        QVERIFY(!grid.setAction(SpreadGrid::ActionInsertRow));
        QCOMPARE(grid.cellText(3, 10), QStringLiteral("keep me"));
        grid.setRow(3);
        grid.setAction(SpreadGrid::ActionDeleteRow);
        QCOMPARE(grid.MaxRows(), 3);
        QVERIFY(grid.setAction(SpreadGrid::ActionInsertRow));
    }

    void timeCellsHoldOnlyValidTimes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short") << "7:5"
                               << "07:05";
        QTest::newRow("full") << "23:59"
                              << "23:59";
        QTest::newRow("cleared") << ""
                                 << "";
        QTest::newRow("bad hour keeps old") << "24:00"
                                            << "06:00";
        QTest::newRow("text keeps old") << "noon"
                                        << "06:00";
    }
    // Every row starts from a valid "06:00". Invalid text leaves that value in place, while "7:5"
    // is padded to "07:05" and an empty text clears the cell.
    void timeCellsHoldOnlyValidTimes() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestGrid grid(2, 10);
        grid.setRow(-1);
        grid.setCol(1);
        grid.setCellType(CellFormat::time());
        grid.setRow(1);
        grid.setText("06:00");
        grid.setText(typed);
        QCOMPARE(grid.Text(), stored);
    }
};

QTEST_MAIN(TestSpreadGridCore)
#include "tst_spreadgrid_core.moc"
