#include "FindControl.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"
#include "app/AlarmApplication.h"
#include "common/Clock.h"
#include "common/Pause.h"
#include "scheduler/Scheduler.h"

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// Counts the paint events a widget gets while a Pause waits.
class PaintsInsideAWait : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qm::pauseRunning())
            ++count;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The window during a nine-second wait: it keeps painting, while no timer, serial
// reply or other handler of the program runs until the wait is over.
class TestFrmAlarmsPause : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(12, 0, 50))};
    ScriptedPresenter boxes;
    QTemporaryDir drive;
    std::unique_ptr<PseudoTerminal> line;

private slots:
    void initTestCase() {
        qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
        qm::setClock(&clock);
        qm::setPresenter(&boxes);
        line = std::make_unique<PseudoTerminal>();
        qputenv("QUELLMARK_COM5", line->devicePath().toLocal8Bit());
    }
    void cleanupTestCase() {
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
    }

    void windowPaintsWhileNoHandlerRuns() {
        AlarmApplication app("5 C:");
        QCOMPARE(app.start(), AlarmApplication::StartResult::Running);
        app.show();
        frmAlarms& window = app.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Scheduler& scheduler = control<Scheduler>(app);
        QLabel& Display = control<QLabel>(window, "Display");
        QLabel& DClock = control<QLabel>(window, "DClock");

        // Everything that could run a handler is made due before the wait starts:
        // the minute timer (armed 10 ms before the minute), the 800 ms tick, a timer
        // of the test's own, and the circuit's reply on the line.
        clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0, 59, 990)));
        scheduler.startMinuteTimer();
        const QDateTime minuteDue = scheduler.minuteTimerDue();
        scheduler.Timer1_Timer();
        const QString clockShown = DClock.text();
        int probeFired = 0;
        QTimer probe;
        probe.setInterval(1);
        connect(&probe, &QTimer::timeout, [&] { ++probeFired; });
        probe.start();
        const QString displayBefore = Display.text();
        QVERIFY(line->send("v10/10/04:OK."));
        QThread::msleep(1000); // every timer above is overdue now, the reply readable
        PaintsInsideAWait paints;
        Display.installEventFilter(&paints);
        Display.update();
        window.update();

        Pause(9);
        qInfo() << "event dispatcher:"
                << QAbstractEventDispatcher::instance()->metaObject()->className();

        QVERIFY(paints.count > 0);
        QCOMPARE(probeFired, 0);
        QCOMPARE(scheduler.minuteTimerDue(), minuteDue); // the minute timer did not fire
        QCOMPARE(DClock.text(), clockShown);             // nor did the tick
        QCOMPARE(Display.text(), displayBefore);         // the reply is not handled
        QVERIFY(boxes.boxes.isEmpty());

        // Once the wait is over, all of it runs.
        QTRY_VERIFY(probeFired > 0);
        QTRY_VERIFY(scheduler.minuteTimerDue() > minuteDue);
        QTRY_VERIFY(DClock.text() != clockShown);
        QTRY_COMPARE_WITH_TIMEOUT(Display.text(), QStringLiteral("v10/10/04:OK"), 15000);
    }

    // Needs a real window system: run under Xvfb with the xcb platform and xdotool.
    void operatorClickWaitsForTheEndOfTheWait() {
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        if (QGuiApplication::platformName() != "xcb" || xdotool.isEmpty())
            QSKIP("needs the xcb platform and xdotool");
        AlarmApplication app("5 C:");
        QCOMPARE(app.start(), AlarmApplication::StartResult::Running);
        app.show();
        frmAlarms& window = app.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(line->readAvailable(300), QByteArray());
        const QPushButton& testAlarm = control<QPushButton>(window, "cmdTestAlarm0");
        const QPoint at = testAlarm.mapTo(&window, testAlarm.rect().center());
        // The click reaches the X server and the program's connection before the wait.
        QCOMPARE(QProcess::execute(
                     xdotool, {"mousemove", "--window", QString::number(window.winId()),
                               QString::number(at.x()), QString::number(at.y()), "click", "1"}),
                 0);
        QThread::msleep(500);

        Pause(9);

        QCOMPARE(line->readAvailable(300), QByteArray()); // the click waited
        QByteArray afterTheWait; // the click is handled once events run again
        QTRY_COMPARE_WITH_TIMEOUT(afterTheWait += line->readAvailable(10, 5), QByteArray("a"),
                                  10000);
    }
};

QTEST_MAIN(TestFrmAlarmsPause)
#include "tst_frmalarms_pause.moc"
