/*
 * Tests the main window's start-up: the caption and labels, refusal of an empty command line,
 * refusal of a second copy on a port already held, the error window for bad command lines, and the
 * layout. Each test builds an AlarmApplication from a command line and, unless it only checks the
 * layout, calls start() and checks the StartResult it returns. init() installs the test clock and
 * a fresh ScriptedPresenter before each test, and cleanup() removes both afterwards, so boxes only
 * ever holds the boxes of the running test.
 */
#include "FindControl.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "StartedProgram.h"
#include "app/AlarmApplication.h"
#include "common/Clock.h"
#include "hardware/CommPort.h"
#include "windows/cfrmAbout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The main window's start-up and the behaviour of the window itself.
class TestFrmAlarmsShell : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 6), QTime(14, 5, 30))};
    // Records the boxes the program asks for instead of showing them; init() replaces it so counts
    // such as "exactly one box" start from zero.
    ScriptedPresenter boxes;

private slots:
    void initTestCase() {
        // Static, so the directory outlives initTestCase: a plain local would be removed on return
        // and leave QUELLMARK_DRIVE_C naming a folder that no longer exists.
        static QTemporaryDir drive;
        qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
    }
    void init() {
        qm::setClock(&clock);
        qm::setPresenter(&boxes);
        // Reassigned after setPresenter, so the presenter the program holds is the same object,
        // now emptied.
        boxes = ScriptedPresenter();
    }
    void cleanup() {
        // A null presenter means the real boxes, so nothing scripted can leak into a test that
        // runs after this one.
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
    }

    // The caption is built from the command line and the test clock: drive C:, port 0, the
    // version, and the start time 2026-12-06 14:05:30 shown as 12-06.14:05 (month-day.hour:minute,
    // seconds dropped). With port 0 the stealth button stays disabled.
    void startsWithCaptionAndLabels() {
        AlarmApplication app("0 C:", InWindowThread);
        QCOMPARE(app.start(), AlarmApplication::StartResult::Running);
        const frmAlarms& window = app.window();
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("QUELLMARK  | Drive=C: | Port=0   | V2.5020613 | 12-06.14:05 | "
                                "Orrindale Limited"));
        QCOMPARE(app.dataDrive(), QStringLiteral("C:"));
        QCOMPARE(app.portNumber(), qint16(0));
        QVERIFY(!control<QPushButton>(window, "cmdStealth").isEnabled());
        QCOMPARE(control<QLabel>(window, "AC").text(), QStringLiteral("WAITING"));
        QCOMPARE(cfrmAbout::instance().versionCaption(), QStringLiteral("2.5020613"));
        QCOMPARE(cfrmAbout::instance().programCaption(), QStringLiteral("QUELLMARK"));
        QVERIFY(boxes.boxes.isEmpty());

        // The caption keeps the start time.
        clock.advanceMs(3 * 60 * 1000);
        QTest::qWait(900);
        QVERIFY(window.windowTitle().contains("12-06.14:05"));
    }

    // An empty command line is refused with a single Critical box and no modal error window.
    void emptyCommandLineIsRefusedWithOneBox() {
        AlarmApplication app("", InWindowThread);
        QCOMPARE(app.start(), AlarmApplication::StartResult::Refused);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].style, qm::BoxStyle::Critical);
        const QString expected =
            "You Must Put The COMM Port Number, and Schedule Location's Drive Letter in the "
            "Shortcut's Target Field Before Running The Application.\r\n\r\nFor Example "
            "\"C:\\QUELMARK\\Quellmark.exe 1 C:\"\r\n\r\nPlease Refer to the Online Manual;\r\n\r\n"
            "https://quellmark.example.com/manual";
        QCOMPARE(boxes.boxes[0].text, expected);
        QVERIFY(boxes.modalTitles.isEmpty());
    }

    // A second copy on the port of a running one (here reached by another name of
    // the same device) is refused with one box naming the running copy, before it
    // opens the port; the running copy keeps its port and its clock.
    void secondCopyOnOnePortIsRefused() {
        // The second copy reaches the same device through a symbolic link, so the refusal cannot
        // rest on the two paths being equal as text; the expected box names the canonical path.
        // Both copies live in this test process, which is why the expected process number is the
        // test's own pid.
        PseudoTerminal line;
        QVERIFY(line.isValid());
        QTemporaryDir links;
        const QString link = links.filePath(QStringLiteral("com1"));
        QVERIFY(QFile::link(line.devicePath(), link));
        qputenv("QUELLMARK_COM4", line.devicePath().toLocal8Bit());
        qputenv("QUELLMARK_COM7", link.toLocal8Bit());
        AlarmApplication first("4 C:", InWindowThread);
        QCOMPARE(first.start(), AlarmApplication::StartResult::Running);

        AlarmApplication second("7 C:", InWindowThread);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("^port 7 \\(.*\\) is held by another Quellmark"));
        QCOMPARE(second.start(), AlarmApplication::StartResult::AlreadyRunning);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].style, qm::BoxStyle::Critical);
        QCOMPARE(boxes.boxes[0].text,
                 QStringLiteral("Quellmark Is Already Running On Port 7 (%1), Process %2.\r\n\r\n"
                                "This Copy Ends Now; The One Running Keeps The Schedule.\r\n"
                                "Start Quellmark Once: With The Session Or As A Service, Not Both.")
                     .arg(QFileInfo(line.devicePath()).canonicalFilePath())
                     .arg(QCoreApplication::applicationPid()));
        // The refused copy neither opened its port nor started its timer.
        QVERIFY(!control<CommPort>(second.engine()).PortOpen());
        QVERIFY(!control<QTimer>(second, "Timer1").isActive());
        QVERIFY(boxes.modalTitles.isEmpty()); // not the error window

        // The first copy still holds the port: a byte it writes arrives on the pseudo terminal.
        QVERIFY(control<CommPort>(first.engine()).PortOpen());
        QVERIFY(control<QTimer>(first, "Timer1").isActive());
        control<CommPort>(first.engine()).Output("a");
        QCOMPARE(line.readAvailable(1000), QByteArray("a"));
    }

    // Each row pairs a bad command line with the SubTitle the error window must show; for "9 C:"
    // the port maps to a path that does not exist, so the open fails.
    void startupErrorsShowTheErrorWindow_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("subTitle");
        QTest::newRow("colon first") << ":"
                                     << "ERROR #5";
        QTest::newRow("port does not fit") << "99999 C:"
                                           << "ERROR #6";
        QTest::newRow("negative port") << "-3 C:"
                                       << "ERROR #8002";
        QTest::newRow("port cannot be opened") << "9 C:"
                                               << "ERROR #8005";
    }
    void startupErrorsShowTheErrorWindow() {
        QFETCH(QString, line);
        QFETCH(QString, subTitle);
        qputenv("QUELLMARK_COM9", "/nonexistent/quellmark-port");
        QString shownSubTitle;
        QString shownReport;
        // Runs while the modal error window is up, copying its SubTitle and report before the
        // window closes.
        boxes.onModal = [&](QDialog& dialog) {
            shownSubTitle = dialog.findChild<QLabel*>("SubTitle")->text();
            shownReport = dialog.findChild<QPlainTextEdit*>("Msg")->toPlainText();
        };
        AlarmApplication app(line, InWindowThread);
        QCOMPARE(app.start(), AlarmApplication::StartResult::Failed);
        QCOMPARE(boxes.modalTitles, QStringList{"Application Error"});
        QCOMPARE(shownSubTitle, subTitle);
        QVERIFY(shownReport.contains("Version: 2.5020613"));
        // Only the row that fails on opening the port is expected to name the device path in its
        // report.
        if (line == "9 C:")
            QVERIFY2(shownReport.contains("/nonexistent/quellmark-port"), qPrintable(shownReport));
        QVERIFY(!control<QTimer>(app, "Timer1").isActive());
    }

    // The layout exists once the window is built, without start(); sizes are given in twips and
    // turned into pixels by tw, so the test holds at any screen DPI.
    void layoutHasEveryControl() {
        AlarmApplication app("0 C:", InWindowThread);
        const frmAlarms& window = app.window();
        const auto& Tabs = control<QTabWidget>(window, "Tabs");
        QCOMPARE(Tabs.count(), 5);
        QCOMPARE(Tabs.tabText(0), QStringLiteral("Buzzer #1"));
        QCOMPARE(Tabs.tabText(1), QStringLiteral("Aux Relay"));
        QCOMPARE(Tabs.tabText(2), QStringLiteral("Calendar"));
        QCOMPARE(Tabs.tabText(3), QStringLiteral("Week"));
        QCOMPARE(Tabs.tabText(4), QStringLiteral("History"));
        QCOMPARE(control<QPushButton>(window, "cmdStealth").text(),
                 QStringLiteral("Hide Interface && Run"));
        QCOMPARE(control<QPushButton>(window, "cmdStatus").toolTip(),
                 QStringLiteral("Hardware Status / Test Will Report CPU Version Number"));
        QCOMPARE(control<QPushButton>(window, "cmdTestAlarm2").text(),
                 QStringLiteral("Test Alarm 'C'"));
        QCOMPARE(control<QPushButton>(window, "cmdTestAlarm1").geometry().top(), window.tw(5700));
        QCOMPARE(window.width(), window.tw(9135));
        QCOMPARE(window.height(), window.tw(6600));
    }
};

QTEST_MAIN(TestFrmAlarmsShell)
#include "tst_frmalarms_shell.moc"
