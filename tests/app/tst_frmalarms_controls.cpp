/*
 * Drives the main window's buttons, keys and table handlers as the operator does, on a program
 * started on a test clock and a scripted presenter, with the circuit's line on a pseudo-terminal.
 * Each test starts its own program through start(). It then reads the letters the program writes
 * off the line and checks the window's labels, the History tab, the boxes the presenter recorded
 * and any PDF printed to the file QUELLMARK_PRINT_PDF names. init gives every test a fresh
 * presenter, line and history folder. cleanup unsets the clock and presenter and removes the
 * QUELMARK folder, so no test sees another's schedule files.
 */
#include "../print/PdfTools.h"
#include "FindControl.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "StartedProgram.h"
#include "app/AlarmApplication.h"
#include "common/Clock.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"
#include "scheduler/Scheduler.h"
#include "week/WeekView.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The main window's buttons and table handlers, driven as the operator drives them,
// with the alarm circuit's line on a pseudo-terminal.
class TestFrmAlarmsControls : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5))};
    // Records each box, input request and modal title the program opens, and answers input boxes
    // from its scripted inputs; init resets it.
    ScriptedPresenter boxes;
    // Stands as drive C: through QUELLMARK_DRIVE_C; init makes its QUELMARK folder and cleanup
    // removes it.
    QTemporaryDir drive;
    std::unique_ptr<QTemporaryDir> dataFolder; // each test's own history
    // Made anew in init, which points QUELLMARK_COM5 at it, so the default "5 C:" command line
    // writes here.
    std::unique_ptr<PseudoTerminal> line;

    // Returns null when start-up did not reach running, which is why each test begins with
    // QVERIFY(app). A port of 0 ("0 C:") starts with no serial port.
    std::unique_ptr<AlarmApplication> start(const QString& commandLine = "5 C:") {
        return startProgram(commandLine);
    }
    static QLabel& label(AlarmApplication& app, const char* name) {
        return control<QLabel>(app.window(), name);
    }
    static QPushButton& button(AlarmApplication& app, const char* name) {
        return control<QPushButton>(app.window(), name);
    }
    static SpreadGrid& grid(AlarmApplication& app, const char* name) {
        return control<SpreadGrid>(app.window(), name);
    }

    // The newest line on the History tab, table to outcome.
    static QStringList historyTop(AlarmApplication& app) {
        // Column 0 is skipped; the cells from column 1 on run from table to outcome. With no lines
        // yet each cell is empty, so a compare fails on the text instead of on a null item.
        const auto& list = control<QTableWidget>(app.window(), "HistoryList");
        QStringList cells;
        for (int col = 1; col < list.columnCount(); ++col)
            cells << (list.rowCount() > 0 ? list.item(0, col)->text() : QString());
        return cells;
    }

    // Puts the time in column 1 and the action in column 2 through the grid's own Row/Col/Text
    // setters, which leaves the grid addressed at that row and column 2.
    static void fill(SpreadGrid& grid, int row, const QString& time, const QString& action) {
        grid.setRow(row);
        grid.setCol(1);
        grid.setText(time);
        grid.setCol(2);
        grid.setText(action);
    }

private slots:
    void initTestCase() { qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit()); }
    void init() {
        boxes = ScriptedPresenter();
        qm::setClock(&clock);
        qm::setPresenter(&boxes);
        line = std::make_unique<PseudoTerminal>();
        qputenv("QUELLMARK_COM5", line->devicePath().toLocal8Bit());
        QDir(drive.path()).mkpath("QUELMARK");
        // The History tab orders its lines by time: lines an earlier test or run left
        // at a later time of the test clock would stand above this test's.
        dataFolder = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataFolder->path().toLocal8Bit());
    }
    void cleanup() {
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
        line.reset();
        QDir(drive.filePath("QUELMARK")).removeRecursively();
    }

    // waitedMs is how far the test clock moved during the click: 7000 ms for the two AUX
    // sequences, none for the single letters.
    void buttonsWriteTheirLetters_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("waitedMs");
        QTest::newRow("Test Alarm 'A'") << "cmdTestAlarm0" << QByteArray("a") << 0;
        QTest::newRow("Test Alarm 'B'") << "cmdTestAlarm1" << QByteArray("b") << 0;
        QTest::newRow("Test Alarm 'C'") << "cmdTestAlarm2" << QByteArray("c") << 0;
        QTest::newRow("HW Status") << "cmdStatus" << QByteArray("A") << 0;
        QTest::newRow("AUX On") << "cmdRelay2On" << QByteArray("B") << 0;
        QTest::newRow("Aux Off") << "CmdRelay2Off" << QByteArray("C") << 0;
        QTest::newRow("AUX A") << "cmdRelay2Alarm" << QByteArray("BCCC") << 7000;
        QTest::newRow("AUX B") << "cmdRelay2Alarm2" << QByteArray("BCBCCC") << 7000;
        // Cmd writes whatever text the operator enters, here the scripted input "ab".
        QTest::newRow("Cmd") << "cmdCustomCommand" << QByteArray("ab") << 0;
    }
    void buttonsWriteTheirLetters() {
        QFETCH(QString, button);
        QFETCH(QByteArray, bytes);
        QFETCH(int, waitedMs);
        auto app = start();
        QVERIFY(app);
        // Answers the Cmd button's input box; the other buttons ask nothing, so the answer goes
        // unused.
        boxes.inputs = {"ab"};
        const QDateTime before = clock.now();
        control<QPushButton>(app->window(), button).click();
        QCOMPARE(line->readAvailable(1000), bytes);
        // Any wait a button makes runs on the test clock, so it shows as exactly the milliseconds
        // the clock moved.
        QCOMPARE(before.msecsTo(clock.now()), qint64(waitedMs));
        // The row's data tag is also the name the history gives the button.
        QCOMPARE(historyTop(*app),
                 QStringList({"manual", QString(), QString(QTest::currentDataTag()),
                              QString::fromLatin1(bytes), "sent"}));
    }

    // A button pressed with no serial port goes into the history as such.
    void buttonWithoutPortIsInTheHistory() {
        // Port 0 opens no line: the AUX On letter "B" goes into the history as "no port" and not
        // as sent.
        auto app = start("0 C:");
        QVERIFY(app);
        button(*app, "cmdRelay2On").click();
        QCOMPARE(historyTop(*app), (QStringList{"manual", "", "AUX On", "B", "no port"}));
    }

    void customCommandAsksWithItsPromptAndTitle() {
        auto app = start();
        QVERIFY(app);
        button(*app, "cmdCustomCommand").click(); // Cancel: the empty text puts nothing on the line
        QCOMPARE(boxes.inputRequests.size(), 1);
        QCOMPARE(boxes.inputRequests[0].first, QStringLiteral("Custom Command Letter"));
        QCOMPARE(boxes.inputRequests[0].second, QStringLiteral("Enter Custom Command Letter"));
        QCOMPARE(line->readAvailable(300), QByteArray());
    }

    void statusReplyBecomesTheReport() {
        auto app = start();
        QVERIFY(app);
        button(*app, "cmdStatus").click();
        // The status letter "A" must be on the line before the reply is sent back.
        QCOMPARE(line->readAvailable(1000), QByteArray("A"));
        // The reply's closing full stop is not shown on the Display; the report box opens after
        // the reply is read.
        line->send("v10/10/04:OK.");
        // Waits up to 15 s of real time for the reply to come off the pseudo-terminal.
        QTRY_COMPARE_WITH_TIMEOUT(label(*app, "Display").text(), QStringLiteral("v10/10/04:OK"),
                                  15000);
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text,
                 QStringLiteral("Hardware OK\r\nCPU Version:v10/10/04\r\n\r\nCommands "
                                "Supported:A,B,C,D (10 Sec)\r\n\r\nSoftware Note:1 Sec Setting = "
                                "10 Seconds"));
    }

    // The circuit's line is gone when an item falls due: the dispatch's log line says
    // that its letter was not sent, and why.
    void letterLostWithTheDeviceIsLoggedAsNotSent() {
        auto app = start();
        QVERIFY(app);
        fill(grid(*app, "Grid"), 1, "09:01", "#####");
        // Activation makes the program search the tables again (the About test relies on the
        // same), so 09:01 becomes the next item before the line is closed.
        app->window().Form_Activate();
        line->close();
        clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 1, 0)));
        // ignoreMessage also fails the test if this warning is never logged, so the exact log line
        // is checked as well as hidden.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(R"(^2026-12-14 09:01 buzzer row 1 "#####": )"
                                                R"(letters "a" not sent: serial device lost)"));
        Scheduler& scheduler = control<Scheduler>(app->engine());
        scheduler.Timer1_Timer();
        // LastAlarm still moves to 09:01: the minute counts as handled even though its letter was
        // lost.
        QCOMPARE(scheduler.LastAlarm(), QStringLiteral("09:01"));
    }

    void leavingATableSortsCountsAndShowsOnlyItsOwnNextItem() {
        auto app = start("0 C:");
        QVERIFY(app);
        SpreadGrid& Grid = grid(*app, "Grid");
        SpreadGrid& AGrid = grid(*app, "AGrid");
        const QLabel& Display = label(*app, "Display");
        const QLabel& Alarm = label(*app, "Alarm");
        const QLabel& AlarmU = label(*app, "AlarmU");
        const QString auxBefore = AlarmU.text();
        fill(Grid, 1, "12:00", "#####");
        fill(Grid, 2, "08:00", "##-##");
        fill(Grid, 4, "10:00", "1 SEC"); // after a gap: not counted
        emit Grid.LostFocus();
        QCOMPARE(Display.text(), QStringLiteral("3 Scheduled Items."));
        // Leaving the table sorts it by time, so 08:00 moves up to row 1.
        QCOMPARE(Grid.cellText(1, 1), QStringLiteral("08:00"));
        // The clock stands at 09:00:05, so of 08:00, 10:00 and 12:00 the next item is 10:00, shown
        // with seconds.
        QCOMPARE(Alarm.text(), QStringLiteral("10:00:00"));
        // The aux label keeps its old text; only the left table's next item is shown again.
        QCOMPARE(AlarmU.text(), auxBefore);

        const QString buzzerBefore = Alarm.text();
        fill(AGrid, 1, "17:30", "on");
        emit AGrid.LostFocus();
        // The count covers the aux table alone and leaves out the buzzer table's items.
        QCOMPARE(Display.text(), QStringLiteral("1 Scheduled Items."));
        QCOMPARE(AlarmU.text(), QStringLiteral("17:30:00"));
        QCOMPARE(Alarm.text(), buzzerBefore);
    }

    // A second item typed into a minute that already has one ("7:5" is 07:05): leaving
    // the table names both rows in a box, once; the other table has none to name.
    void leavingATableNamesSameMinuteRowsOnce() {
        auto app = start("0 C:");
        QVERIFY(app);
        SpreadGrid& Grid = grid(*app, "Grid");
        fill(Grid, 1, "07:05", "#####");
        fill(Grid, 2, "06:00", "3 SEC");
        fill(Grid, 3, "7:5", "##-##");
        emit Grid.LostFocus();
        // After the sort, 06:00 is row 1 and the two 07:05 items are rows 2 and 3; "7:5" keeps its
        // action on row 3.
        QCOMPARE(Grid.cellText(3, 2), QStringLiteral("##-##"));
        QCOMPARE(boxes.texts(),
                 QStringList{"Rows 2 And 3 Fall In The Same Minute. Only Row 2 Sounds."});
        QCOMPARE(boxes.boxes.front().style, qm::BoxStyle::Critical);
        QCOMPARE(label(*app, "Display").text(), QStringLiteral("3 Scheduled Items."));
        // Leaving this table again, and then leaving the other one, opens no second box: the same
        // pair is named once.
        emit Grid.LostFocus();
        emit grid(*app, "AGrid").LostFocus();
        QCOMPARE(boxes.boxes.size(), 1);
    }

    // With no QUELMARK folder, the buzzer and aux saves each fail with a box of their own, and
    // neither save makes the folder.
    void savingIntoAMissingFolderReportsBothTables() {
        QDir(drive.filePath("QUELMARK")).removeRecursively();
        auto app = start("0 C:");
        QVERIFY(app);
        button(*app, "cmdSaveSchedule").click();
        QCOMPARE(boxes.texts(), (QStringList{"Error Saving Schedule", "Error Saving Schedule"}));
        QVERIFY(!QFileInfo::exists(drive.filePath("QUELMARK")));
    }

    // Typing the refresh code 5556 on the window reloads the tables from the saved files, so the
    // unsaved 07:00 OFF edit is lost.
    void savedTablesComeBackOnRefresh() {
        auto app = start("0 C:");
        QVERIFY(app);
        SpreadGrid& AGrid = grid(*app, "AGrid");
        fill(AGrid, 1, "06:00", "ALB");
        button(*app, "cmdSaveSchedule").click();
        QCOMPARE(boxes.texts(), QStringList{"Schedule Saved"});
        fill(AGrid, 1, "07:00", "OFF");
        QTest::keyClicks(&app->window(), "5556");
        QCOMPARE(AGrid.cellText(1, 1), QStringLiteral("06:00"));
        QCOMPARE(AGrid.cellText(1, 2), QStringLiteral("ALB"));
    }

    // Tab 1 shows the aux table. Print prints the grid on the showing tab to the PDF file named by
    // QUELLMARK_PRINT_PDF, under the job name checked below.
    void printButtonPrintsTheShowingTab() {
        QTemporaryDir out;
        const QString pdf = out.filePath("print.pdf");
        qputenv("QUELLMARK_PRINT_PDF", pdf.toLocal8Bit());
        auto app = start("0 C:");
        QVERIFY(app);
        SpreadGrid& AGrid = grid(*app, "AGrid");
        fill(AGrid, 1, "06:00", "ON");
        control<QTabWidget>(app->window(), "Tabs").setCurrentIndex(1);
        button(*app, "cmdPrint").click();
        // Unset at once; otherwise the variable would stay for the rest of the process and later
        // tests' programs would print to the file too.
        qunsetenv("QUELLMARK_PRINT_PDF");
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(AGrid.printSettings().PrintJobName, QStringLiteral("Aux Relay Schedule"));
    }

    // The Week tab: a table left redraws it, a click on a mark opens the item's row,
    // Print prints the picture on one landscape page.
    void weekTabShowsOpensAndPrints() {
        QTemporaryDir out;
        const QString pdf = out.filePath("week.pdf");
        auto app = start("0 C:");
        QVERIFY(app);
        SpreadGrid& Grid = grid(*app, "Grid");
        fill(Grid, 3, "09:30", "#####");
        emit Grid.LostFocus(); // sorted: the item is on row 1 now
        auto& Week = control<WeekView>(app->window(), "Week");
        // The single 09:30 item gives seven marks on the week's plan.
        QCOMPARE(Week.plan().marks.size(), 7);
        auto& Tabs = control<QTabWidget>(app->window(), "Tabs");
        Tabs.setCurrentWidget(&Week);
        // A click on a mark switches to the Buzzer tab (index 0) and puts the grid's cursor on the
        // item's row.
        emit Week.itemClicked(ScheduleKind::Buzzer, 1);
        QCOMPARE(Tabs.currentIndex(), 0);
        QCOMPARE(Grid.ActiveRow(), 1);

        Tabs.setCurrentWidget(&Week);
        qputenv("QUELLMARK_PRINT_PDF", pdf.toLocal8Bit());
        button(*app, "cmdPrint").click();
        qunsetenv("QUELLMARK_PRINT_PDF");
        QCOMPARE(pdfPageCount(pdf), 1);
        // The page is headed with the week of the clock's date, Monday 2026-12-14.
        QVERIFY(pdfText(pdf).contains("Week of 2026-12-14"));
        const QImage page = pdfPageImage(pdf, 1);
        // Landscape is judged from the rendered page's shape.
        QVERIFY2(page.width() > page.height(), "not landscape");
    }

    void holidaysLoadSaveAndPrintWithTheWindow() {
        const QString file = drive.filePath("QUELMARK/HOLIDAY.DAT");
        QFile::remove(file);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n2027-05-01,,0,1,1,May Day\r\n");
        }
        QTemporaryDir out;
        const QString pdf = out.filePath("print.pdf");
        qputenv("QUELLMARK_PRINT_PDF", pdf.toLocal8Bit());
        auto app = start("0 C:");
        QVERIFY(app);
        SpreadGrid& HGrid = grid(*app, "HGrid");
        // Column 7 holds the description read from the file's last field.
        QCOMPARE(HGrid.cellText(1, 7), QStringLiteral("May Day"));
        // A calendar with no row for today leaves the Display at READY.
        QCOMPARE(label(*app, "Display").text(), QStringLiteral("READY."));
        control<QTabWidget>(app->window(), "Tabs").setCurrentIndex(2);
        button(*app, "cmdPrint").click();
        qunsetenv("QUELLMARK_PRINT_PDF");
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(HGrid.printSettings().PrintJobName, QStringLiteral("Plant Calendar"));

        // Only the FROM date is typed into the new row. The save fills in yearly 0, buzzer 1 and
        // aux 1, and leaves the remaining fields empty.
        HGrid.cells().setCellText(2, 1, "2026-12-24");
        button(*app, "cmdSaveSchedule").click();
        QCOMPARE(boxes.texts(), QStringList{"Schedule Saved"}); // no box of its own
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("2026-12-24,,0,1,1,\r\n"));
        saved.close();
        QFile::remove(file);
    }

    // With no HOLIDAY.DAT at start, the save writes ALARM.DAT but makes no calendar file.
    void noHolidaysFileIsWrittenWithoutHolidays() {
        QFile::remove(drive.filePath("QUELMARK/HOLIDAY.DAT"));
        auto app = start("0 C:");
        QVERIFY(app);
        button(*app, "cmdSaveSchedule").click();
        QCOMPARE(boxes.texts(), QStringList{"Schedule Saved"});
        QVERIFY(QFileInfo::exists(drive.filePath("QUELMARK/ALARM.DAT")));
        QVERIFY(!QFileInfo::exists(drive.filePath("QUELMARK/HOLIDAY.DAT")));
    }

    // About opens modally under the recorded title. Once it returns, the window searches again, so
    // the 23:00 row typed earlier shows on Alarm.
    void returningFromAboutActivatesAgain() {
        auto app = start("0 C:");
        QVERIFY(app);
        fill(grid(*app, "Grid"), 1, "23:00", "#####");
        button(*app, "cmdAbout").click();
        QCOMPARE(boxes.modalTitles, QStringList{"Application Information"});
        QCOMPARE(label(*app, "Alarm").text(), QStringLiteral("23:00:00"));
    }

    void clockTickAndSearchesLeaveTheGridsAddressed() {
        // A handler that addressed a row (a delete waiting in its "Remove Line" box)
        // still finds its row after the tables were searched and the clock ticked.
        qm::TestClock noon(QDateTime(QDate(2026, 12, 14), QTime(11, 59, 59)));
        // The program runs on this clock, one second before noon, so a single tick reaches 12:00.
        qm::ScopedClock useNoon(noon);
        auto app = start();
        QVERIFY(app);
        SpreadGrid& Grid = grid(*app, "Grid");
        SpreadGrid& AGrid = grid(*app, "AGrid");
        fill(Grid, 1, "12:00", "#####");
        fill(AGrid, 1, "12:00", "ON");
        Grid.setRow(5);
        Grid.setCol(2);
        AGrid.setRow(7);
        AGrid.setCol(10);
        app->window().Form_Activate();
        // One second on, the clock stands at 12:00:00, when both 12:00 items fall due.
        noon.advanceMs(1000);
        control<Scheduler>(app->engine()).Timer1_Timer();
        // "a" is the buzzer's ##### letter and "B" the aux ON letter, written in that order.
        QCOMPARE(line->readAvailable(1000), QByteArray("aB"));
        // The rows and columns set before the search and the tick are unchanged, so each grid is
        // still addressed where the test put it, even on rows with no data.
        QCOMPARE((QList<int>{Grid.Row(), Grid.Col(), AGrid.Row(), AGrid.Col()}),
                 (QList<int>{5, 2, 7, 10}));
    }
};

QTEST_MAIN(TestFrmAlarmsControls)
#include "tst_frmalarms_controls.moc"
