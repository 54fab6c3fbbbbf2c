#include "TestGrid.h"
#include "schedule/SpreadModel.h"

#include <QtTest>

// The grid's addressing, puts and row actions.
class TestSpreadGridCore : public QObject {
    Q_OBJECT
private slots:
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
