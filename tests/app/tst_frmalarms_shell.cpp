#include "ScriptedPresenter.h"
#include "app/frmAlarms.h"
#include "common/Clock.h"
#include "windows/cfrmAbout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The main window's start-up and the behaviour of the window itself.
class TestFrmAlarmsShell : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 6), QTime(14, 5, 30))};
    ScriptedPresenter boxes;

private slots:
    void initTestCase() {
        static QTemporaryDir drive;
        qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
    }
    void init() {
        qm::setClock(&clock);
        qm::setPresenter(&boxes);
        boxes = ScriptedPresenter();
    }
    void cleanup() {
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
    }

    void startsWithCaptionAndLabels() {
        frmAlarms window("0 C:");
        QCOMPARE(window.Form_Load(), frmAlarms::LoadResult::Running);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("QUELLMARK  | Drive=C: | Port=0   | V2.5020613 | 12-06.14:05 | "
                                "Orrindale Limited"));
        QCOMPARE(window.DataDrive, QStringLiteral("C:"));
        QCOMPARE(window.PortNumber, qint16(0));
        QVERIFY(!window.cmdStealth->isEnabled());
        QCOMPARE(window.AC->text(), QStringLiteral("WAITING"));
        QCOMPARE(cfrmAbout::instance().versionCaption(), QStringLiteral("2.5020613"));
        QCOMPARE(cfrmAbout::instance().programCaption(), QStringLiteral("QUELLMARK"));
        QVERIFY(boxes.boxes.isEmpty());

        // The caption keeps the start time.
        clock.advanceMs(3 * 60 * 1000);
        QTest::qWait(900);
        QVERIFY(window.windowTitle().contains("12-06.14:05"));
    }

    void emptyCommandLineIsRefusedWithOneBox() {
        frmAlarms window("");
        QCOMPARE(window.Form_Load(), frmAlarms::LoadResult::Refused);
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
        boxes.onModal = [&](QDialog& dialog) {
            shownSubTitle = dialog.findChild<QLabel*>("SubTitle")->text();
            shownReport = dialog.findChild<QPlainTextEdit*>("Msg")->toPlainText();
        };
        frmAlarms window(line);
        QCOMPARE(window.Form_Load(), frmAlarms::LoadResult::Failed);
        QCOMPARE(boxes.modalTitles, QStringList{"Application Error"});
        QCOMPARE(shownSubTitle, subTitle);
        QVERIFY(shownReport.contains("Version: 2.5020613"));
        if (line == "9 C:")
            QVERIFY2(shownReport.contains("/nonexistent/quellmark-port"), qPrintable(shownReport));
        QVERIFY(!window.Timer1->isActive());
    }

    void layoutHasEveryControl() {
        frmAlarms window("0 C:");
        QCOMPARE(window.Tabs->count(), 2);
        QCOMPARE(window.Tabs->tabText(0), QStringLiteral("Buzzer #1"));
        QCOMPARE(window.Tabs->tabText(1), QStringLiteral("Aux Relay"));
        QCOMPARE(window.cmdStealth->text(), QStringLiteral("Hide Interface && Run"));
        QCOMPARE(window.cmdStatus->toolTip(),
                 QStringLiteral("Hardware Status / Test Will Report CPU Version Number"));
        QCOMPARE(window.cmdTestAlarm[2]->text(), QStringLiteral("Test Alarm 'C'"));
        QCOMPARE(window.cmdTestAlarm[1]->geometry().top(), window.tw(5700));
        QCOMPARE(window.width(), window.tw(9135));
        QCOMPARE(window.height(), window.tw(6600));
    }
};

QTEST_MAIN(TestFrmAlarmsShell)
#include "tst_frmalarms_shell.moc"
