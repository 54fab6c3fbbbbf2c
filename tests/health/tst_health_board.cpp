/*
 * Checks the health summary: the systemd status line that health::statusText builds from a
 * HealthState, the engine-alive test on the age of the last engine tick, and HealthBoard's changed
 * signal. healthy() builds a state with the port open, the circuit answering and the clock
 * synchronised, and each status row changes one or two of its fields. HealthBoard is expected to
 * emit changed only when a setter really changes a field, carrying the whole state each time, and
 * to deliver in order when the setters run on another thread.
 */
#include "health/HealthBoard.h"
#include "health/HealthState.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// The baseline every status row starts from; its status line ends with circuit answering.
HealthState healthy() {
    HealthState state;
    state.portOpen = true;
    state.circuit = CircuitAnswer::Answering;
    state.clock = ClockSync::Synchronised;
    state.nextBuzzer = QStringLiteral("12:00:00 #####");
    state.nextAux = QStringLiteral("16:30:00 B");
    return state;
}

} // namespace

class TestHealthBoard : public QObject {
    Q_OBJECT
private slots:
    void statusLineForSystemd_data() {
        QTest::addColumn<HealthState>("state");
        QTest::addColumn<QString>("status");
        const HealthState ok = healthy();
        QTest::newRow("healthy") << ok
                                 << "Next buzzer 12:00:00 #####; next aux 16:30:00 B; "
                                    "circuit answering";
        HealthState noPort = ok;
        // With no port, the circuit part is replaced by no port.
        noPort.portOpen = false;
        QTest::newRow("no port") << noPort
                                 << "Next buzzer 12:00:00 #####; next aux 16:30:00 B; no port";
        HealthState lost = ok;
        // deviceLost shows in place of the circuit even though portOpen stays true.
        lost.deviceLost = true;
        QTest::newRow("device lost") << lost
                                     << "Next buzzer 12:00:00 #####; next aux 16:30:00 B; "
                                        "serial device lost";
        HealthState silent = ok;
        silent.circuit = CircuitAnswer::NotAnswering;
        QTest::newRow("not answering") << silent
                                       << "Next buzzer 12:00:00 #####; next aux 16:30:00 B; "
                                          "CIRCUIT NOT ANSWERING";
        // An unchecked circuit reads as circuit not checked, and an Unknown clock adds nothing to
        // the line.
        HealthState unchecked = ok;
        unchecked.circuit = CircuitAnswer::Unknown;
        unchecked.clock = ClockSync::Unknown;
        QTest::newRow("not checked, clock unknown")
            << unchecked << "Next buzzer 12:00:00 #####; next aux 16:30:00 B; circuit not checked";
        HealthState troubled = ok;
        // Problems follow the circuit part: the clock first, then the file names joined by a comma
        // and a space.
        troubled.clock = ClockSync::NotSynchronised;
        troubled.scheduleFileProblems = {QStringLiteral("ALARM.DAT"),
                                         QStringLiteral("HOLIDAY.DAT")};
        QTest::newRow("clock and files")
            << troubled
            << "Next buzzer 12:00:00 #####; next aux 16:30:00 B; circuit answering; "
               "CLOCK NOT SYNCHRONISED; SCHEDULE FILE PROBLEM: ALARM.DAT, HOLIDAY.DAT";
        HealthState empty = ok;
        // An empty item and an all-blank one both read as none.
        empty.nextBuzzer.clear();
        empty.nextAux = QStringLiteral("  ");
        QTest::newRow("no next items")
            << empty << "Next buzzer none; next aux none; circuit answering";
        HealthState broken = ok;
        // Each line break becomes a single space, with CR LF counted as one break.
        broken.nextAux = QStringLiteral("16:30:00\r\nB\nsecond line");
        QTest::newRow("line breaks in an item")
            << broken
            << "Next buzzer 12:00:00 #####; next aux 16:30:00 B second line; circuit answering";
    }
    void statusLineForSystemd() {
        QFETCH(HealthState, state);
        QFETCH(QString, status);
        QCOMPARE(health::statusText(state), status);
    }

    void engineAliveByItsLastTick_data() {
        QTest::addColumn<int>("tickAgeSeconds"); // -1: no tick yet
        QTest::addColumn<bool>("alive");
        // A default HealthState has no tick, which never counts as alive.
        QTest::newRow("no tick yet") << -1 << false;
        QTest::newRow("ticked now") << 0 << true;
        QTest::newRow("within the limit") << 89 << true;
        // The limit is inclusive: a tick 90 s old is still alive, one 91 s old is not.
        QTest::newRow("at the limit") << 90 << true;
        QTest::newRow("too long ago") << 91 << false;
        // A tick an hour in the future is not alive either.
        QTest::newRow("far ahead (clock set back)") << -3600 << false;
    }
    void engineAliveByItsLastTick() {
        QFETCH(int, tickAgeSeconds);
        QFETCH(bool, alive);
        const QDateTime now(QDate(2026, 12, 14), QTime(7, 30));
        HealthState state;
        // The age is turned into a tick time before now; -1 leaves engineTick unset.
        if (tickAgeSeconds != -1)
            state.engineTick = now.addSecs(-tickAgeSeconds);
        // The limit is given in milliseconds.
        QCOMPARE(state.engineAlive(now, 90 * 1000), alive);
    }

    void eachChangeIsToldOnceWithTheWholeState() {
        HealthBoard board;
        QSignalSpy changed(&board, &HealthBoard::changed);
        board.setPortOpen(true);
        board.setCircuit(CircuitAnswer::Answering);
        // A setter given the value the board already holds emits nothing.
        board.setCircuit(CircuitAnswer::Answering); // no change
        const QDateTime when(QDate(2026, 12, 14), QTime(12, 0));
        board.setLastLetter(QStringLiteral("a"), when);
        board.setLastLetter(QStringLiteral("a"), when); // no change
        board.setScheduleFileProblems({QStringLiteral("ALARM.DAT")});
        // Four real changes: port, circuit, last letter, file problems.
        QCOMPARE(changed.size(), 4);
        const auto last = changed.last().first().value<HealthState>();
        QCOMPARE(last, board.state());
        QVERIFY(last.portOpen);
        QCOMPARE(last.circuit, CircuitAnswer::Answering);
        QCOMPARE(last.lastLetters, QStringLiteral("a"));
        QCOMPARE(last.lastLetterTime, when);
        QCOMPARE(last.scheduleFileProblems, QStringList{QStringLiteral("ALARM.DAT")});
        // Each signal carries the state as it stood after its own change: the first, from
        // setPortOpen, still has the circuit Unknown.
        QCOMPARE(changed.first().first().value<HealthState>().circuit, CircuitAnswer::Unknown);
    }

    // The engine sets facts in its thread; the window hears them queued, in order.
    void changesFromAnotherThreadArriveInOrder() {
        HealthBoard board;
        QStringList heard;
        QObject receiver;
        // receiver lives in this thread while the setters run in the engine thread, so the
        // automatic connection queues each changed signal here.
        connect(&board, &HealthBoard::changed, &receiver,
                [&](const HealthState& state) { heard << state.nextBuzzer; });
        QStringList expected;
        for (int i = 0; i < 200; ++i)
            expected << QString::number(i);
        // 200 setter calls in a row from a separate thread, each with a distinct value.
        std::unique_ptr<QThread> engine(QThread::create([&] {
            for (const QString& text : expected)
                board.setNextBuzzer(text);
        }));
        engine->start();
        QVERIFY(engine->wait(10000));
        // QTRY_COMPARE runs the event loop while it waits, and that is what delivers the queued
        // signals.
        QTRY_COMPARE(heard.size(), expected.size());
        // Order is kept: every value arrives once, none merged or reordered.
        QCOMPARE(heard, expected);
        // The board's own state ends at the last value set.
        QCOMPARE(board.state().nextBuzzer, expected.last());
    }
};

QTEST_GUILESS_MAIN(TestHealthBoard)
#include "tst_health_board.moc"
