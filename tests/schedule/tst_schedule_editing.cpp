/*
 * Tests the schedule editing functions on a TestGrid set up by setUpScheduleTable: the sort and
 * count, the message built from the count, the formatting of one row, and the key handler. A
 * ScriptedPresenter installed once for the whole run records every message box and replays queued
 * answers, and init empties both lists so each test sees only its own prompts. Key tests pass
 * KeyCode and Shift by reference and check what the handler leaves in them. A qm::ScopedEventHook
 * counts the calls it receives while each command runs. The last test sends a real key click
 * through the grid's KeyDown signal.
 */
#include "ScheduleTestSupport.h"
#include "ScriptedPresenter.h"
#include "TestGrid.h"
#include "common/EventPump.h"
#include "schedule/ScheduleEditing.h"

#include <QtTest>

// The leave handler's sort and count, row formatting and the key handler.
class TestScheduleEditing : public QObject {
    Q_OBJECT
private:
    // When answers is empty the questions are taken as accepted, which the delete and insert tests
    // rely on; cancelChangesNothing queues a refusal instead.
    ScriptedPresenter boxes;
    // Kept from initTestCase to the end of the run, so boxes from every test go to the same
    // recorder.
    std::unique_ptr<qm::ScopedPresenter> presenterGuard;

    // Rows 1 to 10 hold items "01:00".."10:00" named "item 1".."item 10"; row 6 has
    // only Monday and Sunday ticked.
    static void fillTen(SpreadGrid& grid) {
        // The arg padding turns row 6 into "06:00" and row 10 into "10:00".
        for (int row = 1; row <= 10; ++row)
            putRow(grid, row, QStringLiteral("%1:00").arg(row, 2, 10, QLatin1Char('0')), "#####",
                   row == 6 ? "1000001" : "1111111", QStringLiteral("item %1").arg(row));
    }
    static void putCursor(SpreadGrid& grid, int row) {
        // Model rows count from 0 and table rows from 1, so table row 5 is model row 4.
        grid.setCurrentIndex(grid.model()->index(row - 1, 0));
    }
    static QStringList column(const SpreadGrid& grid, int col, int rows) {
        QStringList texts;
        for (int row = 1; row <= rows; ++row)
            texts << grid.cellText(row, col);
        return texts;
    }

private slots:
    void initTestCase() { presenterGuard = std::make_unique<qm::ScopedPresenter>(boxes); }
    void init() {
        boxes.boxes.clear();
        boxes.answers.clear();
    }

    void sortOrdersByTimeWithEmptyRowsLast() {
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Buzzer);
        putRow(grid, 2, "12:00", "#####", "1111111", "noon first");
        putRow(grid, 4, "08:00", "1 SEC", "1111100", "morning");
        putRow(grid, 5, "12:00", "##-##", "0000011", "noon second");
        putRow(grid, 7, "", "#-#-#", "1111111", "no time");
        putRow(grid, 9, "00:00", "2 SEC", "1000000", "midnight");
        // After the sort, rows 1 to 4 hold the timed items and row 5 has a blank action. The count
        // stops there at 4, even though the untimed row moved to row 8 still has an action.
        QCOMPARE(sortAndCountSchedule(grid), 4);
        // Rows without a time keep their order behind the timed ones.
        QCOMPARE(column(grid, DescriptionCol, 9),
                 (QStringList{"midnight", "morning", "noon first", "noon second", "", "", "",
                              "no time", ""}));
        // Both noon rows keep their relative order. Row 4 now holds every cell of the former row
        // 5, its weekend-only days included.
        QCOMPARE(rowTexts(grid, 4),
                 (QStringList{"12:00", "##-##", "0", "0", "0", "0", "0", "1", "1", "noon second"}));
        // Sorting moves rows around without adding or dropping any.
        QCOMPARE(grid.MaxRows(), ScheduleRows);
    }

    void countStopsAtFirstBlankAction_data() {
        QTest::addColumn<QStringList>("actions"); // rows 1.. ; the rest stay empty
        QTest::addColumn<int>("count");
        QTest::newRow("row 1 blank") << QStringList{""} << 0;
        // An action made only of spaces counts as blank.
        QTest::newRow("blanks only") << QStringList{"   "} << 0;
        // The blank action at row 3 ends the count at 2, so the actions in rows 4 and 5 are not
        // counted.
        QTest::newRow("gap ends the count") << QStringList{"#####", "ON", "", "1 SEC", "OFF"} << 2;
        QStringList full;
        // With every row filled, the count reaches the table's full row count.
        for (int row = 1; row <= ScheduleRows; ++row)
            full << "#####";
        QTest::newRow("all 120") << full << 120;
    }
    void countStopsAtFirstBlankAction() {
        QFETCH(QStringList, actions);
        QFETCH(int, count);
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Buzzer);
        // Every row has a time, so the sort keeps them in place.
        for (int row = 1; row <= ScheduleRows; ++row)
            grid.cells().setCellText(row, TimeCol,
                                     QStringLiteral("%1:%2")
                                         .arg(row / 60, 2, 10, QLatin1Char('0'))
                                         .arg(row % 60, 2, 10, QLatin1Char('0')));
        // Only the first actions.size() rows get an action; every row below stays blank.
        for (int row = 1; row <= actions.size(); ++row)
            grid.cells().setCellText(row, ActionCol, actions.at(row - 1));
        QCOMPARE(sortAndCountSchedule(grid), count);
        // The message text is the count followed by " Scheduled Items."
        QCOMPARE(scheduledItemsText(count), QString::number(count) + " Scheduled Items.");
    }

    void formattingTouchesOnlyTimeAndDays() {
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Aux);
        putRow(grid, 7, "07:00", "ALB", "0000000", "keep");
        grid.cells().setCellFormat(7, TimeCol, CellFormat::text());
        // Sets the row that formatScheduleRow works on.
        grid.setRow(7);
        // The row's time cell is back to the time format, and all seven boxes are ticked where
        // "0000000" stood. The action and description keep their text.
        formatScheduleRow(grid);
        QCOMPARE(rowTexts(grid, 7),
                 (QStringList{"07:00", "ALB", "1", "1", "1", "1", "1", "1", "1", "keep"}));
        QCOMPARE(grid.cells().cell(7, TimeCol).format, CellFormat::time(true, false));
        QCOMPARE(grid.cells().cell(7, ActionCol).format.kind, CellKind::Choice);
        // Row 6 still shows what setUpScheduleTable left.
        QCOMPARE(rowTexts(grid, 6), (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
    }

    void ctrlDelRemovesCursorRow_data() {
        QTest::addColumn<ScheduleKind>("kind");
        QTest::newRow("Grid") << ScheduleKind::Buzzer;
        QTest::newRow("AGrid") << ScheduleKind::Aux;
    }
    void ctrlDelRemovesCursorRow() {
        QFETCH(ScheduleKind, kind);
        TestGrid grid;
        setUpScheduleTable(grid.cells(), kind);
        fillTen(grid);
        // The last row holds an odd leftover that the deletion pushes out of place.
        grid.cells().setCellFormat(ScheduleRows, TimeCol, CellFormat::text());
        const QStringList formerSix = rowTexts(grid, 6);
        putCursor(grid, 5);
        int events = 0;
        // Counts the calls the hook receives; an accepted command is expected to cause exactly
        // one.
        qm::ScopedEventHook hook([&] { ++events; });
        int KeyCode = KeyDelete, Shift = ShiftCtrlOnly;
        handleScheduleKeyDown(grid, KeyCode, Shift);

        QCOMPARE(boxes.texts(), QStringList{"Remove Line"});
        QCOMPARE(boxes.boxes.front().style, qm::BoxStyle::Question + qm::BoxStyle::OkCancel);
        // Ctrl+Del leaves KeyCode as it was, unlike F1, which clears it.
        QCOMPARE(KeyCode, KeyDelete);
        QCOMPARE(events, 1);
        // Item 5 is gone and each later row moves up by one.
        QCOMPARE(rowTexts(grid, 5), formerSix);
        QCOMPARE(grid.ActiveRow(), 5); // the cursor stays for the next command
        QCOMPARE(column(grid, DescriptionCol, 10),
                 (QStringList{"item 1", "item 2", "item 3", "item 4", "item 6", "item 7", "item 8",
                              "item 9", "item 10", ""}));
        // The row count is unchanged; a blank row with defaults fills the bottom.
        QCOMPARE(grid.MaxRows(), ScheduleRows);
        QCOMPARE(rowTexts(grid, ScheduleRows),
                 (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
        QCOMPARE(grid.cells().cell(ScheduleRows, TimeCol).format, CellFormat::time(true, false));
    }

    void ctrlInsInsertsEmptyLineAtCursor() {
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Buzzer);
        fillTen(grid);
        const QStringList formerFive = rowTexts(grid, 5);
        putCursor(grid, 5);
        int events = 0;
        qm::ScopedEventHook hook([&] { ++events; });
        int KeyCode = KeyInsert, Shift = ShiftCtrlOnly;
        handleScheduleKeyDown(grid, KeyCode, Shift);

        QCOMPARE(boxes.texts(), QStringList{"Insert Line"});
        QCOMPARE(KeyCode, KeyInsert);
        QCOMPARE(events, 1);
        // The new row 5 has the setup defaults: boxes ticked and the time cell in time format.
        QCOMPARE(rowTexts(grid, 5), (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
        QCOMPARE(grid.cells().cell(5, TimeCol).format, CellFormat::time(true, false));
        QCOMPARE(rowTexts(grid, 6), formerFive);
        QCOMPARE(grid.ActiveRow(), 5);
        // Item 10 moves down from row 10 to row 11.
        QCOMPARE(rowTexts(grid, 11).last(), QStringLiteral("item 10"));
        QCOMPARE(grid.MaxRows(), ScheduleRows);
        // The inserted row's time format turns "7:5" into "07:05", so the new row is formatted and
        // not just cleared.
        grid.cells().setCellText(5, TimeCol, "7:5");
        QCOMPARE(grid.cellText(5, TimeCol), QStringLiteral("07:05"));
    }

    // The item in the last row would be pushed out of the table. The accepted question is followed
    // by a Critical box, and the table stays as it was.
    void insertRefusedWhenLastRowHoldsAnItem() {
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Aux);
        fillTen(grid);
        putRow(grid, ScheduleRows, "23:00", "OFF", "1111111", "last item");
        putCursor(grid, 5);
        const auto before = tableDump(grid);
        int KeyCode = KeyInsert, Shift = ShiftCtrlOnly;
        handleScheduleKeyDown(grid, KeyCode, Shift);
        QCOMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("Insert Line"));
        QCOMPARE(boxes.boxes.at(1).style, qm::BoxStyle::Critical);
        QVERIFY(boxes.boxes.at(1).text.startsWith("Cannot Insert Line"));
        QCOMPARE(tableDump(grid), before);
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("question");
        QTest::newRow("Ctrl+Del") << int(KeyDelete) << "Remove Line";
        QTest::newRow("Ctrl+Ins") << int(KeyInsert) << "Insert Line";
    }
    void cancelChangesNothing() {
        QFETCH(int, key);
        QFETCH(QString, question);
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Buzzer);
        fillTen(grid);
        // Rows a formatting would change, to show that none ran.
        for (int row : {5, ScheduleRows}) {
            grid.cells().setCellFormat(row, TimeCol, CellFormat::text());
            grid.cells().setCellText(row, FirstDayCol, "0");
        }
        putCursor(grid, 5);
        const auto before = tableDump(grid);
        // The only queued answer refuses the question.
        boxes.answers = {qm::AnswerRefused};
        int events = 0;
        qm::ScopedEventHook hook([&] { ++events; });
        int KeyCode = key, Shift = ShiftCtrlOnly;
        handleScheduleKeyDown(grid, KeyCode, Shift);
        QCOMPARE(boxes.texts(), QStringList{question});
        QCOMPARE(tableDump(grid), before);
        QCOMPARE(KeyCode, key);
        // A refused command reaches the hook zero times.
        QCOMPARE(events, 0);
    }

    void otherShiftStatesDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        // The shift values follow the row names: 1 for Shift, 2 for Ctrl and 4 for Alt, added
        // together.
        QTest::newRow("Ctrl+Shift+Del") << int(KeyDelete) << 3;
        QTest::newRow("Ctrl+Shift+Ins") << int(KeyInsert) << 3;
        QTest::newRow("Ctrl+Alt+Del") << int(KeyDelete) << 6;
        QTest::newRow("Del") << int(KeyDelete) << 0;
        QTest::newRow("Shift+Ins") << int(KeyInsert) << 1;
        QTest::newRow("Ctrl+A") << int('A') << 2;
    }
    void otherShiftStatesDoNothing() {
        QFETCH(int, key);
        QFETCH(int, shift);
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Buzzer);
        fillTen(grid);
        putCursor(grid, 5);
        const auto before = tableDump(grid);
        int KeyCode = key, Shift = shift;
        handleScheduleKeyDown(grid, KeyCode, Shift);
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(tableDump(grid), before);
        QCOMPARE(KeyCode, key);
        // Keys the handler ignores leave Shift untouched as well as KeyCode.
        QCOMPARE(Shift, shift);
    }

    // No putCursor is called here, so no row is current; neither command asks a question or
    // changes the table.
    void rowCommandsNeedACursor() {
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Buzzer);
        fillTen(grid);
        const auto before = tableDump(grid);
        for (int key : {KeyDelete, KeyInsert}) {
            int KeyCode = key, Shift = ShiftCtrlOnly;
            handleScheduleKeyDown(grid, KeyCode, Shift);
        }
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(tableDump(grid), before);
    }

    void f1ListsTheKeysWithAnyModifiers_data() {
        QTest::addColumn<int>("shift");
        QTest::newRow("F1") << 0;
        QTest::newRow("Shift+F1") << 1;
        QTest::newRow("Ctrl+F1") << 2;
        QTest::newRow("Ctrl+Shift+Alt+F1") << 7;
    }
    void f1ListsTheKeysWithAnyModifiers() {
        QFETCH(int, shift);
        TestGrid grid;
        int KeyCode = KeyF1, Shift = shift;
        handleScheduleKeyDown(grid, KeyCode, Shift);
        // Every modifier combination shows the key list exactly once.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.front().text,
                 QStringLiteral(
                     "KEY\tDESCRIPTION\r\n\r\nCtrl+Ins\tInsert Line\r\nCtrl+Del\tDelete Line"));
        QCOMPARE(boxes.boxes.front().style, qm::BoxStyle::Exclamation);
        // F1 is consumed: the handler sets KeyCode to 0.
        QCOMPARE(KeyCode, 0);
    }

    // The whole way from a key press on the table to the handler.
    void keyPressOnTheGridReachesTheHandler() {
        TestGrid grid;
        setUpScheduleTable(grid.cells(), ScheduleKind::Buzzer);
        fillTen(grid);
        // KeyDown passes KeyCode and Shift by reference, so the handler's changes reach the grid's
        // own key handling.
        connect(&grid, &SpreadGrid::KeyDown, &grid,
                [&grid](int& KeyCode, int& Shift) { handleScheduleKeyDown(grid, KeyCode, Shift); });
        putCursor(grid, 3);
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(boxes.texts(), QStringList{"Remove Line"});
        // Deleting row 3 moves item 4 up into it.
        QCOMPARE(grid.cellText(3, DescriptionCol), QStringLiteral("item 4"));
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        // Ctrl+Shift+Del adds no box, so the count stays at 1.
        QCOMPARE(boxes.boxes.size(), 1);
        QTest::keyClick(&grid, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY(boxes.boxes.last().text.startsWith("KEY\t"));
    }
};

// Uses QTEST_MAIN, because the grid is a widget and needs a QApplication.
QTEST_MAIN(TestScheduleEditing)
#include "tst_schedule_editing.moc"
