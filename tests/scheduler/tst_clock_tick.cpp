/*
 * Drives the scheduler's tick through a SchedulerRig: each test sets a start on the test clock,
 * fills rows with putItem, activates the scheduler, then calls Timer1_Timer directly or through
 * tickUntil and checks the recorded sends, labels and counters. Every date is in December 2026,
 * where the 14th is a Monday. The tests pin down when an item fires (once in its minute, on its
 * ticked day), which letters each action turns into, the nine-second gap before aux letters, relay
 * timing, a missing port, failing writes, and the send coming before the bookkeeping.
 */
#include "SchedulerFixture.h"

#include "common/EventPump.h"

#include <QtTest>
#include <stdexcept>

// The clock tick: when items fall due, what they send, and what the labels show.
class TestClockTick : public QObject {
    Q_OBJECT
private slots:
    // The clock label updates without activate. 55,000,000 ms is 15:16:40, so 09:05:07 moves on to
    // 00:21:47 the next day.
    void showsTheClockEveryTick() {
        SchedulerRig rig(at(14, "09:05:07"));
        rig.scheduler.Timer1_Timer(); // the start-up tick, before any search
        QCOMPARE(rig.DClock, QStringLiteral("09:05:07"));
        QVERIFY(rig.sent.isEmpty());
        rig.clock.advanceMs(55'000'000); // past midnight
        rig.scheduler.Timer1_Timer();
        QCOMPARE(rig.DClock, QStringLiteral("00:21:47"));
    }

    // Starting at 11:59:50 with 800 ms steps, the first tick in 12:00 falls at 12:00:00.4 and
    // about 75 ticks fall inside that minute, yet only one send goes out. AID names row 2, the
    // 12:30 item still to come.
    void severalTicksInOneMinuteSendOnce() {
        SchedulerRig rig(at(14, "11:59:50"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.Grid, 2, "12:30", "5 SEC");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:01:00"));
        QCOMPARE(rig.sentAt(), QStringList{"12:00:00 a"});
        QCOMPARE(rig.AC, QStringLiteral("1"));
        QCOMPARE(rig.Display, QStringLiteral("COMMAND SENT"));
        QCOMPARE(rig.scheduler.LastAlarm(), QStringLiteral("12:00"));
        QCOMPARE(rig.scheduler.NextAlarm(), QStringLiteral("12:30"));
        QCOMPARE(rig.Alarm, QStringLiteral("12:30:00 5 SEC"));
        QCOMPARE(rig.AID, QStringLiteral("ALARM #02"));
    }

    // The first box, Monday's, is cleared, so the 07:30 row is passed: LastAlarm moves to it, but
    // nothing is counted or shown.
    void itemNotTickedForTodayIsPassedQuietly() {
        SchedulerRig rig(at(14, "07:29:00")); // a Monday
        putItem(*rig.Grid, 1, "07:30", "#####", "0111111");
        putItem(*rig.Grid, 2, "08:00", "##-##");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "07:31:00"));
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.AC.isEmpty());
        QVERIFY(rig.Display.isEmpty());
        QCOMPARE(rig.scheduler.CommandCount(), 0.0);
        QCOMPARE(rig.scheduler.LastAlarm(), QStringLiteral("07:30"));
        QCOMPARE(rig.Alarm, QStringLiteral("08:00:00 ##-##"));
    }

    // With a single row, the next and last item are the same 07:30 row, and two minutes of ticks
    // send it once.
    void singleItemIsSentOnceInItsMinute() {
        SchedulerRig rig(at(14, "07:29:00"));
        putItem(*rig.Grid, 1, "07:30", "#####");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "07:32:00"));
        QCOMPARE(rig.sentAt(), QStringList{"07:30:00 a"});
        QCOMPARE(rig.scheduler.NextAlarm(), QStringLiteral("07:30"));
        QCOMPARE(rig.scheduler.LastAlarm(), QStringLiteral("07:30"));
        QCOMPARE(rig.Alarm, QStringLiteral("07:30:00 #####"));
    }

    // The buzzer goes out at the first tick in 12:00. The aux letter follows nine seconds later on
    // the test clock, which the scheduler's wait moves on. "on" is shown and sent as upper case,
    // and AC counts both.
    void buzzerFirstThenAuxNineSecondsLater() {
        SchedulerRig rig(at(14, "11:59:59"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.AGrid, 1, "12:00", "on");
        putItem(*rig.AGrid, 2, "16:30", "off");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:01:00"));
        QCOMPARE(rig.sentAt(), (QStringList{"12:00:00 a", "12:00:09 B"}));
        QCOMPARE(rig.AC, QStringLiteral("2"));
        QCOMPARE(rig.scheduler.LastAux(), QStringLiteral("12:00"));
        QCOMPARE(rig.AlarmU, QStringLiteral("16:30:00 OFF"));
        QCOMPARE(rig.AIDU, QStringLiteral("ALARM #02"));
    }

    void weekdayBoxDecides_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("column");
        QTest::newRow("Monday") << 14 << 3;
        QTest::newRow("Thursday") << 17 << 6;
        QTest::newRow("Sunday") << 20 << 9;
    }
    void weekdayBoxDecides() {
        QFETCH(int, day);
        QFETCH(int, column);
        for (const bool ticked : {true, false}) {
            SchedulerRig rig(at(day, "06:59:55"));
            // Ticked gives only that day's box set, and unticked gives every box but that one.
            // Thursday, column 6, becomes index 3: "0001000" or "1110111".
            QString days = ticked ? "0000000" : "1111111";
            days[column - 3] = ticked ? u'1' : u'0';
            putItem(*rig.Grid, 1, "07:00", "#####", days);
            putItem(*rig.AGrid, 1, "07:00", "ON", days);
            rig.scheduler.activate();
            rig.tickUntil(at(day, "07:01:00"));
            QCOMPARE(rig.sentTexts(), ticked ? (QStringList{"a", "B"}) : QStringList());
        }
    }

    void auxWaitIntoTheNextDayTakesThatDaysBox() {
        // A first tick held up until late in 23:59 ends the nine-second wait on Monday.
        for (const bool mondayTicked : {false, true}) {
            // Advancing 65 s puts the first tick at 23:59:55 on Sunday. The nine-second wait ends
            // at 00:00:04 on Monday, so Monday's box decides: "1000000" sends, while the
            // Sunday-only "0000001" does not. LastAux reaches 23:59 either way.
            SchedulerRig rig(at(20, "23:58:50")); // a Sunday
            putItem(*rig.AGrid, 1, "23:59", "ON", mondayTicked ? "1000000" : "0000001");
            rig.scheduler.activate();
            rig.clock.advanceMs(65'000);
            rig.scheduler.Timer1_Timer();
            QCOMPARE(rig.sentTexts(), mondayTicked ? QStringList{"B"} : QStringList());
            QCOMPARE(rig.scheduler.LastAux(), QStringLiteral("23:59"));
        }
    }

    void buzzerLetters_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("3 SEC") << "3 SEC" << QStringList{"f"};
        QTest::newRow("15 SEC") << "15 SEC" << QStringList{"r"};
        QTest::newRow("#-#-#") << "#-#-#" << QStringList{"c"};
        QTest::newRow("##-##") << "##-##" << QStringList{"b"};
        QTest::newRow("typed text") << "zz" << QStringList{"zz"};
        QTest::newRow("empty") << "" << QStringList{};
        // A seconds count this large gives no letter, but the row is still counted, as the test
        // below checks.
        QTest::newRow("too many seconds") << "200 SEC" << QStringList{};
    }
    void buzzerLetters() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, sent);
        SchedulerRig rig(at(14, "12:29:58"));
        putItem(*rig.Grid, 1, "12:30", pattern);
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:31:00"));
        QCOMPARE(rig.sentTexts(), sent);
        // It applied on its day: counted and announced even when nothing went out.
        QCOMPARE(rig.AC, QStringLiteral("1"));
        QCOMPARE(rig.Display, QStringLiteral("COMMAND SENT"));
    }

    void auxLetters_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("sent");
        // Aux actions are upper-cased first: ON and C both give B, OFF and O both give C, other
        // text goes out upper-cased, and empty text sends nothing but is still counted.
        QTest::newRow("on typed in lower case") << "on" << QStringList{"B"};
        QTest::newRow("close") << "C" << QStringList{"B"};
        QTest::newRow("OFF") << "OFF" << QStringList{"C"};
        QTest::newRow("open") << "O" << QStringList{"C"};
        QTest::newRow("other text") << "xy" << QStringList{"XY"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void auxLetters() {
        QFETCH(QString, action);
        QFETCH(QStringList, sent);
        SchedulerRig rig(at(14, "16:29:58"));
        putItem(*rig.AGrid, 1, "16:30", action);
        rig.scheduler.activate();
        rig.tickUntil(at(14, "16:31:00"));
        QCOMPARE(rig.sentTexts(), sent);
        QCOMPARE(rig.AC, QStringLiteral("1"));
    }

    void relaySequencesKeepTheirRhythm_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("sent");
        // After the tick's start at 06:00:00.2: nine seconds, then the sequence.
        QTest::newRow("ALB") << "ALB"
                             << QStringList{"06:00:09.200 B", "06:00:11.200 C", "06:00:12.200 B",
                                            "06:00:14.200 C", "06:00:14.200 C", "06:00:16.200 C"};
        // ALA is B, then five seconds later C twice, then two seconds later a last C.
        QTest::newRow("ALA") << "ALA"
                             << QStringList{"06:00:09.200 B", "06:00:14.200 C", "06:00:14.200 C",
                                            "06:00:16.200 C"};
    }
    void relaySequencesKeepTheirRhythm() {
        QFETCH(QString, action);
        QFETCH(QStringList, sent);
        SchedulerRig rig(at(14, "05:59:59"));
        putItem(*rig.AGrid, 1, "06:00", action);
        rig.scheduler.activate();
        // One tick at 06:00:00.2 does the whole dispatch. The waits advance the test clock inside
        // that tick, so every send carries its own millisecond.
        rig.clock.advanceMs(1200);
        rig.scheduler.Timer1_Timer();
        QStringList got;
        for (const auto& s : rig.sent)
            got << s.when.toString(QStringLiteral("HH:mm:ss.zzz ")) + s.text;
        QCOMPARE(got, sent);
    }

    void withoutPortEverythingButSending() {
        // Port 0 makes hasPort false: nothing is written, but both rows are still counted and
        // announced, and only the nine-second aux wait is slept, not the relay gaps.
        SchedulerRig rig(at(14, "05:59:59"), /*port*/ 0);
        putItem(*rig.Grid, 1, "06:00", "#####");
        putItem(*rig.AGrid, 1, "06:00", "ALA");
        rig.scheduler.activate();
        rig.clock.advanceMs(1200);
        rig.scheduler.Timer1_Timer();
        QVERIFY(rig.sent.isEmpty());
        QCOMPARE(rig.AC, QStringLiteral("2"));
        QCOMPARE(rig.Display, QStringLiteral("COMMAND SENT"));
        QCOMPARE(rig.clock.totalSleptMs(), 9000); // the nine seconds, no relay waits
        QCOMPARE(rig.scheduler.LastAux(), QStringLiteral("06:00"));
    }

    void countShowsThousands() {
        SchedulerRig rig(at(14, "07:29:00"));
        putItem(*rig.Grid, 1, "07:30", "#####");
        rig.scheduler.activate();
        for (int day = 0; day < 1000; ++day) {
            // setNow jumps a day at a time, so each day's first tick sends and the second, 800 ms
            // later in the same minute, does not. The count label shows 1000 with a group
            // separator.
            rig.clock.setNow(at(14, "07:30:00").addDays(day));
            rig.scheduler.Timer1_Timer();
            rig.clock.advanceMs(800);
            rig.scheduler.Timer1_Timer(); // a second tick in the minute sends nothing
        }
        QCOMPARE(rig.sent.size(), 1000);
        QCOMPARE(rig.AC, QStringLiteral("1,000"));
    }

    void failedSendDoesNotStopTheSchedule() {
        SchedulerRig rig(at(14, "11:59:59"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.Grid, 2, "12:01", "##-##");
        int attempts = 0;
        // Every write throws. Both rows are still attempted, and LastAlarm moves on to the 12:01
        // row.
        rig.line.answer = [&](const QString&) -> qm::WriteOutcome {
            ++attempts;
            throw std::runtime_error("device gone");
        };
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:02:00"));
        QCOMPARE(attempts, 2);
        QCOMPARE(rig.scheduler.LastAlarm(), QStringLiteral("12:01"));
    }

    // The dispatch's log line says what became of its letters, from the writes' own
    // outcomes: the line loses letters now and then (a device pulled, a write refused).
    void dispatchLineReportsWhatTheWriteDid_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("writesAccepted"); // the writes that go through, then none
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("warning"); // a letter lost is a warning
        QTest::newRow("written") << 1 << "buzzer"
                                 << "#####" << 1 << false
                                 << R"(buzzer row 1 "#####": letters "a" sent)" << false;
        QTest::newRow("device lost") << 1 << "buzzer"
                                     << "#####" << 0 << false
                                     << R"(buzzer row 1 "#####": letters "a" not sent: )"
                                        "serial device lost"
                                     << true;
        QTest::newRow("write raised an error")
            << 1 << "aux"
            << "ON" << 0 << true << R"(aux row 1 "ON": letters "B" not sent: device gone)" << true;
        // ALA writes B, C, C and C one at a time. Two accepted writes let B and the first C
        // through, and the others report the lost device.
        QTest::newRow("relay sequence cut off")
            << 1 << "aux"
            << "ALA" << 2 << false
            << R"(aux row 1 "ALA": letters "BCCC" partly sent: "BC" sent, "CC" not sent: )"
               "serial device lost"
            << true;
        QTest::newRow("no port") << 0 << "buzzer"
                                 << "##-##" << 0 << false
                                 << R"(buzzer row 1 "##-##": letters "b" not sent, no port)"
                                 << false;
    }
    void dispatchLineReportsWhatTheWriteDid() {
        QFETCH(int, port);
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(int, writesAccepted);
        QFETCH(bool, throws);
        QFETCH(QString, line);
        QFETCH(bool, warning);
        // The test's check is the log itself: QTest fails when a message given to ignoreMessage
        // never arrives.
        SchedulerRig rig(at(14, "11:59:59"), qint16(port));
        putItem(table == "aux" ? *rig.AGrid : *rig.Grid, 1, "12:00", action);
        int writes = 0;
        rig.line.answer = [&](const QString&) {
            if (throws)
                throw std::runtime_error("device gone");
            return ++writes <= writesAccepted
                       ? qm::WriteOutcome::done()
                       : qm::WriteOutcome::notWritten(QStringLiteral("serial device lost"));
        };
        rig.scheduler.activate();
        if (throws)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: device gone"));
        // The pattern is anchored and starts with the dispatch minute, so it must match the whole
        // line. A lost letter logs at warning level; "written" and "no port" log at info.
        QTest::ignoreMessage(
            warning ? QtWarningMsg : QtInfoMsg,
            QRegularExpression("^2026-12-14 12:00 " + QRegularExpression::escape(line) + "$"));
        rig.tickUntil(at(14, "12:00:30"));
    }

    // The due buzzer letter is the first thing the minute does: the count, the
    // status and the next item's labels follow it.
    void buzzerLetterGoesOutBeforeTheBookkeeping() {
        SchedulerRig rig(at(14, "11:59:59"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.Grid, 2, "12:30", "5 SEC");
        putItem(*rig.AGrid, 1, "12:00", "on");
        rig.scheduler.activate();
        QStringList trace;
        rig.line.answer = [&trace](const QString& text) {
            trace.append("sent " + text);
            return qm::WriteOutcome::done();
        };
        // The trace hooks and the answer are set after activate, so only the labels from ticking
        // count, and the first entry must be the buzzer write.
        for (const auto signal : {&Scheduler::commandCountChanged, &Scheduler::statusTextChanged,
                                  &Scheduler::nextBuzzerChanged, &Scheduler::nextBuzzerRowChanged,
                                  &Scheduler::nextAuxChanged, &Scheduler::nextAuxRowChanged})
            QObject::connect(&rig.scheduler, signal, [&trace] { trace.append("label"); });
        rig.tickUntil(at(14, "12:00:01"));
        QVERIFY(!trace.isEmpty());
        QCOMPARE(trace.first(), QStringLiteral("sent a"));
    }

    void sendsOnlyTheCommandText() {
        SchedulerRig rig(at(14, "11:59:59"));
        // Lower-case "7 sec" still maps to its single letter, written as one text.
        putItem(*rig.Grid, 1, "12:00", "7 sec");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:00:30"));
        QCOMPARE(rig.sentTexts(), QStringList{"j"}); // one letter, no terminator
    }
};

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestClockTick)
#include "tst_clock_tick.moc"
