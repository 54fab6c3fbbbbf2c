/*
 * Checks the settings PrintTable hands to the grid's print action without printing anything: init
 * installs recordPrint as the print engine, which stores the grid pointer, a copy of its print
 * settings and its addressed Col/Row/Col2/Row2 in calls, and cleanup removes the engine. The cases
 * cover title prefixes, page ranges, marked blocks, the fixed header, footer and margins, and
 * which grid the print button picks for each tab.
 */
#include "DemoSchedule.h"
#include "print/PrintTable.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <QItemSelectionModel>
#include <QtTest>

// What PrintTable hands the grid's print action: the settings and the addressed
// range as they stand when the print starts.
namespace {
struct PrintCall {
    const SpreadGrid* grid = nullptr;
    SpreadPrintSettings settings;
    QRect range; // left Col, top Row, right Col2, bottom Row2
};
// At file scope so recordPrint, a free function, can reach it; init empties it before each test.
QList<PrintCall> calls;

// Copies the settings when the print starts, so later changes to the grid do not alter what the
// test checks.
void recordPrint(SpreadGrid& grid) {
    calls.append({&grid, grid.printSettings(),
                  QRect(QPoint(grid.Col(), grid.Row()), QPoint(grid.Col2(), grid.Row2()))});
}

// The header code PrintTable puts before the plain title.
const QString Header = QStringLiteral("/fn\"Arial\"/fz\"16\"/fb1/fi0/fu0/fk0/fs1/f1/c");
// The footer code; /p stands where the page number goes.
const QString Footer = QStringLiteral("/fn\"Arial\"/fz\"12\"Page #/p   ");
} // namespace

class TestPrintTable : public QObject {
    Q_OBJECT
private slots:
    void init() {
        calls.clear();
        SpreadGrid::setPrintEngine(&recordPrint);
    }
    void cleanup() { SpreadGrid::setPrintEngine({}); }

    void settingsForEachCase_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<QRect>("block"); // null: nothing marked
        QTest::addColumn<QString>("plainTitle");
        QTest::addColumn<bool>("color");
        QTest::addColumn<bool>("useDataMax");
        QTest::addColumn<int>("printType");
        QTest::addColumn<QRect>("range"); // null: the addressing PrintTable found

        const QString buzzer = QStringLiteral("Lunch/Break Buzzer Schedule");
        // A null rect means nothing is marked, or, in the range column, that the addressing set
        // before the print must stay.
        const QRect none;
        const QRect block(QPoint(2, 3), QPoint(10, 5));     // columns 2..10, rows 3..5
        const QRect dataRows(QPoint(1, 1), QPoint(10, 11)); // the demo fills 11 rows
        QTest::newRow("no block") << buzzer << 0 << 0 << none << buzzer << false << true << 0
                                  << none;
        QTest::newRow("block") << buzzer << 0 << 0 << block << buzzer << false << true << 1
                               << block;
        // "~" turns colour on and is taken off the title.
        QTest::newRow("colour") << "~" + buzzer << 0 << 0 << none << buzzer << true << true << 0
                                << none;
        // "`" turns data max off and prints type 1 over the data rows, columns 1..10 by rows
        // 1..11.
        QTest::newRow("data extent")
            << "`" + buzzer << 0 << 0 << none << buzzer << false << false << 1 << dataRows;
        QTest::newRow("both prefixes")
            << "~`" + buzzer << 0 << 0 << none << buzzer << true << false << 1 << dataRows;
        // Only the order "~" then "`" is read: here "`" is taken off, the "~" stays in the title
        // and colour stays off.
        QTest::newRow("prefixes the other way round")
            << "`~" + buzzer << 0 << 0 << none << "~" + buzzer << false << false << 1 << dataRows;
        // The data extent replaces a marked block.
        QTest::newRow("data extent wins over block")
            << "`" + buzzer << 0 << 0 << block << buzzer << false << false << 1 << dataRows;
        // Any non-zero page bound selects type 3 and leaves the addressing alone.
        QTest::newRow("page range")
            << buzzer << 2 << 3 << none << buzzer << false << true << 3 << none;
        QTest::newRow("last page only")
            << buzzer << 0 << 2 << none << buzzer << false << true << 3 << none;
        QTest::newRow("first page only")
            << buzzer << 2 << 0 << none << buzzer << false << true << 3 << none;
        QTest::newRow("page range and block")
            << buzzer << 2 << 3 << block << buzzer << false << true << 1 << block;
        // The data extent also wins over a page range, giving type 1.
        QTest::newRow("page range and data extent")
            << "`" + buzzer << 1 << 1 << none << buzzer << false << false << 1 << dataRows;
    }

    void settingsForEachCase() {
        QFETCH(QString, title);
        QFETCH(int, firstPage);
        QFETCH(int, lastPage);
        QFETCH(QRect, block);
        QFETCH(QString, plainTitle);
        QFETCH(bool, color);
        QFETCH(bool, useDataMax);
        QFETCH(int, printType);
        QFETCH(QRect, range);

        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillBuzzerDemo(grid);
        if (!block.isNull())
            markBlock(grid, block);
        // Addressing set before the print, so cases that do not readdress can be seen to keep it.
        const QRect before(QPoint(7, 7), QPoint(8, 8));
        grid.setCol(before.left());
        grid.setRow(before.top());
        grid.setCol2(before.right());
        grid.setRow2(before.bottom());

        PrintTable(grid, title, firstPage, lastPage);

        // The title is changed in place: PrintTable leaves the caller's string without its
        // prefixes.
        QCOMPARE(title, plainTitle);
        QCOMPARE(calls.size(), 1);
        const SpreadPrintSettings& s = calls.first().settings;
        QCOMPARE(s.PrintAbortMsg, "Abort Printing " + plainTitle);
        QCOMPARE(s.PrintHeader, Header + plainTitle);
        QCOMPARE(s.PrintFooter, Footer);
        QCOMPARE(s.PrintJobName, plainTitle);
        QCOMPARE(s.PrintMarginLeft, 250);
        QCOMPARE(s.PrintMarginRight, 250);
        QCOMPARE(s.PrintMarginTop, 250);
        QCOMPARE(s.PrintMarginBottom, 250);
        QVERIFY(s.PrintColHeaders && s.PrintRowHeaders && s.PrintBorder && s.PrintGrid &&
                s.PrintShadows);
        QCOMPARE(s.PrintColor, color);
        QCOMPARE(s.PrintUseDataMax, useDataMax);
        QCOMPARE(s.PrintPageStart, firstPage);
        QCOMPARE(s.PrintPageEnd, lastPage);
        QCOMPARE(s.PrintType, printType);
        // Block and data-extent cases readdress the grid; the others keep 7..8 by 7..8.
        QCOMPARE(calls.first().range, range.isNull() ? before : range);
    }

    // The codes the program puts before the title and in the footer, measured on what
    // it hands the print: a 42-character header code, a 28-character footer.
    void headerAndFooterCodesHaveTheirLengths() {
        TestGrid grid;
        setUpScheduleTable(grid, false);
        QString title = QStringLiteral("Aux Relay Schedule");
        PrintTable(grid, title, 0, 0);
        QCOMPARE(calls.size(), 1);
        const SpreadPrintSettings& s = calls.first().settings;
        QVERIFY(s.PrintHeader.endsWith(title));
        // The header code is everything before the title.
        QCOMPARE(s.PrintHeader.size() - title.size(), 42);
        QCOMPARE(s.PrintFooter.size(), 28);
        QVERIFY(s.PrintFooter.endsWith(QStringLiteral("/p   ")));
    }

    void printButtonPrintsTheShowingTab_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("aux");
        QTest::addColumn<bool>("holidays"); // the window has a holidays table
        QTest::addColumn<QString>("title");
        QTest::newRow("buzzer tab") << 0 << false << true << "Lunch/Break Buzzer Schedule";
        QTest::newRow("aux tab") << 1 << true << true << "Aux Relay Schedule";
        QTest::newRow("calendar tab") << 2 << false << true << "Plant Calendar";
        QTest::newRow("any other tab") << 3 << true << true << "Aux Relay Schedule";
        // Without a holidays grid, tab 2 prints the aux table like any tab past 1.
        QTest::newRow("third tab, no holidays table") << 2 << true << false << "Aux Relay Schedule";
    }

    void printButtonPrintsTheShowingTab() {
        QFETCH(int, tab);
        QFETCH(bool, aux);
        QFETCH(bool, holidays);
        QFETCH(QString, title);
        TestGrid buzzer, auxGrid, holidayGrid;
        printShowingTab(tab, buzzer, auxGrid, holidays ? &holidayGrid : nullptr);
        QCOMPARE(calls.size(), 1);
        // The holiday grid is chosen only when present and tab 2 shows; otherwise the aux flag
        // picks aux or buzzer.
        const bool holidayPrint = holidays && tab == 2;
        QCOMPARE(calls.first().grid, holidayPrint ? &holidayGrid : aux ? &auxGrid : &buzzer);
        QCOMPARE(calls.first().settings.PrintJobName, title);
        // A tab print is always a whole-table print with no page range.
        QCOMPARE(calls.first().settings.PrintType, 0);
        QCOMPARE(calls.first().settings.PrintPageStart, 0);
        QCOMPARE(calls.first().settings.PrintPageEnd, 0);
    }
};

QTEST_MAIN(TestPrintTable)
#include "tst_print_table.moc"
