/*
 * Tests CircuitHeartbeat, which writes the status query "A" at a set interval in minutes and
 * tracks whether the circuit answers. Rig builds one on a qm::TestClock. Its writer records each
 * query with the clock's time, and spies catch notice and circuitChanged. Tests move the clock and
 * call check, then feed textWritten, replyArrived and replyTimedOut in the order the engine would.
 * They cover reading the setting, waiting for a quiet moment, telling the heartbeat's own reply
 * from others, outage notices, clock steps, the off setting, and the reply timer in the
 * heartbeat's own thread.
 */
#include "health/CircuitHeartbeat.h"

#include "common/Clock.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

// Every test time is counted from this 07:00 start. The writer stamps HH:mm:ss, so "07:10:00 A" is
// a query ten minutes in.
const QDateTime Start(QDate(2026, 12, 14), QTime(7, 0));

// A heartbeat on a test clock, every query it writes recorded with the clock's time.
struct Rig {
    // When writes is false, the writer returns notWritten and records nothing, which stands for a
    // lost serial device. The lambda reads clock, writes and sent through this.
    explicit Rig(int minutes = 10)
        : heartbeat(
              minutes,
              [this](const QString& text) {
                  if (!writes)
                      return qm::WriteOutcome::notWritten(QStringLiteral("serial device lost"));
                  sent << clock.now().toString(QStringLiteral("HH:mm:ss ")) + text;
                  return qm::WriteOutcome::done();
              },
              nullptr, &clock) {}

    // The product is taken in qint64, because seconds * 1000 in int would overflow past about 2.1
    // million seconds.
    void advance(int seconds) { clock.advanceMs(qint64(seconds) * 1000); }
    // With the defaults a tick is a quiet check: no item is due and no relay sequence is running.
    void tick(bool itemDueNearby = false, bool relaySequenceRunning = false) {
        heartbeat.check(itemDueNearby, relaySequenceRunning);
    }
    // The clock moved to `minutes` after the start, the heartbeat asked there.
    void tickAt(int minutes, int seconds = 0) {
        // Sets an absolute time rather than advancing, so tickAt(10) always means 07:10:00.
        clock.setNow(Start.addSecs(minutes * 60 + seconds));
        tick();
    }

    // Declared before heartbeat because members are built in declaration order and heartbeat
    // receives &clock and a writer that uses writes and sent.
    qm::TestClock clock{Start};
    bool writes = true;
    QStringList sent;
    CircuitHeartbeat heartbeat;
    // The spies come after heartbeat because they need its address.
    QSignalSpy notices{&heartbeat, &CircuitHeartbeat::notice};
    QSignalSpy changes{&heartbeat, &CircuitHeartbeat::circuitChanged};

    // Each spy entry is the signal's argument list. Its first element is the single argument,
    // converted back from QVariant.
    HealthNotice notice(int i) const { return notices.at(i).first().value<HealthNotice>(); }
    CircuitAnswer change(int i) const { return changes.at(i).first().value<CircuitAnswer>(); }
};

} // namespace

class TestCircuitHeartbeat : public QObject {
    Q_OBJECT
private slots:
    // Only plain digits from 0 to 1440 are accepted, with blanks around them allowed. A sign, a
    // unit, a fraction, a word, an overflowing number or empty text gives no value.
    void settingReadsWholeMinutes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes"); // -1: not a setting
        QTest::newRow("default") << "10" << 10;
        QTest::newRow("off") << "0" << 0;
        QTest::newRow("blanks around") << " 5 " << 5;
        QTest::newRow("a day") << "1440" << 1440;
        QTest::newRow("over a day") << "1441" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("plus sign") << "+5" << -1;
        QTest::newRow("unit") << "5m" << -1;
        QTest::newRow("fraction") << "2.5" << -1;
        QTest::newRow("word") << "ten" << -1;
        QTest::newRow("huge") << "99999999999" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void settingReadsWholeMinutes() {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        const auto parsed = CircuitHeartbeat::parseMinutes(text);
        // value_or(-1) turns "no value" into -1, so one int column covers both outcomes.
        QCOMPARE(parsed.value_or(-1), minutes);
    }

    // Unset or empty keeps the default of 10 without complaint. An unreadable or out-of-range
    // value also keeps 10 but must log the exact warning.
    void settingFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("value"); // null: unset
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("complaint");
        QTest::newRow("unset") << QByteArray() << 10 << false;
        QTest::newRow("empty") << QByteArray("") << 10 << false;
        QTest::newRow("off") << QByteArray("0") << 0 << false;
        QTest::newRow("three") << QByteArray("3") << 3 << false;
        QTest::newRow("bad") << QByteArray("ten") << 10 << true;
        QTest::newRow("too long") << QByteArray("2000") << 10 << true;
    }
    void settingFromTheEnvironment() {
        QFETCH(QByteArray, value);
        QFETCH(int, minutes);
        QFETCH(bool, complaint);
        if (value.isNull())
            qunsetenv("QUELLMARK_HEARTBEAT_MINUTES");
        else
            qputenv("QUELLMARK_HEARTBEAT_MINUTES", value);
        // ignoreMessage fails the test if that warning never comes. failOnWarning with a pattern
        // matching any text fails it on any warning at all.
        if (complaint)
            QTest::ignoreMessage(
                QtWarningMsg,
                qPrintable(QStringLiteral("QUELLMARK_HEARTBEAT_MINUTES=\"%1\" is not a number of "
                                          "minutes from 0 to 1440: the circuit is asked for its "
                                          "status every 10 minutes")
                               .arg(QString::fromLatin1(value))));
        else
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(CircuitHeartbeat::minutesFromEnvironment(), minutes);
        // Unset again so that later rows and tests see the default.
        qunsetenv("QUELLMARK_HEARTBEAT_MINUTES");
    }

    // The query due at 07:10:00 is held back by an item due nearby, a running relay sequence, or a
    // letter written less than 5 s before. A held query goes at the next quiet tick, 07:10:01. A
    // letter written exactly 5 s before does not hold it.
    void queriesOnlyAtAQuietMoment_data() {
        QTest::addColumn<bool>("itemDueNearby");
        QTest::addColumn<bool>("relaySequence");
        QTest::addColumn<int>("textWrittenSecondsBefore"); // -1: none
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("quiet") << false << false << -1 << QStringList{"07:10:00 A"};
        QTest::newRow("an item due within a minute")
            << true << false << -1 << QStringList{"07:10:01 A"};
        QTest::newRow("a relay sequence running")
            << false << true << -1 << QStringList{"07:10:01 A"};
        QTest::newRow("a letter written 4 s before")
            << false << false << 4 << QStringList{"07:10:01 A"};
        QTest::newRow("a letter written 5 s before")
            << false << false << 5 << QStringList{"07:10:00 A"};
    }
    void queriesOnlyAtAQuietMoment() {
        QFETCH(bool, itemDueNearby);
        QFETCH(bool, relaySequence);
        QFETCH(int, textWrittenSecondsBefore);
        QFETCH(QStringList, sent);
        Rig rig;
        // The first query is due one interval, 600 s, after construction.
        QCOMPARE(rig.heartbeat.nextQueryDue(), Start.addSecs(600));
        rig.tickAt(9, 59);
        QVERIFY(rig.sent.isEmpty());
        if (textWrittenSecondsBefore >= 0) {
            rig.clock.setNow(Start.addSecs(600 - textWrittenSecondsBefore));
            // textWritten records text that something else wrote to the circuit, and its time
            // feeds the 5 s quiet rule.
            rig.heartbeat.textWritten(QStringLiteral("a"));
        }
        rig.clock.setNow(Start.addSecs(600));
        // The check at 07:10:00 runs under this row's conditions. The quiet tick at 07:10:01 sends
        // the query if this one was held.
        rig.tick(itemDueNearby, relaySequence);
        rig.advance(1);
        rig.tick();
        rig.advance(1);
        rig.tick(); // waiting for the reply: no second query
        QCOMPARE(rig.sent, sent);
        // After sending, the heartbeat waits for a reply and does not query again.
        QVERIFY(rig.heartbeat.awaitingReply());
    }

    // A minute either side of an item's time, also across midnight; texts that are
    // no time of day (an empty table's) are passed over.
    void itemDueNearbyWithinAMinuteEitherSide_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<bool>("nearby");
        QTest::newRow("a minute before") << QTime(11, 59) << QStringList{"12:00"} << true;
        // 11:58:59 is 61 s before 12:00, one second outside the window.
        QTest::newRow("61 s before") << QTime(11, 58, 59) << QStringList{"12:00"} << false;
        QTest::newRow("in its minute") << QTime(12, 0, 30) << QStringList{"12:00"} << true;
        QTest::newRow("a minute after") << QTime(12, 1) << QStringList{"12:00"} << true;
        QTest::newRow("61 s after") << QTime(12, 1, 1) << QStringList{"12:00"} << false;
        QTest::newRow("the second of two")
            << QTime(16, 29, 30) << QStringList{"12:00", "16:30"} << true;
        QTest::newRow("after midnight, seen before it")
            << QTime(23, 59, 30) << QStringList{"00:00"} << true;
        QTest::newRow("before midnight, seen after it")
            << QTime(0, 0) << QStringList{"23:59"} << true;
        // "", "--:--" and "12" are not HH:mm times and must not match 12:00.
        QTest::newRow("no time") << QTime(12, 0) << QStringList{"", "--:--", "12"} << false;
    }
    void itemDueNearbyWithinAMinuteEitherSide() {
        QFETCH(QTime, now);
        QFETCH(QStringList, times);
        QFETCH(bool, nearby);
        // itemDueNearby is static and takes the moment plus the item time texts. Start's date only
        // anchors the moment.
        QCOMPARE(CircuitHeartbeat::itemDueNearby(QDateTime(Start.date(), now), times), nearby);
    }

    // Only the reply to the heartbeat's own query, with nothing else written since
    // and no report awaited, is taken silently.
    void replyTakenSilentlyOnlyWhenItIsTheHeartbeats_data() {
        // In the between column, "" means nothing was written after the query and "none" means no
        // query was sent. "timeout" means the reply timer fired first, and any other text was
        // written in between. silent lists the expected replyArrived result for each successive
        // reply.
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("reportAwaited");
        QTest::addColumn<QList<bool>>("silent"); // per reply
        QTest::newRow("nothing between") << "" << false << QList<bool>{true};
        QTest::newRow("a due item's letter") << "a" << false << QList<bool>{false};
        QTest::newRow("the operator's status query") << "A" << false << QList<bool>{false};
        QTest::newRow("a firmware report awaited") << "" << true << QList<bool>{false};
        QTest::newRow("a second reply") << "" << false << QList<bool>{true, false};
        QTest::newRow("no query of the heartbeat") << "none" << false << QList<bool>{false};
        QTest::newRow("after the time-out, nothing between")
            << "timeout" << false << QList<bool>{true};
    }
    void replyTakenSilentlyOnlyWhenItIsTheHeartbeats() {
        QFETCH(QString, between);
        QFETCH(bool, reportAwaited);
        QFETCH(QList<bool>, silent);
        Rig rig;
        if (between != QLatin1String("none"))
            rig.tickAt(10);
        rig.advance(1);
        if (between == QLatin1String("timeout")) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("circuit not answering"));
            // The late reply after a timeout is still taken silently, since nothing else was
            // written.
            rig.heartbeat.replyTimedOut();
        } else if (between != QLatin1String("none") && !between.isEmpty()) {
            rig.heartbeat.textWritten(between);
        }
        rig.advance(1);
        // A second identical reply is not silent: one query allows one silent take.
        for (const bool expected : silent)
            QCOMPARE(rig.heartbeat.replyArrived(QStringLiteral("v03/10/05:OK"), reportAwaited),
                     expected);
        // In every row the reply ends the wait and marks the circuit answering, even when it was
        // not taken silently.
        QVERIFY(!rig.heartbeat.awaitingReply());
        QCOMPARE(rig.heartbeat.answer(), CircuitAnswer::Answering);
    }

    // The engine may report every write, the heartbeat's own among them, as it
    // happens: that one does not end the silent take.
    void ownQueryReportedAsWrittenStaysSilent() {
        qm::TestClock clock(Start);
        CircuitHeartbeat* self = nullptr;
        // The writer calls back into the heartbeat through self. self is filled in after
        // construction because the lambda exists before the object, and check only runs later.
        CircuitHeartbeat heartbeat(
            10,
            [&](const QString& text) {
                self->textWritten(text);
                return qm::WriteOutcome::done();
            },
            nullptr, &clock);
        self = &heartbeat;
        clock.advanceMs(600 * 1000);
        heartbeat.check(false, false);
        QVERIFY(heartbeat.awaitingReply());
        // The echo of the heartbeat's own query through textWritten must not count as other text
        // written.
        QVERIFY(heartbeat.replyArrived(QStringLiteral("v03/10/05:OK")));
    }

    void answeringCircuitIsToldOnceAndNoticesNothing() {
        Rig rig;
        rig.tickAt(10);
        // true: the reply was the heartbeat's own and was taken silently.
        QVERIFY(rig.heartbeat.replyArrived(QStringLiteral("v03/10/05:OK")));
        rig.tickAt(19, 59);
        QCOMPARE(rig.sent, QStringList{"07:10:00 A"});
        rig.tickAt(20);
        QVERIFY(rig.heartbeat.replyArrived(QStringLiteral("v03/10/05:OK")));
        QCOMPARE(rig.sent, (QStringList{"07:10:00 A", "07:20:00 A"}));
        // Only the first reply changes the state from unknown to Answering. A second Answering
        // reply emits nothing.
        QCOMPARE(rig.changes.size(), 1);
        QCOMPARE(rig.change(0), CircuitAnswer::Answering);
        QVERIFY(rig.notices.isEmpty());
    }

    // The interval counts from the circuit last heard, whoever asked.
    void operatorsExchangePutsTheNextQueryOff() {
        // The operator's query at 07:07 gets a reply while a report is awaited, so it is not
        // silent. It still restarts the interval, which puts the next query at 07:17 instead of
        // 07:10.
        Rig rig;
        rig.clock.setNow(Start.addSecs(7 * 60));
        rig.heartbeat.textWritten(QStringLiteral("A"));
        QVERIFY(!rig.heartbeat.replyArrived(QStringLiteral("v03/10/05:OK"), true));
        rig.tickAt(16, 59);
        QVERIFY(rig.sent.isEmpty());
        rig.tickAt(17);
        QCOMPARE(rig.sent, QStringList{"07:17:00 A"});
    }

    void notAnsweringIsToldOnceAskedEveryMinuteAndAnsweringAgain() {
        Rig rig;
        // The query goes at 07:10:00. Five seconds later replyTimedOut logs the warning, emits one
        // notice stamped 07:10:05 (Start + 605 s) and reports NotAnswering.
        rig.tickAt(10);
        rig.advance(5);
        QTest::ignoreMessage(QtWarningMsg,
                             "circuit not answering: no reply to the status query within 5 s; "
                             "asking again every minute - check its power, its cable and the "
                             "adaptor");
        rig.heartbeat.replyTimedOut();
        QCOMPARE(rig.heartbeat.answer(), CircuitAnswer::NotAnswering);
        QCOMPARE(rig.notices.size(), 1);
        QCOMPARE(rig.notice(0),
                 (HealthNotice{Start.addSecs(605),
                               QStringLiteral("CIRCUIT NOT ANSWERING"),
                               {},
                               QStringLiteral("heartbeat"),
                               QStringLiteral("not answering"),
                               QStringLiteral("no reply to the status query within 5 s")}));

        // While not answering, the query repeats a minute after the last one. 07:10:59 is too
        // early. At 07:11:00 an item is due, so the query goes at the quiet tick at 07:11:01.
        rig.tickAt(10, 59);
        rig.clock.setNow(Start.addSecs(11 * 60));
        rig.heartbeat.check(true, false); // an item due: the repeat waits
        QCOMPARE(rig.sent, QStringList{"07:10:00 A"});
        rig.tickAt(11, 1);
        // Further timeouts during the same outage add no notice.
        rig.heartbeat.replyTimedOut(); // still silent: nothing new to tell
        rig.tickAt(12, 1);
        rig.heartbeat.replyTimedOut();
        QCOMPARE(rig.sent, (QStringList{"07:10:00 A", "07:11:01 A", "07:12:01 A"}));
        QCOMPARE(rig.notices.size(), 1);

        // The reply at 07:12:03 ends the outage. The second notice carries that time and names the
        // unanswered query's time, 07:10:00, as the outage start.
        rig.advance(2);
        QVERIFY(rig.heartbeat.replyArrived(QStringLiteral("v03/10/05:OK")));
        QCOMPARE(rig.heartbeat.answer(), CircuitAnswer::Answering);
        QCOMPARE(rig.notices.size(), 2);
        QCOMPARE(rig.notice(1),
                 (HealthNotice{Start.addSecs(12 * 60 + 3),
                               QStringLiteral("CIRCUIT ANSWERING AGAIN"),
                               {},
                               QStringLiteral("heartbeat"),
                               QStringLiteral("answering"),
                               QStringLiteral("not answering since 2026-12-14 07:10:00")}));
        QCOMPARE(rig.changes.size(), 2);
        QCOMPARE(rig.change(0), CircuitAnswer::NotAnswering);
        QCOMPARE(rig.change(1), CircuitAnswer::Answering);

        // Back to the setting's pace.
        rig.tickAt(13, 3);
        rig.tickAt(22, 2);
        QCOMPARE(rig.sent.size(), 3);
        rig.tickAt(22, 3);
        QCOMPARE(rig.sent.last(), QStringLiteral("07:22:03 A"));
    }

    // The operator's HW Status after an outage is handled as ever (not silently),
    // and its reply ends the outage.
    void operatorsStatusRequestWhileNotAnswering() {
        // During an outage, the operator's query at 07:10:30 gets a reply while a report is
        // awaited. That reply is not silent but still ends the outage with the answering-again
        // notice.
        Rig rig;
        rig.tickAt(10);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("circuit not answering"));
        rig.heartbeat.replyTimedOut();
        rig.tickAt(10, 30);
        rig.heartbeat.textWritten(QStringLiteral("A"));
        rig.advance(1);
        QVERIFY(!rig.heartbeat.replyArrived(QStringLiteral("v03/10/05:OK"), true));
        QCOMPARE(rig.notices.size(), 2);
        QCOMPARE(rig.notice(1).display, QStringLiteral("CIRCUIT ANSWERING AGAIN"));
    }

    // An unwritten query starts no wait, so a later replyTimedOut tells nothing and the answer
    // stays Unknown. The next attempt comes a full interval later, at 07:20, not a minute later.
    void queryNotWrittenStartsNoTimeout() {
        Rig rig;
        rig.writes = false;
        rig.tickAt(10);
        QVERIFY(!rig.heartbeat.awaitingReply());
        rig.heartbeat.replyTimedOut();
        QVERIFY(rig.notices.isEmpty());
        QCOMPARE(rig.heartbeat.answer(), CircuitAnswer::Unknown);
        rig.writes = true;
        rig.tickAt(19, 59);
        QVERIFY(rig.sent.isEmpty());
        rig.tickAt(20);
        QCOMPARE(rig.sent, QStringList{"07:20:00 A"});
    }

    // After the check at 07:09, the clock goes back an hour to 06:00. The interval is then counted
    // from there: 06:09:59 sends nothing and 06:10:00 sends.
    void clockSetBackCountsTheIntervalAfresh() {
        Rig rig;
        rig.tickAt(9);
        rig.clock.setNow(Start.addSecs(-3600));
        rig.tick();
        rig.clock.setNow(Start.addSecs(-3600 + 599));
        rig.tick();
        QVERIFY(rig.sent.isEmpty());
        rig.clock.setNow(Start.addSecs(-3600 + 600));
        rig.tick();
        QCOMPARE(rig.sent, QStringList{"06:10:00 A"});
    }

    // An interval of 0 turns the heartbeat off. There is no due time, no query is written, no
    // reply is taken silently, and no signal is emitted.
    void offDoesNothing() {
        Rig rig(0);
        QVERIFY(!rig.heartbeat.enabled());
        QVERIFY(!rig.heartbeat.nextQueryDue().isValid());
        rig.tickAt(24 * 60);
        rig.heartbeat.textWritten(QStringLiteral("A"));
        QVERIFY(!rig.heartbeat.replyArrived(QStringLiteral("v03/10/05:OK")));
        rig.heartbeat.replyTimedOut();
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.notices.isEmpty());
        QVERIFY(rig.changes.isEmpty());
        QCOMPARE(rig.heartbeat.answer(), CircuitAnswer::Unknown);
    }

    // In the engine's thread the heartbeat's own timer tells a missing reply.
    void replyTimeoutRunsInTheHeartbeatsThread() {
        qm::TestClock clock(Start);
        QThread engine;
        QMutex mutex;
        QList<QThread*> senders;
        // The one-minute interval plus the 60 s advance makes the first check query at once. The
        // writer records which thread it runs in, under the mutex, because that thread is not the
        // test's.
        auto* heartbeat = new CircuitHeartbeat(
            1,
            [&](const QString&) {
                QMutexLocker lock(&mutex);
                senders << QThread::currentThread();
                return qm::WriteOutcome::done();
            },
            nullptr, &clock);
        clock.advanceMs(60 * 1000);
        heartbeat->moveToThread(&engine);
        // deleteLater on finished deletes the heartbeat in its own thread once the loop stops.
        connect(&engine, &QThread::finished, heartbeat, &QObject::deleteLater);
        QObject window;
        QList<HealthNotice> notices;
        // window gives the lambda a context in the test thread, so each notice is queued there.
        connect(heartbeat, &CircuitHeartbeat::notice, &window,
                [&](const HealthNotice& notice) { notices << notice; });
        engine.start();
        // Stops the thread if a QTRY fails and returns early. It is dismissed after success so
        // that the explicit wait's result can be checked.
        auto stopEngine = qScopeGuard([&] {
            engine.quit();
            engine.wait();
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("circuit not answering"));
        // With heartbeat as context, invokeMethod queues check to run in the engine thread.
        QMetaObject::invokeMethod(heartbeat, [heartbeat] { heartbeat->check(false, false); });
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, 20000);
        QCOMPARE(notices.first().display, QStringLiteral("CIRCUIT NOT ANSWERING"));
        stopEngine.dismiss();
        engine.quit();
        QVERIFY(engine.wait(5000));
        QMutexLocker lock(&mutex);
        // The query must have been written only from the engine thread.
        QCOMPARE(senders, QList<QThread*>{&engine});
    }
};

QTEST_GUILESS_MAIN(TestCircuitHeartbeat)
#include "tst_circuit_heartbeat.moc"
