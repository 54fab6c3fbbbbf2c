/*
 * Works the schedule grid as an operator would, with real widgets on the offscreen platform.
 * Window lays a full-size TestGrid, set up as a buzzer or aux table, above a spare QLineEdit that
 * takes focus away from the grid. Tests send keys and clicks, wait with QTRY until the editor has
 * closed, and then read the stored cell text. They also check the KeyDown and LostFocus signals
 * and the header labels.
 */
#include "ScheduleTestSupport.h"
#include "TestGrid.h"
#include "schedule/ScheduleGrids.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// The grid as the operator works it: real widgets, keys and clicks, offscreen.
class TestSpreadGridEditors : public QObject {
    Q_OBJECT
private:
    // Lays a full-size schedule grid and a spare line edit in a shown window. Both widgets have
    // the window as parent, so they are destroyed with it; at() maps 1-based grid rows and columns
    // to the 0-based model, which leaves the header row out of the model.
    struct Window {
        QWidget window;
        SpreadGrid* grid;
        QLineEdit* other;
        explicit Window(ScheduleKind kind = ScheduleKind::Buzzer) {
            auto* layout = new QVBoxLayout(&window);
            grid = new TestGrid(ScheduleRows, ScheduleCols, &window);
            other = new QLineEdit(&window);
            layout->addWidget(grid);
            layout->addWidget(other);
            setUpScheduleTable(grid->cells(), kind);
            setUpScheduleGrid(*grid);
            window.resize(900, 600);
            window.show();
            window.activateWindow();
        }
        QModelIndex at(int row, int col) const { return grid->model()->index(row - 1, col - 1); }
        void focusCell(int row, int col) {
            grid->setFocus();
            grid->setCurrentIndex(at(row, col));
        }
    };

    // The grid counts as editing while a cell editor is open; tests wait for this to turn false to
    // know an edit was committed.
    static bool editorOpen(const SpreadGrid& grid) { return grid.isEditing(); }

private slots:
    // Every row starts from "06:30", and invalid input keeps it. Typing "9" gives "09:00", and
    // "1a2:3b" is stored as "12:03".
    void typedTimesAreCheckedAndTidied_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short form") << "7:5"
                                    << "07:05";
        QTest::newRow("full") << "23:59"
                              << "23:59";
        QTest::newRow("hour only") << "9"
                                   << "09:00";
        QTest::newRow("hour too big") << "24:00"
                                      << "06:30";
        QTest::newRow("minute too big") << "12:60"
                                        << "06:30";
        QTest::newRow("words") << "noon"
                               << "06:30";
        QTest::newRow("mixed") << "1a2:3b"
                               << "12:03";
    }
    void typedTimesAreCheckedAndTidied() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->cells().setCellText(2, TimeCol, "06:30");
        w.focusCell(2, TimeCol);
        // The first character, typed at the grid, opens the editor; the rest goes to the editor
        // itself. The letter of "noon" may leave the editor closed, which the next check allows.
        QTest::keyClicks(w.grid, typed.left(1));
        QVERIFY(editorOpen(*w.grid) || typed == "noon");
        if (editorOpen(*w.grid))
            QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!editorOpen(*w.grid)); // the view commits on its next pass
        QCOMPARE(w.grid->cellText(2, TimeCol), stored);
    }

    void timeCellCanBeCleared() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->cells().setCellText(3, TimeCol, "06:30");
        w.focusCell(3, TimeCol);
        // F2 opens the editor holding the current text; selecting all and erasing it stores an
        // empty time, which counts as valid.
        QTest::keyClick(w.grid, Qt::Key_F2);
        QVERIFY(editorOpen(*w.grid));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("06:30"));
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!editorOpen(*w.grid));
        QCOMPARE(w.grid->cellText(3, TimeCol), QString());
    }

    void actionCellIsAnEditableDropDown() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.focusCell(1, ActionCol);
        QTest::keyClick(w.grid, Qt::Key_F2);
        auto* combo = w.grid->findChild<QComboBox*>();
        QVERIFY(combo);
        QVERIFY(combo->isEditable());
        // 19 items: the empty choice, then the patterns and second counts, so item 1 is "#####".
        QCOMPARE(combo->count(), 19);
        QCOMPARE(combo->itemText(1), QStringLiteral("#####"));
        QTest::keyClick(combo, Qt::Key_Down); // from the empty choice to "#####"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!editorOpen(*w.grid));
        QCOMPARE(w.grid->cellText(1, ActionCol), QStringLiteral("#####"));

        // A typed action outside the list is kept as typed.
        w.focusCell(2, ActionCol);
        QTest::keyClick(w.grid, Qt::Key_F2);
        combo = w.grid->findChild<QComboBox*>();
        QVERIFY(combo);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "20 SEC");
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!editorOpen(*w.grid));
        QCOMPARE(w.grid->cellText(2, ActionCol), QStringLiteral("20 SEC"));
    }

    void spaceAndClickToggleDayBoxes() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Space toggles the ticked box under the cursor from "1" to "0" and back, without opening
        // an editor.
        w.focusCell(4, FirstDayCol + 2);
        QCOMPARE(w.grid->cellText(4, FirstDayCol + 2), QStringLiteral("1"));
        QTest::keyClick(w.grid, Qt::Key_Space);
        QCOMPARE(w.grid->cellText(4, FirstDayCol + 2), QStringLiteral("0"));
        QTest::keyClick(w.grid, Qt::Key_Space);
        QCOMPARE(w.grid->cellText(4, FirstDayCol + 2), QStringLiteral("1"));

        // A click at the centre of a day cell toggles it in the same way, and clicking again
        // restores it.
        const QPoint centre = w.grid->visualRect(w.at(5, LastDayCol)).center();
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(w.grid->cellText(5, LastDayCol), QStringLiteral("0"));
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(w.grid->cellText(5, LastDayCol), QStringLiteral("1"));
        QVERIFY(!editorOpen(*w.grid));
        // Nothing else on the row moved.
        QCOMPARE(rowTexts(*w.grid, 5),
                 (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
    }

    void descriptionIsFreeText() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.focusCell(6, DescriptionCol);
        // The typed letter both opens the editor and becomes its first character, hence "L"
        // followed by "unch".
        QTest::keyClick(w.grid, 'L'); // opens the editor
        QTest::keyClicks(QApplication::focusWidget(), "unch, 30 min ");
        // Letters beyond ASCII arrive as key events carrying their text.
        for (const QChar c : QStringLiteral("– Grüße"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!editorOpen(*w.grid));
        QCOMPARE(w.grid->cellText(6, DescriptionCol), QStringLiteral("Lunch, 30 min – Grüße"));
    }

    void openingAndClosingAnEditorKeepsTheText_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        // Both "\r\n" and "\n" must survive a round trip through the editor exactly as stored.
        QTest::newRow("description with line breaks")
            << int(DescriptionCol) << "two\r\nlines\nthree";
        QTest::newRow("typed action") << int(ActionCol) << "99 SEC";
        QTest::newRow("time") << int(TimeCol) << "17:45";
    }
    // Opening an editor with F2 and confirming it at once must store the same text, whether it is
    // free text, a typed action outside the list, or a time.
    void openingAndClosingAnEditorKeepsTheText() {
        QFETCH(int, col);
        QFETCH(QString, text);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->cells().setCellText(7, col, text);
        w.focusCell(7, col);
        QTest::keyClick(w.grid, Qt::Key_F2);
        QVERIFY(editorOpen(*w.grid));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!editorOpen(*w.grid));
        QCOMPARE(w.grid->cellText(7, col), text);
    }

    void headersShowRowZeroAndRowNumbers() {
        Window w(ScheduleKind::Aux);
        // Model column 1 is ActionCol, and model column 5 is the fourth day column. Vertical
        // header labels count from 1, so model row 119 shows "120".
        QCOMPARE(w.grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("O/C"));
        QCOMPARE(w.grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Thr"));
        QCOMPARE(w.grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        QCOMPARE(w.grid->model()->headerData(119, Qt::Vertical).toString(), QStringLiteral("120"));
        QVERIFY(w.grid->horizontalHeader()->isVisible());
        QVERIFY(w.grid->verticalHeader()->isVisible());
    }

    void keyDownFiresWhileTheGridHasFocus() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QList<QPair<int, int>> keys;
        // Insert arrives as 45, F1 as 112, Delete as 46, and the modifiers as a sum: Shift 1, Ctrl
        // 2, Alt 4, so Shift+Alt gives 5. Setting KeyCode to 0 swallows the key, so Q neither
        // opens an editor nor changes the cell.
        connect(w.grid, &SpreadGrid::KeyDown, w.grid, [&keys](int& KeyCode, int& Shift) {
            if (KeyCode >= 16 && KeyCode <= 18)
                return; // the Shift, Ctrl and Alt keys themselves
            keys.append({KeyCode, Shift});
            if (KeyCode == 'Q')
                KeyCode = 0; // dropped: the cell must not open an editor
        });
        w.focusCell(1, DescriptionCol);
        QTest::keyClick(w.grid, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(w.grid, Qt::Key_F1, Qt::ShiftModifier | Qt::AltModifier);
        QTest::keyClick(w.grid, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w.grid, Qt::Key_Q);
        QCOMPARE(keys, (QList<QPair<int, int>>{{45, 2}, {112, 5}, {46, 3}, {'Q', 0}}));
        QVERIFY(!editorOpen(*w.grid));
        QCOMPARE(w.grid->cellText(1, DescriptionCol), QString());
    }

    void lostFocusOnlyWhenFocusLeavesGridAndEditors() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy lost(w.grid, &SpreadGrid::LostFocus);
        w.focusCell(1, TimeCol);
        QTRY_VERIFY(w.grid->hasFocus());
        QCOMPARE(lost.count(), 0);

        // Opening the grid's own editor is not leaving the grid.
        QTest::keyClicks(w.grid, "8");
        QVERIFY(editorOpen(*w.grid));
        QVERIFY(QApplication::focusWidget() != w.grid);
        QCOMPARE(lost.count(), 0);

        // Going to another control does leave it, once; the typed time is kept.
        w.other->setFocus();
        QTRY_VERIFY(w.other->hasFocus());
        QCOMPARE(lost.count(), 1);
        // Focus moving away commits the open editor, tidied to "08:00".
        QCOMPARE(w.grid->cellText(1, TimeCol), QStringLiteral("08:00"));

        // Neither is the drop-down list of an action cell.
        w.focusCell(1, ActionCol);
        QTest::keyClick(w.grid, Qt::Key_F2);
        auto* combo = w.grid->findChild<QComboBox*>();
        QVERIFY(combo);
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        // The Down key moves from the empty choice to "#####" while the popup list has focus; the
        // list belongs to the editor, so the count stays at 1.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
        // The offscreen platform leaves no window active after a popup; a desktop
        // gives the activation back by itself.
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(lost.count(), 1);
        QTRY_VERIFY(combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!editorOpen(*w.grid));
        QCOMPARE(w.grid->cellText(1, ActionCol), QStringLiteral("#####"));
        QCOMPARE(lost.count(), 1);

        // A window of its own (a question box) is not a move away from the grid.
        w.grid->setFocus();
        QTRY_VERIFY(w.grid->hasFocus());
        // A separate top-level window takes activation and focus, then gives both back, without
        // LostFocus firing.
        QWidget box;
        auto* boxButton = new QLineEdit(&box);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        boxButton->setFocus();
        QTRY_VERIFY(boxButton->hasFocus());
        box.hide();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(lost.count(), 1);

        // Focus moving to the spare line edit leaves the grid a second time, so the count rises to
        // 2.
        w.other->setFocus();
        QTRY_VERIFY(w.other->hasFocus());
        QCOMPARE(lost.count(), 2);
    }
};

QTEST_MAIN(TestSpreadGridEditors)
#include "tst_spreadgrid_editors.moc"
