#include "HolidayRows.h"
#include "SchedulerFixture.h"

#include "../hardware/OpenPortOn.h"
#include "PseudoTerminal.h"
#include "common/Clock.h"
#include "schedule/ScheduleKind.h"
#include "schedule/TablePublisher.h"
#include "scheduler/DispatchEngine.h"

#include <QDir>
#include <QFile>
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

    // The clock's synchronisation as the test sets it.
    struct ScriptedClock final : ClockSyncSource {
        explicit ScriptedClock(std::shared_ptr<ClockSyncReading> state) : state(std::move(state)) {}
        ClockSyncReading read() override { return *state; }
        std::shared_ptr<ClockSyncReading> state;
    };

    // What the window would be told, received in the test's thread.
    struct Told {
        QStringList captions;
        QStringList boxes;
        QStringList health; // the Display text of each health notice, or "-" + the one withdrawn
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

    void record(Told& told) {
        connect(&engine->replies(), &ReplyHandler::displayCaption, this,
                [&told](const QString& text) { told.captions << text; });
        connect(&engine->replies(), &ReplyHandler::boxRequested, this,
                [&told](const QString& text, bool) { told.boxes << text; });
        connect(engine.get(), &DispatchEngine::healthNoticed, this,
                [&told](const HealthNotice& notice) {
                    told.health << (notice.display.isEmpty() ? "-" + notice.withdraws
                                                             : notice.display);
                });
    }
    // The status queries written so far, with the clock's reading at each.
    QStringList queries() {
        return written.taken().filter(QRegularExpression(QStringLiteral(" A$")));
    }
    bool awaitingReply() {
        bool awaiting = false;
        onEngine([&] { awaiting = engine->circuitHeartbeat().awaitingReply(); });
        return awaiting;
    }
    // The history's health lines, as the file holds them.
    QStringList healthLines() {
        QFile file(data.filePath(QStringLiteral("history/%1.csv")
                                     .arg(clock->now().toString(QStringLiteral("yyyy-MM")))));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll())
            .split(QLatin1Char('\n'))
            .filter(QStringLiteral(",health,"));
    }
    // Moves the clock on by `stepMs` until `until`; every status query written on the
    // way is answered at once, as a working circuit answers it.
    void runAnswering(const QDateTime& until, int stepMs = 5000) {
        while (clock->now() < until) {
            const qsizetype asked = queries().size();
            moveBy(stepMs);
            if (queries().size() > asked) {
                QVERIFY(line->send("v03/10/05:OK."));
                QTRY_VERIFY(!awaitingReply());
            }
        }
    }

    void startEngine(const QDateTime& start, bool withPort = true, int heartbeatMinutes = 0,
                     std::shared_ptr<ClockSyncReading> clockState = {}) {
        clock = std::make_unique<qm::TestClock>(start);
        clock->holdSteps();
        qm::setClock(clock.get());
        EngineSettings settings;
        settings.historyFolder = data.filePath(QStringLiteral("history"));
        settings.ledgerPath = data.filePath(QStringLiteral("dispatch-ledger.json"));
        settings.heartbeatMinutes = heartbeatMinutes;
        if (clockState)
            settings.clockSyncSource = [clockState] {
                return std::make_unique<ScriptedClock>(clockState);
            };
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
        // Each test keeps its own history.
        QDir(data.filePath(QStringLiteral("history"))).removeRecursively();
        QFile::remove(data.filePath(QStringLiteral("dispatch-ledger.json")));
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

    // What the status server reads: after its tick the engine's snapshot holds the
    // circuit's answer, the item just sent (counted, its lateness, its history line),
    // the next items with their descriptions and what today is in the calendar.
    // Before any reader wants them, no snapshot is made at all; the first one made
    // brings the latest lines of the history's files, from before the start too.
    void statusSnapshotFollowsTheDispatch() {
        const HistoryEntry yesterday{
            QDateTime(QDate(2026, 12, 13), QTime(7, 3)), "buzzer", 1, "#####", "a", "sent", ""};
        QVERIFY(HistoryLog(data.filePath(QStringLiteral("history"))).append(yesterday));
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(7, 0)), true, 1);
        auto buzzer = makeScheduleTable();
        putItem(*buzzer, 1, QStringLiteral("07:03"), QStringLiteral("#####"));
        buzzer->setCellText(1, DescriptionCol, QStringLiteral("First bell"));
        putItem(*buzzer, 2, QStringLiteral("07:30"), QStringLiteral("##-##"));
        buzzer->setCellText(2, DescriptionCol, QStringLiteral("Break bell"));
        auto aux = makeScheduleTable();
        putItem(*aux, 1, QStringLiteral("16:30"), QStringLiteral("ON"));
        auto holidays = holidayTableOf({QStringLiteral("2026-12-14,,0,0,1,Sat,Inventory")});
        onEngine([&, b = buzzer->table(), a = aux->table(), h = holidays->table()] {
            engine->takeTable(ScheduleKind::Buzzer, b);
            engine->takeTable(ScheduleKind::Aux, a);
            engine->takeHolidays(h);
            engine->activate();
        });
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 0, 30)));
        QVERIFY(!engine->statusSnapshots()->latest()->tickSteady);
        engine->statusSnapshots()->setWanted(true);
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 1)));
        QCOMPARE(line->readExactly(1), QByteArray("A"));
        QVERIFY(line->send("v03/10/05:OK."));
        QTRY_VERIFY(!awaitingReply());
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 3, 0, 250)));
        QCOMPARE(line->readExactly(1), QByteArray("a"));

        const auto snapshot = engine->statusSnapshots()->latest();
        QCOMPARE(snapshot->firmware, QStringLiteral("v03/10/05:OK"));
        QCOMPARE(snapshot->health.circuit, CircuitAnswer::Answering);
        QCOMPARE(snapshot->port, line->devicePath());
        QVERIFY(snapshot->tickSteady.has_value());
        QCOMPARE(snapshot->letters,
                 (QMap<QPair<QString, QString>, quint64>{{{"buzzer", "sent"}, 1}}));
        QCOMPARE(snapshot->lateness.value(QStringLiteral("buzzer")), 0.25);
        QCOMPARE(snapshot->recentHistory.size(), 2);
        QCOMPARE(snapshot->recentHistory.first(), yesterday);
        QCOMPARE(snapshot->recentHistory.last().time, clock->now());
        QCOMPARE(snapshot->recentHistory.last().outcome, QStringLiteral("sent"));
        QCOMPARE(snapshot->nextBuzzer, (StatusItem{"07:30", "##-##", 2, "Break bell"}));
        QCOMPARE(snapshot->nextAux, (StatusItem{"16:30", "ON", 1, ""}));
        QCOMPARE(snapshot->today, (QList<CalendarNote>{{"aux", "Sat", "Inventory"}}));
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

    // A circuit that answers the heartbeat changes nothing the operator sees: no
    // Display text, no box, no history line; the next query comes an interval after
    // the answer.
    void answeringCircuitShowsNothing() {
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(7, 0)), true, 1);
        Told told;
        record(told);
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 0, 59)));
        QVERIFY(queries().isEmpty());
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 1)));
        QCOMPARE(line->readExactly(1), QByteArray("A"));
        QVERIFY(line->send("v03/10/05:OK."));
        QTRY_COMPARE(engine->health().state().circuit, CircuitAnswer::Answering);
        QVERIFY(!awaitingReply());
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 1, 59)));
        QCOMPARE(queries(), QStringList{"07:01:00.000 A"});
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 2)));
        QCOMPARE(queries(), (QStringList{"07:01:00.000 A", "07:02:00.000 A"}));
        QCoreApplication::processEvents();
        QVERIFY(told.captions.isEmpty());
        QVERIFY(told.boxes.isEmpty());
        QVERIFY(told.health.isEmpty());
        QVERIFY(healthLines().isEmpty());
        QCOMPARE(health::statusText(engine->health().state()),
                 QStringLiteral("Next buzzer none; next aux none; circuit answering"));
    }

    // No answer within 5 s: "CIRCUIT NOT ANSWERING" once, with its journal warning
    // and history line; the query again a minute on; the answer to it brings
    // "CIRCUIT ANSWERING AGAIN", taken as silently as any answer to the heartbeat.
    void circuitThatStopsAnsweringIsToldAndAskedAgain() {
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(7, 0)), true, 1);
        Told told;
        record(told);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("circuit not answering: no reply"));
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 1)));
        QCOMPARE(line->readExactly(1), QByteArray("A"));
        QTRY_COMPARE_WITH_TIMEOUT(told.health, QStringList{"CIRCUIT NOT ANSWERING"}, 15000);
        QCOMPARE(healthLines(),
                 QStringList{"2026-12-14 07:01:00.000,health,0,heartbeat,,not answering,"
                             "no reply to the status query within 5 s"});
        QCOMPARE(engine->health().state().circuit, CircuitAnswer::NotAnswering);
        QVERIFY(health::statusText(engine->health().state()).endsWith("CIRCUIT NOT ANSWERING"));

        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 1, 59)));
        QCOMPARE(queries().size(), 1);
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 2)));
        QCOMPARE(line->readExactly(1), QByteArray("A"));
        QVERIFY(line->send("v03/10/05:OK."));
        QTRY_COMPARE(told.health,
                     (QStringList{"CIRCUIT NOT ANSWERING", "CIRCUIT ANSWERING AGAIN"}));
        QCOMPARE(healthLines().size(), 2);
        QCOMPARE(healthLines().last(),
                 QStringLiteral("2026-12-14 07:02:00.000,health,0,heartbeat,,answering,"
                                "not answering since 2026-12-14 07:01:00"));
        QCOMPARE(engine->health().state().circuit, CircuitAnswer::Answering);
        QCoreApplication::processEvents();
        QVERIFY(told.captions.isEmpty());
        QVERIFY(told.boxes.isEmpty());
    }

    // The operator's own status request while a heartbeat query waits for its answer
    // is handled as ever: its answer is shown, and HW Status gets its report box.
    void operatorsStatusRequestWhileAQueryWaits_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("reportBoxes");
        QTest::newRow("HW Status") << "HW Status" << 1;
        QTest::newRow("double-click") << "double-click" << 0;
        QTest::newRow("custom command A") << "Cmd" << 0;
    }
    void operatorsStatusRequestWhileAQueryWaits() {
        QFETCH(QString, request);
        QFETCH(int, reportBoxes);
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(7, 0)), true, 1);
        Told told;
        record(told);
        moveTo(QDateTime(QDate(2026, 12, 14), QTime(7, 1)));
        QCOMPARE(line->readExactly(1), QByteArray("A"));
        onEngine([&] {
            if (request == "HW Status")
                engine->controls().hardwareStatus();
            else if (request == "double-click")
                engine->askStatus();
            else
                engine->controls().customCommand(QStringLiteral("A"));
        });
        QCOMPARE(line->readExactly(1), QByteArray("A"));
        // The circuit answers both queries; the first answer is the operator's now.
        QVERIFY(line->send("v03/10/05:OK.v03/10/05:OK."));
        QTRY_COMPARE(told.captions.size(), reportBoxes ? 1 : 2);
        QCOMPARE(told.captions.first(), QStringLiteral("v03/10/05:OK"));
        QCOMPARE(told.boxes.size(), reportBoxes);
        if (reportBoxes) {
            QVERIFY(told.boxes.first().contains("Hardware OK"));
            onEngine([this] { engine->replies().boxClosed(); });
            QTRY_COMPARE(told.captions.size(), 2);
        }
        QVERIFY(!awaitingReply());
        QCOMPARE(engine->health().state().circuit, CircuitAnswer::Answering);
        QVERIFY(told.health.isEmpty());
    }

    // The heartbeat keeps out of the way of the schedule: never within a minute of a
    // due item, never during a relay sequence nor within 5 s of another letter; it
    // asks before and after.
    void heartbeatNeverNearADueItem_data() {
        QTest::addColumn<QString>("buzzerAt");
        QTest::addColumn<QString>("auxAt");
        QTest::addColumn<QString>("auxAction");
        QTest::addColumn<QTime>("auxPatternPressedAt"); // AUX A, invalid: none
        QTest::newRow("buzzer item") << "07:05"
                                     << ""
                                     << "" << QTime();
        QTest::newRow("aux item") << ""
                                  << "07:05"
                                  << "ON" << QTime();
        QTest::newRow("aux sequence") << ""
                                      << "07:05"
                                      << "ALB" << QTime();
        QTest::newRow("both at one minute") << "07:05"
                                            << "07:05"
                                            << "OFF" << QTime();
        QTest::newRow("a button's relay pattern") << ""
                                                  << ""
                                                  << "" << QTime(7, 2, 55);
    }
    void heartbeatNeverNearADueItem() {
        QFETCH(QString, buzzerAt);
        QFETCH(QString, auxAt);
        QFETCH(QString, auxAction);
        QFETCH(QTime, auxPatternPressedAt);
        const QDate day(2026, 12, 14);
        startEngine(QDateTime(day, QTime(7, 0)), true, 1);
        auto buzzer = makeScheduleTable();
        auto aux = makeScheduleTable();
        if (!buzzerAt.isEmpty())
            putItem(*buzzer, 1, buzzerAt, QStringLiteral("#####"));
        if (!auxAt.isEmpty())
            putItem(*aux, 1, auxAt, auxAction);
        onEngine([&, b = buzzer->table(), a = aux->table()] {
            engine->takeTable(ScheduleKind::Buzzer, b);
            engine->takeTable(ScheduleKind::Aux, a);
            engine->activate();
        });
        if (auxPatternPressedAt.isValid()) {
            runAnswering(QDateTime(day, auxPatternPressedAt));
            onEngine([this] { engine->controls().auxPatternA(); });
        }
        runAnswering(QDateTime(day, QTime(7, 9)));

        const QStringList all = written.taken();
        const auto timeOf = [&](const QString& entry) {
            return QDateTime(day,
                             QTime::fromString(entry.left(12), QStringLiteral("HH:mm:ss.zzz")));
        };
        QStringList items;
        if (!buzzerAt.isEmpty())
            items << buzzerAt;
        if (!auxAt.isEmpty())
            items << auxAt;
        qsizetype firstLetter = -1;
        qsizetype lastLetter = -1;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].endsWith(" A"))
                continue;
            if (firstLetter < 0)
                firstLetter = i;
            lastLetter = i;
        }
        QVERIFY(firstLetter >= 0); // the schedule or the button wrote its letters
        bool askedBefore = false;
        bool askedAfter = false;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (!all[i].endsWith(" A"))
                continue;
            const QDateTime asked = timeOf(all[i]);
            QVERIFY2(!CircuitHeartbeat::itemDueNearby(asked, items), qPrintable(all[i]));
            QVERIFY2(i < firstLetter || i > lastLetter, qPrintable(all.join(", ")));
            QVERIFY2(timeOf(all[lastLetter]).msecsTo(asked) >= 5000 || i < firstLetter,
                     qPrintable(all.join(", ")));
            askedBefore = askedBefore || i < firstLetter;
            askedAfter = askedAfter || i > lastLetter;
        }
        QVERIFY(askedBefore);
        QVERIFY(askedAfter);
    }

    // The clock's warning through the engine: Display, the history line, the board.
    void clockWarningReachesDisplayHistoryAndBoard() {
        auto state = std::make_shared<ClockSyncReading>();
        state->sync = ClockSync::NotSynchronised;
        state->uptimeMs = 20 * 60 * 1000;
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(7, 0)), true, 0, state);
        Told told;
        record(told);
        onEngine([this] { engine->clockWatch().check(); });
        *state = {ClockSync::NotSynchronised, 250000, 25 * 60 * 1000, 5 * 60 * 1000, 5 * 60 * 1000};
        clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(7, 5)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("clock not synchronised"));
        onEngine([this] { engine->clockWatch().check(); });
        QTRY_COMPARE(told.health, QStringList{"CLOCK NOT SYNCHRONISED"});
        QCOMPARE(engine->health().state().clock, ClockSync::NotSynchronised);
        QCOMPARE(healthLines(),
                 QStringList{"2026-12-14 07:05:00.000,health,0,clock,,not synchronised,"
                             "unsynchronised for 5 min; estimated error 0.250 s"});

        *state = {ClockSync::Synchronised, 1000, 26 * 60 * 1000, 6 * 60 * 1000, 6 * 60 * 1000};
        clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(7, 6)));
        onEngine([this] { engine->clockWatch().check(); });
        QTRY_COMPARE(told.health,
                     (QStringList{"CLOCK NOT SYNCHRONISED", "-CLOCK NOT SYNCHRONISED"}));
        QCOMPARE(engine->health().state().clock, ClockSync::Synchronised);
        QCOMPARE(healthLines().size(), 2);
        QVERIFY(healthLines().last().startsWith(
            "2026-12-14 07:06:00.000,health,0,clock,,synchronised,"));
    }

    // systemd's watchdog is told only while the dispatch runs with its minute timer.
    void watchdogVouchesOnlyForARunningDispatch() {
        startEngine(QDateTime(QDate(2026, 12, 14), QTime(7, 0)), false);
        bool alive = true;
        onEngine([&] { alive = engine->dispatchAlive(); });
        QVERIFY(!alive); // not running yet
        onEngine([&] {
            engine->run();
            alive = engine->dispatchAlive();
        });
        QVERIFY(alive);
        onEngine([&] {
            engine->scheduler().stopMinuteTimer();
            alive = engine->dispatchAlive();
        });
        QVERIFY(!alive);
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
