#include "FindControl.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "StartedProgram.h"
#include "app/AlarmApplication.h"
#include "common/Clock.h"
#include "schedule/SpreadGrid.h"
#include "scheduler/MinuteTimer.h"
#include "scheduler/Scheduler.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

// Every kind of box the operator or the circuit can open, opened on the real window
// as an item's letter went out and left open over the next item's minute: the next
// minute's letter goes out on time while it is open.
class TestFrmAlarmsBoxes : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(18, 32, 30))}; // a Monday
    ScriptedPresenter boxes;
    QTemporaryDir drive;
    std::unique_ptr<PseudoTerminal> line;

    static QDateTime at(const QString& hhmmss) {
        return QDateTime(QDate(2026, 12, 14), QTime::fromString(hhmmss, "HH:mm:ss"));
    }
    static void fill(SpreadGrid& grid, int row, const QString& time, const QString& action) {
        grid.setRow(row);
        grid.setCol(1);
        grid.setText(time);
        grid.setCol(2);
        grid.setText(action);
    }

    // Stands in for a box the operator leaves open until `closedAt` on the test clock.
    // Like a real box it runs its own event loop (timers, serial reads, queued
    // calls); the clock moves on to each minute boundary and waits there until the
    // program has taken that minute. Letters read from the line are noted with the
    // clock's reading.
    void holdOpenUntil(Scheduler& scheduler, const QDateTime& closedAt, QStringList& heard) {
        const QDeadlineTimer safety(60000);
        QEventLoop boxLoop;
        while (clock.now() < closedAt && !safety.hasExpired()) {
            if (clock.now() < scheduler.minuteTimerDue() || clock.now() >= closedAt)
                clock.setNow(std::min(scheduler.minuteTimerDue(), closedAt));
            boxLoop.processEvents(QEventLoop::WaitForMoreEvents, 50);
            const QByteArray bytes = line->readAvailable(5, 1);
            if (!bytes.isEmpty())
                heard << clock.now().toString("HH:mm:ss ") + QString::fromLatin1(bytes);
        }
    }

private slots:
    void initTestCase() { qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit()); }
    void init() {
        boxes = ScriptedPresenter();
        clock.setNow(at("18:32:30"));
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

    void boxOpenedInsideTheDispatchHoldsNoLetterBack_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("boxText"); // a part of the box's text
        QTest::newRow("Save") << "save"
                              << "Schedule Saved";
        QTest::newRow("Ctrl+Del") << "ctrl+del"
                                  << "Remove Line";
        QTest::newRow("Ctrl+Ins") << "ctrl+ins"
                                  << "Insert Line";
        QTest::newRow("F1") << "f1"
                            << "Ctrl+Del";
        QTest::newRow("refresh code") << "5556"
                                      << "Schedule Refreshed";
        QTest::newRow("HW Status report") << "status"
                                          << "Hardware OK";
    }
    void boxOpenedInsideTheDispatchHoldsNoLetterBack() {
        QFETCH(QString, opener);
        QFETCH(QString, boxText);
        auto app = std::make_unique<AlarmApplication>("5 C:", InWindowThread);
        QCOMPARE(app->start(), AlarmApplication::StartResult::Running);
        app->show();
        frmAlarms& window = app->window();
        Scheduler& scheduler = control<Scheduler>(app->engine());
        SpreadGrid& Grid = control<SpreadGrid>(window, "Grid");
        SpreadGrid& AGrid = control<SpreadGrid>(window, "AGrid");
        fill(AGrid, 1, "18:33", "ON");
        fill(AGrid, 2, "18:34", "OFF");
        control<QPushButton>(window, "cmdSaveSchedule").click(); // the refresh reads them back
        if (opener == "status") {
            control<QPushButton>(window, "cmdStatus").click();
            QCOMPARE(line->readAvailable(1000), QByteArray("A"));
        }
        window.Form_Activate();
        QCOMPARE(line->readAvailable(300), QByteArray());
        boxes = ScriptedPresenter();
        boxes.answers = {qm::AnswerRefused, qm::AnswerRefused}; // the questions change nothing

        // The box opens as the minute's letters are out: the operator's click or
        // keys, or the circuit's reply.
        const auto openTheBox = [&] {
            Grid.setCurrentIndex(Grid.model()->index(4, 0)); // the cursor on an empty row
            if (opener == "save") {
                control<QPushButton>(window, "cmdSaveSchedule").click();
            } else if (opener == "ctrl+del") {
                QTest::keyClick(&Grid, Qt::Key_Delete, Qt::ControlModifier);
            } else if (opener == "ctrl+ins") {
                QTest::keyClick(&Grid, Qt::Key_Insert, Qt::ControlModifier);
            } else if (opener == "f1") {
                QTest::keyClick(&Grid, Qt::Key_F1);
            } else if (opener == "5556") {
                QTest::keyClicks(&window, "5556");
            } else {
                line->send("v10/10/04:OK.");
                const QDeadlineTimer deadline(15000);
                while (boxes.boxes.isEmpty() && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
        };
        QByteArray onTheLineAtOpening;
        QDateTime openedAt;
        QStringList heardWhileOpen;
        bool held = false;
        boxes.whileOpen = [&] {
            if (std::exchange(held, true))
                return; // only the first box stays open
            openedAt = clock.now();
            onTheLineAtOpening = line->readAvailable(200);
            holdOpenUntil(scheduler, at("18:34:30"), heardWhileOpen);
        };
        clock.setNow(scheduler.minuteTimerDue());
        QCOMPARE(clock.now(), at("18:33:00"));
        scheduler.findChild<MinuteTimer*>()->fire(); // armed again, then the dispatch
        openTheBox();

        QVERIFY2(held, qPrintable(boxes.texts().join(" | ")));
        QVERIFY2(boxes.texts().first().contains(boxText), qPrintable(boxes.texts().first()));
        QCOMPARE(onTheLineAtOpening, QByteArray("B"));
        QCOMPARE(openedAt, at("18:33:09"));
        QCOMPARE(heardWhileOpen, QStringList{"18:34:09 C"});
        QCOMPARE(clock.now(), at("18:34:30"));
        QCOMPARE(line->readAvailable(300), QByteArray());
    }
};

QTEST_MAIN(TestFrmAlarmsBoxes)
#include "tst_frmalarms_boxes.moc"
