#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "app/frmAlarms.h"
#include "common/Clock.h"
#include "schedule/SpreadGrid.h"
#include "scheduler/Scheduler.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The main window's buttons and table handlers, driven as the operator drives them,
// with the alarm circuit's line on a pseudo-terminal.
class TestFrmAlarmsControls : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5))};
    ScriptedPresenter boxes;
    QTemporaryDir drive;
    std::unique_ptr<PseudoTerminal> line;

    std::unique_ptr<frmAlarms> start(const QString& commandLine = "5 C:") {
        auto window = std::make_unique<frmAlarms>(commandLine);
        if (window->Form_Load() != frmAlarms::LoadResult::Running)
            return nullptr;
        window->show();
        window->Form_Activate();
        return window;
    }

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
    }
    void cleanup() {
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
        line.reset();
        QDir(drive.filePath("QUELMARK")).removeRecursively();
    }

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
        QTest::newRow("Cmd") << "cmdCustomCommand" << QByteArray("ab") << 0;
    }
    void buttonsWriteTheirLetters() {
        QFETCH(QString, button);
        QFETCH(QByteArray, bytes);
        QFETCH(int, waitedMs);
        auto window = start();
        QVERIFY(window);
        boxes.inputs = {"ab"};
        const QDateTime before = clock.now();
        window->findChild<QPushButton*>(button)->click();
        QCOMPARE(line->readAvailable(1000), bytes);
        QCOMPARE(before.msecsTo(clock.now()), qint64(waitedMs));
    }

    void customCommandAsksWithItsPromptAndTitle() {
        auto window = start();
        QVERIFY(window);
        window->cmdCustomCommand->click(); // Cancel: the empty text puts nothing on the line
        QCOMPARE(boxes.inputRequests.size(), 1);
        QCOMPARE(boxes.inputRequests[0].first, QStringLiteral("Custom Command Letter"));
        QCOMPARE(boxes.inputRequests[0].second, QStringLiteral("Enter Custom Command Letter"));
        QCOMPARE(line->readAvailable(300), QByteArray());
    }

    void statusReplyBecomesTheReport() {
        auto window = start();
        QVERIFY(window);
        window->cmdStatus->click();
        QCOMPARE(line->readAvailable(1000), QByteArray("A"));
        line->send("v10/10/04:OK.");
        QTRY_COMPARE_WITH_TIMEOUT(window->Display->text(), QStringLiteral("v10/10/04:OK"), 15000);
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text,
                 QStringLiteral("Hardware OK\r\nCPU Version:v10/10/04\r\n\r\nCommands "
                                "Supported:A,B,C,D (10 Sec)\r\n\r\nSoftware Note:1 Sec Setting = "
                                "10 Seconds"));
    }

    // The circuit's line is gone when an item falls due: the dispatch's log line says
    // that its letter was not sent, and why.
    void letterLostWithTheDeviceIsLoggedAsNotSent() {
        auto window = start();
        QVERIFY(window);
        fill(*window->Grid, 1, "09:01", "#####");
        window->Form_Activate();
        line->close();
        clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 1, 0)));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(R"(^2026-12-14 09:01 buzzer row 1 "#####": )"
                                                R"(letters "a" not sent: serial device lost)"));
        window->scheduler->Timer1_Timer();
        QCOMPARE(window->scheduler->LastAlarm(), QStringLiteral("09:01"));
    }

    void leavingATableSortsCountsAndShowsOnlyItsOwnNextItem() {
        auto window = start("0 C:");
        QVERIFY(window);
        const QString auxBefore = window->AlarmU->text();
        fill(*window->Grid, 1, "12:00", "#####");
        fill(*window->Grid, 2, "08:00", "##-##");
        fill(*window->Grid, 4, "10:00", "1 SEC"); // after a gap: not counted
        emit window->Grid->LostFocus();
        QCOMPARE(window->Display->text(), QStringLiteral("3 Scheduled Items."));
        QCOMPARE(window->Grid->cellText(1, 1), QStringLiteral("08:00"));
        QCOMPARE(window->Alarm->text(), QStringLiteral("10:00:00"));
        QCOMPARE(window->AlarmU->text(), auxBefore);

        const QString buzzerBefore = window->Alarm->text();
        fill(*window->AGrid, 1, "17:30", "on");
        emit window->AGrid->LostFocus();
        QCOMPARE(window->Display->text(), QStringLiteral("1 Scheduled Items."));
        QCOMPARE(window->AlarmU->text(), QStringLiteral("17:30:00"));
        QCOMPARE(window->Alarm->text(), buzzerBefore);
    }

    void savingIntoAMissingFolderReportsBothTables() {
        QDir(drive.filePath("QUELMARK")).removeRecursively();
        auto window = start("0 C:");
        QVERIFY(window);
        window->cmdSaveSchedule->click();
        QCOMPARE(boxes.texts(), (QStringList{"Error Saving Schedule", "Error Saving Schedule"}));
        QVERIFY(!QFileInfo::exists(drive.filePath("QUELMARK")));
    }

    void savedTablesComeBackOnRefresh() {
        auto window = start("0 C:");
        QVERIFY(window);
        fill(*window->AGrid, 1, "06:00", "ALB");
        window->cmdSaveSchedule->click();
        QCOMPARE(boxes.texts(), QStringList{"Schedule Saved"});
        fill(*window->AGrid, 1, "07:00", "OFF");
        for (QChar typed : QStringLiteral("5556"))
            window->Form_KeyPress(typed);
        QCOMPARE(window->AGrid->cellText(1, 1), QStringLiteral("06:00"));
        QCOMPARE(window->AGrid->cellText(1, 2), QStringLiteral("ALB"));
    }

    void printButtonPrintsTheShowingTab() {
        QTemporaryDir out;
        const QString pdf = out.filePath("print.pdf");
        qputenv("QUELLMARK_PRINT_PDF", pdf.toLocal8Bit());
        auto window = start("0 C:");
        QVERIFY(window);
        fill(*window->AGrid, 1, "06:00", "ON");
        window->Tabs->setCurrentIndex(1);
        window->cmdPrint->click();
        qunsetenv("QUELLMARK_PRINT_PDF");
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(window->AGrid->printSettings().PrintJobName, QStringLiteral("Aux Relay Schedule"));
    }

    void returningFromAboutActivatesAgain() {
        auto window = start("0 C:");
        QVERIFY(window);
        fill(*window->Grid, 1, "23:00", "#####");
        window->cmdAbout->click();
        QCOMPARE(boxes.modalTitles, QStringList{"Application Information"});
        QCOMPARE(window->Alarm->text(), QStringLiteral("23:00:00"));
    }
};

QTEST_MAIN(TestFrmAlarmsControls)
#include "tst_frmalarms_controls.moc"
