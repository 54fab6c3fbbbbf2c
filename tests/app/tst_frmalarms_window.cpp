/*
 * Tests the main window's own behaviour: the typed key codes (5655 ends the program, 5566 gives
 * the full height in panel mode, 5556 refreshes the schedule), the PANEL and HIDE words,
 * schedule-file and health messages on Display, the status query sent by a double-click, and the
 * refused close. Each test starts a program through start() and checks that it exists before using
 * it. A test clock and a fresh ScriptedPresenter are installed before each test and removed after
 * it. The temporary drive holds a QUELMARK folder, into which some tests write schedule files and
 * then delete them, so later tests start without those files.
 */
#include "FindControl.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "StartedProgram.h"
#include "app/AlarmApplication.h"
#include "common/Clock.h"
#include "hardware/CommPort.h"
#include "schedule/SpreadGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The main window's own behaviour: hidden key codes, panel and stealth modes,
// activation and the refused close.
class TestFrmAlarmsWindow : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5))};
    // Reset in init(), so box lists such as {"Schedule Refreshed"} hold only what the running test
    // caused.
    ScriptedPresenter boxes;
    QTemporaryDir drive;

    // The window's height in twips, to the nearest pixel.
    static bool hasHeightTwips(const frmAlarms& window, int twips) {
        // Allows one pixel of rounding: 1440 twips per inch divided by the vertical DPI, e.g. 1440
        // / 96 = 15 twips at 96 dpi.
        return std::abs(window.heightTwips() - twips) <= 1440 / window.logicalDpiY();
    }

    // Tests check the returned pointer with QVERIFY before they use it.
    std::unique_ptr<AlarmApplication> start(const QString& line) { return startProgram(line); }

private slots:
    void initTestCase() {
        qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
        // Schedule files such as ALARM.DAT and HOLIDAY.DAT are read from this folder.
        QDir(drive.path()).mkdir("QUELMARK");
    }
    void init() {
        boxes = ScriptedPresenter();
        qm::setClock(&clock);
        qm::setPresenter(&boxes);
    }
    void cleanup() {
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
    }

    // The rows expect the code to count only when the whole unbroken run of 5s and 6s is exactly
    // 5655: another character ends a run, so "x5655" and "5566x5655" end the program, while
    // "55655" and "65655" form longer runs that do not match, and in "56x55" the x splits the
    // code.
    void quitCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ends");
        QTest::newRow("right after start-up") << "5655" << true;
        QTest::newRow("after another character") << "x5655" << true;
        QTest::newRow("after an extra 5") << "55655" << false;
        QTest::newRow("after an extra 6") << "65655" << false;
        QTest::newRow("after another code") << "5566x5655" << true;
        QTest::newRow("interrupted") << "56x55" << false;
    }
    void quitCode() {
        QFETCH(QString, typed);
        QFETCH(bool, ends);
        PseudoTerminal line;
        qputenv("QUELLMARK_COM7", line.devicePath().toLocal8Bit());
        auto app = start("7 C:");
        QVERIFY(app);
        const CommPort& port = control<CommPort>(app->engine());
        QVERIFY(port.PortOpen());
        QSignalSpy ended(&app->window(), &frmAlarms::programEnded);
        QTest::keyClicks(&app->window(), typed);
        QCOMPARE(ended.size(), ends ? 1 : 0);
        // Ending the program closes its port; a run that does not end it leaves the port open.
        QCOMPARE(port.PortOpen(), !ends);
    }

    // In panel mode the window is 1600 twips high and a resize snaps back to that height. Typing
    // 5566 gives the full 7005 twips and frees resizing while 5566 is still the last run; a key
    // alone changes no height, but the next resize after it snaps back to 1600.
    void fullHeightCodeInPanelModeHoldsUntilTheNextKeyAndResize() {
        auto app = start("0 C: PANEL");
        QVERIFY(app);
        frmAlarms* window = &app->window();
        QVERIFY(hasHeightTwips(*window, 1600));
        window->resize(window->width(), window->tw(3000));
        QVERIFY(hasHeightTwips(*window, 1600)); // snaps back
        QTest::keyClicks(window, "5566");
        QVERIFY(hasHeightTwips(*window, 7005));
        window->resize(window->width(), window->tw(5000));
        QCOMPARE(window->height(), window->tw(5000)); // still free while the run is the code
        QTest::keyClicks(window, "a");
        QCOMPARE(window->height(), window->tw(5000)); // the key alone changes nothing
        window->resize(window->width(), window->tw(4000));
        QVERIFY(hasHeightTwips(*window, 1600));
    }

    // An unsaved grid edit is pending when the refresh code is typed; only the Exclamation box
    // "Schedule Refreshed" is checked here.
    void refreshCodeReloadsAndSaysSo() {
        auto app = start("0 C:");
        QVERIFY(app);
        auto& Grid = control<SpreadGrid>(app->window(), "Grid");
        Grid.setRow(1);
        Grid.setCol(10);
        Grid.setText("unsaved edit");
        QTest::keyClicks(&app->window(), "5556");
        QCOMPARE(boxes.texts(), QStringList{"Schedule Refreshed"});
        QCOMPARE(boxes.boxes[0].style, qm::BoxStyle::Exclamation);
    }

    // A schedule file that does not load completely shows on Display, never in a box
    // that would hold up an unattended start; a refresh after it is mended clears it.
    void scheduleFileProblemShowsOnDisplayWithoutBox() {
        // The second row carries seconds (06:00:30) and the first does not; the first row still
        // loads and shows as 06:00 in the grid.
        const QString file = drive.filePath("QUELMARK/ALARM.DAT");
        const auto writeFile = [&](const QByteArray& bytes) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        };
        const QByteArray header = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n";
        QVERIFY(writeFile(header + "06:00:00 AM,#####,1,1,1,1,1,0,0,ok\r\n"
                                   "06:00:30 AM,#####,1,1,1,1,1,0,0,seconds\r\n"));
        auto app = start("0 C:");
        QVERIFY(app);
        frmAlarms* window = &app->window();
        const auto* display = window->findChild<QLabel*>("Display");
        QVERIFY(display);
        QCOMPARE(display->text(), QStringLiteral("SCHEDULE FILE PROBLEM: ALARM.DAT"));
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(window->findChild<SpreadGrid*>("Grid")->cellText(1, 1), QStringLiteral("06:00"));
        // The health board holds the same fact, for systemd's status line.
        QCOMPARE(app->engine().health().state().scheduleFileProblems, QStringList{"ALARM.DAT"});

        // With only the good row left, the refresh code clears Display back to READY. and empties
        // the health list.
        QVERIFY(writeFile(header + "06:00:00 AM,#####,1,1,1,1,1,0,0,ok\r\n"));
        QTest::keyClicks(window, "5556");
        QCOMPARE(boxes.texts(), QStringList{"Schedule Refreshed"});
        QCOMPARE(display->text(), QStringLiteral("READY."));
        QVERIFY(app->engine().health().state().scheduleFileProblems.isEmpty());
        // The drive is shared by every test in this class, so the file is deleted to keep later
        // start-ups free of it.
        QFile::remove(file);
    }

    // The engine's health warnings on Display: a warning replaces what it shows; a
    // withdrawn one, still shown, gives back the text from before the warnings.
    void healthWarningsOnDisplay_data() {
        QTest::addColumn<QStringList>("notices"); // a Display text, or "-" + one withdrawn
        QTest::addColumn<QString>("shown");       // "before": the text from before
        // Each later notice replaces the shown text, so the last warning wins.
        QTest::newRow("circuit not answering")
            << QStringList{"CIRCUIT NOT ANSWERING"} << "CIRCUIT NOT ANSWERING";
        QTest::newRow("answering again replaces it")
            << QStringList{"CIRCUIT NOT ANSWERING", "CIRCUIT ANSWERING AGAIN"}
            << "CIRCUIT ANSWERING AGAIN";
        // Withdrawing the warning that is shown gives back the text from before any warning.
        QTest::newRow("clock synchronised again")
            << QStringList{"CLOCK NOT SYNCHRONISED", "-CLOCK NOT SYNCHRONISED"} << "before";
        // The withdrawn warning is no longer shown, so the later warning stays on Display.
        QTest::newRow("withdrawn after another warning")
            << QStringList{"CLOCK NOT SYNCHRONISED", "CIRCUIT NOT ANSWERING",
                           "-CLOCK NOT SYNCHRONISED"}
            << "CIRCUIT NOT ANSWERING";
        // The clock warning shows again after the circuit warning, so withdrawing it gives back
        // the text from before the warnings, not the circuit warning.
        QTest::newRow("withdrawn under two warnings")
            << QStringList{"CLOCK NOT SYNCHRONISED", "CIRCUIT NOT ANSWERING",
                           "CLOCK NOT SYNCHRONISED", "-CLOCK NOT SYNCHRONISED"}
            << "before";
    }
    void healthWarningsOnDisplay() {
        QFETCH(QStringList, notices);
        QFETCH(QString, shown);
        auto app = start("0 C:");
        QVERIFY(app);
        const auto* display = app->window().findChild<QLabel*>("Display");
        QVERIFY(display);
        const QString before = display->text();
        for (const QString& text : notices) {
            HealthNotice notice;
            notice.time = clock.now();
            (text.startsWith('-') ? notice.withdraws : notice.display) =
                text.startsWith('-') ? text.mid(1) : text;
            // The signal is emitted directly, standing where the engine would raise it, so the
            // test needs no real clock or circuit fault.
            emit app->engine().healthNoticed(notice);
        }
        QCOMPARE(display->text(), shown == "before" ? before : shown);
        QVERIFY(boxes.boxes.isEmpty());
    }

    // Problems a file holds that lose no row reach Display and the journal at start-up
    // and on the refresh code too, never in a box: holiday rows whose TO is before
    // their FROM, and rows of one table that share a minute and a ticked day.
    void problemsInLoadedFilesShowOnDisplayAndInTheJournal_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("logged"); // the line naming the rows
        QTest::addColumn<QString>("display");
        QTest::addColumn<QByteArray>("mended");
        QTest::newRow("holiday TO before FROM")
            << "HOLIDAY.DAT"
            << QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                          "2027-05-10,2027-05-01,0,1,1,Backwards\r\n")
            << "HOLIDAY.DAT: holiday rows with TO before FROM: 1; they silence nothing until "
               "corrected"
            << "SCHEDULE FILE PROBLEM: HOLIDAY.DAT"
            << QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                          "2027-05-01,2027-05-10,0,1,1,Forwards\r\n");
        QTest::newRow("holiday row left out")
            << "HOLIDAY.DAT"
            << QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                          "2027-02-29,,0,1,1,Not a day\r\n")
            << "HOLIDAY.DAT line 2 left out: column 1: \"2027-02-29\""
            << "SCHEDULE FILE PROBLEM: HOLIDAY.DAT"
            << QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                          "2027-03-01,,0,1,1,A day\r\n");
        // Both rows fall at 06:00 on Monday to Friday; the mended file moves the second row to
        // Saturday only, so no minute and ticked day are shared.
        QTest::newRow("same-minute rows")
            << "ALARM.DAT"
            << QByteArray("TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                          "06:00,#####,1,1,1,1,1,0,0,day shift\r\n"
                          "06:00,##-##,1,1,1,1,1,1,0,also\r\n")
            << "ALARM.DAT: rows 1 and 2 fall in the same minute, 06:00 on Mon, Tue, Wed, Thr, "
               "Fri; only row 1 sounds"
            << "SAME-MINUTE ROWS: ALARM.DAT"
            << QByteArray("TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                          "06:00,#####,1,1,1,1,1,0,0,day shift\r\n"
                          "06:00,##-##,0,0,0,0,0,1,0,Saturday's own\r\n");
    }
    void problemsInLoadedFilesShowOnDisplayAndInTheJournal() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, logged);
        QFETCH(QString, display);
        QFETCH(QByteArray, mended);
        const QString path = drive.filePath("QUELMARK/" + file);
        const auto writeFile = [&](const QByteArray& content) {
            QFile out(path);
            return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
        };
        QVERIFY(writeFile(bytes));
        // QTest::ignoreMessage matches only messages still to come, so the expected warnings are
        // registered again before each load: once for start-up and once for the refresh. A
        // SCHEDULE FILE PROBLEM text is also expected as a warning of its own; a SAME-MINUTE text
        // is not.
        const auto expectJournal = [&] {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QRegularExpression::escape(logged)));
            if (display.startsWith("SCHEDULE FILE PROBLEM"))
                QTest::ignoreMessage(QtWarningMsg, display.toUtf8().constData());
        };
        expectJournal();
        auto app = start("0 C:");
        QVERIFY(app);
        frmAlarms* window = &app->window();
        const auto& Display = control<QLabel>(*window, "Display");
        QCOMPARE(Display.text(), display);
        QVERIFY(boxes.boxes.isEmpty());

        expectJournal();
        QTest::keyClicks(window, "5556");
        QCOMPARE(boxes.texts(), QStringList{"Schedule Refreshed"});
        QCOMPARE(Display.text(), display);

        QVERIFY(writeFile(mended));
        // The x ends the earlier run: without it, "5556" typed after "5556" would make the run
        // 55565556, which is not the code.
        QTest::keyClicks(window, "x5556");
        QCOMPARE(Display.text(), QStringLiteral("READY."));
        QFile::remove(path);
    }

    // Keys typed into the table must neither end the program nor enter the window's key sequence,
    // so "5655" typed there never counts.
    void keysTypedIntoATableNeverCount() {
        auto app = start("0 C:");
        QVERIFY(app);
        QSignalSpy ended(&app->window(), &frmAlarms::programEnded);
        auto& Grid = control<SpreadGrid>(app->window(), "Grid");
        Grid.setFocus();
        QTest::keyClicks(&Grid, "Line 5655");
        // Typing into the grid may open a cell editor that takes the focus; the code is typed
        // there too, in case the editor is what receives it.
        if (QWidget* editor = QApplication::focusWidget())
            QTest::keyClicks(editor, "5655");
        QCOMPARE(ended.size(), 0);
        QVERIFY(!app->window().keySequence().contains("5655"));
    }

    // The operator's way back to the key codes after editing a table, as the README
    // gives it: a click on the status strip gives the window the focus.
    void clickOnTheStatusStripGivesTheKeyCodesBack() {
        auto app = start("0 C: PANEL");
        QVERIFY(app);
        frmAlarms* window = &app->window();
        auto* Grid = &control<SpreadGrid>(*window, "Grid");
        QVERIFY(QTest::qWaitForWindowActive(window));
        QSignalSpy ended(window, &frmAlarms::programEnded);
        // Sends the keys to whichever widget holds the focus, as a real keyboard would, so a click
        // that moves the focus changes where they go.
        auto type = [](const QString& keys) {
            QVERIFY(QApplication::focusWidget());
            QTest::keyClicks(QApplication::focusWidget(), keys);
        };
        type("5566");
        QVERIFY(hasHeightTwips(*window, 7005));
        // A click on a cell in column 9 moves the focus into the table, where keys no longer
        // count.
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {},
                          Grid->visualRect(Grid->model()->index(0, 9)).center());
        type("x");
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == Grid || Grid->isAncestorOf(focus));
        type("x5655"); // into the table's cell: never counts
        QCOMPARE(ended.size(), 0);
        // A click on the clock label in the status strip gives the focus back to the window
        // itself.
        QTest::mouseClick(&control<QLabel>(*window, "DClock"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window);
        // The x ends the 5566 run typed earlier, so 5655 stands as a run of its own and ends the
        // program.
        type("x5655");
        QCOMPARE(ended.size(), 1);
    }

    void hideAndPanelWords_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("heightTwips");
        // 7005 twips is the full height and 1600 the panel height; HIDE only hides the window and
        // does not change its height.
        QTest::newRow("plain") << "0 C:" << true << 7005;
        QTest::newRow("hide") << "0 C: HIDE" << false << 7005;
        QTest::newRow("panel") << "0 C: PANEL" << true << 1600;
        QTest::newRow("both") << "0 C: HIDE PANEL" << false << 1600;
    }
    void hideAndPanelWords() {
        QFETCH(QString, line);
        QFETCH(bool, visible);
        QFETCH(int, heightTwips);
        auto app = start(line);
        QVERIFY(app);
        QCOMPARE(app->window().isVisible(), visible);
        QVERIFY(hasHeightTwips(app->window(), heightTwips));
        // A hidden window still runs its schedules: Timer1 stays active.
        QVERIFY(control<QTimer>(*app, "Timer1").isActive()); // the schedules keep running
    }

    void activationFillsLabelsAndLegend() {
        auto app = start("0 C:");
        QVERIFY(app);
        const frmAlarms& window = app->window();
        const auto& AlarmPatterns = control<QLabel>(window, "AlarmPatterns");
        QCOMPARE(AlarmPatterns.text(),
                 QStringLiteral("A = #####  (ON FOR FIVE SECONDS)\r\n"
                                "B = ##-##  (ON FOR TWO, OFF FOR ONE, ON FOR TWO)\r\n"
                                "C = #-#-#  (ON / OFF / ON / OFF / ON)"));
        QCOMPARE(AlarmPatterns.font().family(), QStringLiteral("Courier New"));
        // The legend and both alarm-number labels are filled when the window starts.
        QCOMPARE(control<QLabel>(window, "AID").text(), QStringLiteral("ALARM #01"));
        QCOMPARE(control<QLabel>(window, "AIDU").text(), QStringLiteral("ALARM #01"));
    }

    void closeFromTheFrameIsRefused() {
        auto app = start("0 C:");
        QVERIFY(app);
        frmAlarms& window = app->window();
        QSignalSpy ended(&window, &frmAlarms::programEnded);
        // close() reports the close as refused and the window stays up; only cmdQuit raises
        // programEnded.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(ended.size(), 0);
        control<QPushButton>(window, "cmdQuit").click();
        QCOMPARE(ended.size(), 1);
    }

    void stealthNeedsAPortAndHides() {
        PseudoTerminal line;
        qputenv("QUELLMARK_COM3", line.devicePath().toLocal8Bit());
        auto app = start("3 C:");
        QVERIFY(app);
        auto& cmdStealth = control<QPushButton>(app->window(), "cmdStealth");
        // Port 3 is a real device here, so the stealth button is enabled, unlike with port 0.
        QVERIFY(cmdStealth.isEnabled());
        cmdStealth.click();
        QVERIFY(!app->window().isVisible());
        QVERIFY(control<QTimer>(*app, "Timer1").isActive());
    }

    void doubleClickAndPanelStartSendTheStatusQuery() {
        PseudoTerminal line;
        qputenv("QUELLMARK_COM4", line.devicePath().toLocal8Bit());
        auto app = start("4 C: PANEL");
        QVERIFY(app);
        // A PANEL start sends the status query "A" once, and a double-click on the window's free
        // area at (2, 2) sends one more.
        QCOMPARE(line.readAvailable(1000), QByteArray("A"));
        QTest::mouseDClick(&app->window(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(line.readAvailable(1000), QByteArray("A"));
    }

    // Qt passes a double-click that a control leaves unhandled up to the window; only
    // one on the window's own free area asks the circuit for its status.
    void doubleClickCountsOnlyOnTheFreeArea_data() {
        QTest::addColumn<QString>("target"); // a control's name; empty for the window
        QTest::addColumn<QString>("where");  // "corner", "centre", or "strip" past the tabs
        QTest::addColumn<bool>("sends");
        QTest::newRow("window's free area") << ""
                                            << "corner" << true;
        QTest::newRow("status label") << "Display"
                                      << "centre" << false;
        QTest::newRow("caption label") << "Label1"
                                       << "centre" << false;
        QTest::newRow("legend") << "AlarmPatterns"
                                << "centre" << false;
        QTest::newRow("legend's frame") << "Frame1"
                                        << "corner" << false;
        QTest::newRow("button's edge") << "cmdAbout"
                                       << "corner" << false;
        QTest::newRow("disabled button") << "cmdStealth"
                                         << "centre" << false;
        QTest::newRow("tab strip past the tabs") << "Tabs"
                                                 << "strip" << false;
        QTest::newRow("tab page's margin") << "Tabs"
                                           << "page" << false;
    }
    void doubleClickCountsOnlyOnTheFreeArea() {
        QFETCH(QString, target);
        QFETCH(QString, where);
        QFETCH(bool, sends);
        PseudoTerminal line;
        qputenv("QUELLMARK_COM4", line.devicePath().toLocal8Bit());
        auto app = start("4 C:");
        QVERIFY(app);
        frmAlarms* window = &app->window();
        // Disabled first, because with port 4 open the stealth button would otherwise be enabled
        // and the "disabled button" row would not test a disabled button.
        control<QPushButton>(*window, "cmdStealth").setEnabled(false);
        auto* widget = target.isEmpty() ? window : window->findChild<QWidget*>(target);
        QVERIFY(widget);
        // Without a "centre" row the point is (1, 1), a corner of the widget. "strip" moves it
        // near the tab bar's right end, past the last tab, and "page" moves it to the tab widget's
        // bottom margin.
        QPoint at = where == "centre" ? widget->rect().center() : QPoint(1, 1);
        if (where == "strip")
            at = QPoint(widget->width() - 3,
                        control<QTabWidget>(*window, "Tabs").tabBar()->height() / 2);
        if (where == "page")
            at = QPoint(widget->width() / 2, widget->height() - 3);
        // Guards each row against a point that misses its widget, which would make a "sends
        // nothing" result prove nothing.
        QVERIFY(widget->rect().contains(at));
        // Counts the commands the port writes instead of reading the line, so a row that sends
        // nothing fails as soon as a command goes out rather than after a read timeout.
        QSignalSpy written(&control<CommPort>(app->engine()), &CommPort::commandWritten);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QCOMPARE(written.size(), sends ? 1 : 0);
    }
};

QTEST_MAIN(TestFrmAlarmsWindow)
#include "tst_frmalarms_window.moc"
