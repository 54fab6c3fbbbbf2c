#include "SchedulerFixture.h"

#include "../hardware/OpenPortOn.h"
#include "PseudoTerminal.h"
#include "common/Clock.h"
#include "schedule/TablePublisher.h"
#include "scheduler/DispatchEngine.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

// The dispatch engine in a thread of its own, as the program runs it, with no
// window: the test's thread plays the window's part (it publishes tables, presses
// buttons, answers boxes) and moves a test clock whose timer steps it runs in the
// engine's thread.
class TestDispatchEngine : public QObject {
    Q_OBJECT

    // The letters the engine wrote, with the clock's reading at each, recorded in
    // the engine's thread.
    struct Written {
        QMutex guard;
        QStringList letters; // "HH:mm:ss.zzz text"
        void add(const QString& text) {
            const QMutexLocker lock(&guard);
            letters << qm::clock().now().toString(QStringLiteral("HH:mm:ss.zzz ")) + text;
        }
        QStringList taken() {
            const QMutexLocker lock(&guard);
            return letters;
        }
    };

    QTemporaryDir data;
    std::unique_ptr<qm::TestClock> clock;
    std::unique_ptr<PseudoTerminal> line;
    std::unique_ptr<DispatchEngine> engine;
    QThread thread;
    Written written;

    // Runs `call` in the engine's thread and waits for it.
    template <typename Call> void onEngine(Call&& call) {
        QMetaObject::invokeMethod(engine.get(), std::forward<Call>(call),
                                  Qt::BlockingQueuedConnection);
    }
    // The clock moves to `when`; the engine ticks and runs the timer steps due.
    void moveTo(const QDateTime& when) {
        clock->setNow(when);
        onEngine([this] {
            engine->tick();
            clock->runDueSteps();
        });
    }
    void moveBy(int ms) { moveTo(clock->now().addMSecs(ms)); }

    void startEngine(const QDateTime& start, bool withPort = true) {
        clock = std::make_unique<qm::TestClock>(start);
        clock->holdSteps();
        qm::setClock(clock.get());
        EngineSettings settings;
        settings.historyFolder = data.filePath(QStringLiteral("history"));
        settings.ledgerPath = data.filePath(QStringLiteral("dispatch-ledger.json"));
        engine = std::make_unique<DispatchEngine>(settings);
        if (withPort) {
            line = std::make_unique<PseudoTerminal>();
            QVERIFY(line->isValid());
            openPortOn(engine->port(), 3, line->devicePath());
        }
        connect(
            &engine->port(), &CommPort::commandWritten, &engine->port(),
            [this](const QString& text) { written.add(text); }, Qt::DirectConnection);
        engine->moveToThread(&thread);
        thread.start();
    }

private slots:
    void cleanup() {
        QThread* home = QThread::currentThread();
        if (engine && engine->thread() == &thread)
            onEngine([this, home] { engine->stopAndMoveTo(home); });
        thread.quit();
        thread.wait();
        engine.reset();
        line.reset();
        qm::setClock(nullptr);
        written.letters.clear();
    }

    void simulatedDayWithTablesPublishedEverySecond() {
        // Buzzer items every quarter hour, aux items on the hour (on, off, and a
        // relay pattern at noon); the tables are published anew every second of
        // the day while the engine dispatches.
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(0, 0))); // a Monday
        auto buzzer = makeScheduleTable();
        auto aux = makeScheduleTable();
        QStringList expected;
        for (int i = 0; i < 96; ++i)
            putItem(*buzzer, i + 1,
                    QTime(0, 1).addSecs(i * 15 * 60).toString(QStringLiteral("HH:mm")),
                    QStringLiteral("#####"));
        for (int h = 1; h < 24; ++h)
            putItem(*aux, h, QTime(h, 0).toString(QStringLiteral("HH:mm")),
                    h == 12 ? QStringLiteral("ALA")
                            : (h % 2 ? QStringLiteral("ON") : QStringLiteral("OFF")));
        onEngine([&, b = buzzer->table(), a = aux->table()] {
            engine->takeTable(ScheduleKind::Buzzer, b);
            engine->takeTable(ScheduleKind::Aux, a);
            engine->activate();
        });
        const QDateTime start = clock->now();
        for (int s = 1; s < 24 * 3600; ++s) {
            const SpreadTable b = buzzer->table();
            const SpreadTable a = aux->table();
            QMetaObject::invokeMethod(engine.get(), [e = engine.get(), b, a] {
                e->takeTable(ScheduleKind::Buzzer, b);
                e->takeTable(ScheduleKind::Aux, a);
            });
            moveTo(start.addSecs(s));
        }

        for (int i = 0; i < 96; ++i)
            expected << QTime(0, 1).addSecs(i * 15 * 60).toString(QStringLiteral("HH:mm:ss.zzz")) +
                            QStringLiteral(" a");
        for (int h = 1; h < 24; ++h) {
            const QString at = QTime(h, 0, 9).toString(QStringLiteral("HH:mm:ss.zzz "));
            if (h == 12)
                expected << at + "B" << QTime(12, 0, 14).toString("HH:mm:ss.zzz C")
                         << QTime(12, 0, 14).toString("HH:mm:ss.zzz C")
                         << QTime(12, 0, 16).toString("HH:mm:ss.zzz C");
            else
                expected << at + (h % 2 ? "B" : "C");
        }
        QStringList got = written.taken();
        got.sort();
        expected.sort();
        QCOMPARE(got, expected); // every letter once, at its minute
    }

    void boxAskedForWhileASequencePlays() {
        // The operator asked for the firmware version and then pressed AUX B; the
        // version's report box is asked for while the pattern plays and stays open.
        // The pattern plays on, the buzzer item of 12:00 goes out at its minute, and
        // the reply after the report waits until the box is closed.
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(11, 59, 57)));
        auto buzzer = makeScheduleTable();
        putItem(*buzzer, 1, QStringLiteral("12:00"), QStringLiteral("#####"));
        QStringList boxes;
        QStringList captions;
        connect(&engine->replies(), &ReplyHandler::boxRequested, this,
                [&](const QString& text, bool) { boxes << text; });
        connect(&engine->replies(), &ReplyHandler::displayCaption, this,
                [&](const QString& text) { captions << text; });
        onEngine([&, b = buzzer->table()] {
            engine->takeTable(ScheduleKind::Buzzer, b);
            engine->activate();
            engine->controls().hardwareStatus();
            engine->controls().auxPatternB();
        });
        QCOMPARE(line->readExactly(2), QByteArray("AB"));
        QVERIFY(line->send("v03/10/05:OK.OK."));
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().contains(QStringLiteral("Hardware OK")));
        for (int ms = 0; ms < 9000; ms += 250)
            moveBy(250);
        QCOMPARE(written.taken(), (QStringList{"11:59:57.000 A", "11:59:57.000 B", "11:59:59.000 C",
                                               "12:00:00.000 a", "12:00:00.000 B", "12:00:02.000 C",
                                               "12:00:04.000 C", "12:00:04.000 C"}));
        QCoreApplication::processEvents();
        QCOMPARE(captions, QStringList{"v03/10/05:OK"}); // "OK" waits for the box
        onEngine([this] { engine->replies().boxClosed(); });
        QTRY_COMPARE(captions, (QStringList{"v03/10/05:OK", "OK"}));
    }

    void quitDuringASequenceLetsItFinish() {
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        bool finished = false;
        connect(engine.get(), &DispatchEngine::finished, this, [&] { finished = true; });
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("ends once the relay sequence"));
        onEngine([this] {
            engine->controls().auxPatternA();
            engine->finish();
        });
        QCoreApplication::processEvents();
        QVERIFY(!finished);
        moveBy(5000);
        QVERIFY(!finished);
        moveBy(2000);
        QTRY_VERIFY(finished);
        QCOMPARE(line->readExactly(4), QByteArray("BCCC"));   // the relay is left off
        QCOMPARE(engine->thread(), QThread::currentThread()); // back, to be destroyed here
    }
};

QTEST_GUILESS_MAIN(TestDispatchEngine)
#include "tst_dispatch_engine.moc"
