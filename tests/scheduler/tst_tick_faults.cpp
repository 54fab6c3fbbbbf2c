#include "SchedulerFixture.h"

#include "common/EventPump.h"

#include <QtTest>
#include <functional>

// What the tick does when the world does not keep still: handlers running between
// its steps, times that recur after a wrap, minutes no tick saw, bad cells.
class TestTickFaults : public QObject {
    Q_OBJECT

private slots:
    void handlersBetweenTheStepsSendNothingTwice_data() {
        QTest::addColumn<QString>("inside");
        QTest::newRow("nested tick") << "tick";
        QTest::newRow("activation") << "activate";
        QTest::newRow("re-sort after an edit") << "resort";
        QTest::newRow("all of them") << "all";
    }
    void handlersBetweenTheStepsSendNothingTwice() {
        QFETCH(QString, inside);
        SchedulerRig rig(at(14, "11:59:59"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.Grid, 2, "12:05", "##-##");
        putItem(*rig.AGrid, 1, "12:00", "ON");
        putItem(*rig.AGrid, 2, "12:05", "OFF");
        rig.scheduler.activate();
        rig.clock.advanceMs(1100);

        const auto run = [&] {
            if (inside == "tick" || inside == "all")
                rig.scheduler.Timer1_Timer();
            if (inside == "activate" || inside == "all")
                rig.scheduler.activate();
            if (inside == "resort" || inside == "all") {
                // The operator changed both 12:00 items and left the tables.
                putItem(*rig.Grid, 1, "12:00", "#-#-#");
                putItem(*rig.AGrid, 1, "12:00", "ALA");
                rig.scheduler.tableResorted(ScheduleKind::Buzzer);
                rig.scheduler.tableResorted(ScheduleKind::Aux);
            }
        };
        // The buzzer's letter goes out, and while the aux item waits its nine seconds
        // the event loop runs the handlers.
        rig.clock.holdSteps();
        rig.scheduler.Timer1_Timer();
        QCOMPARE(rig.sentTexts(), QStringList{"a"});
        run();
        rig.clock.advanceMs(9000);
        rig.clock.runDueSteps();
        QCOMPARE(rig.sentTexts(), (QStringList{"a", "B"})); // the items as they fell due
        QCOMPARE(rig.scheduler.CommandCount(), 2.0);
        QCOMPARE(rig.scheduler.NextAlarm(), QStringLiteral("12:05"));
        QCOMPARE(rig.scheduler.NextAux(), QStringLiteral("12:05"));

        rig.sent.clear();
        rig.tickUntil(at(14, "12:06:00"));
        QCOMPARE(rig.sentTexts(), (QStringList{"b", "C"}));
    }

    void dispatchLetsNoEventRunInside_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("letters");
        QTest::newRow("on") << "ON" << QStringList{"a", "B"};
        QTest::newRow("sequence") << "ALB" << QStringList{"a", "B", "C", "B", "C", "C", "C"};
    }
    void dispatchLetsNoEventRunInside() {
        // Nothing the operator or the circuit starts (a click on Save, a key code, a
        // reply) runs inside the dispatch: the aux item's wait and its sequence are
        // the clock's timer steps, and events run between them from the event loop.
        QFETCH(QString, action);
        QFETCH(QStringList, letters);
        SchedulerRig rig(at(14, "18:32:59"));
        putItem(*rig.Grid, 1, "18:33", "#####");
        putItem(*rig.AGrid, 1, "18:33", action);
        rig.scheduler.activate();
        rig.clock.advanceMs(1000);
        int eventsRun = 0;
        {
            qm::ScopedEventHook hook([&] { ++eventsRun; });
            fireMinuteTimer(rig.scheduler);
        }
        QCOMPARE(eventsRun, 0);
        QCOMPARE(rig.sentTexts(), letters); // the test clock runs the steps at once
    }

    void onlyTimeRecursEveryDay_data() {
        QTest::addColumn<QStringList>("times");
        QTest::newRow("one item") << QStringList{"07:30"};
        QTest::newRow("all items at one time") << QStringList{"07:30", "07:30"};
    }
    void onlyTimeRecursEveryDay() {
        QFETCH(QStringList, times);
        SchedulerRig rig(at(14, "07:00:00"));
        for (int r = 0; r < times.size(); ++r) {
            putItem(*rig.Grid, r + 1, times[r], "#####");
            putItem(*rig.AGrid, r + 1, times[r], "ON");
        }
        rig.scheduler.activate();
        QStringList expected;
        for (int day = 14; day <= 17; ++day) {
            rig.clock.setNow(at(day, "07:29:50"));
            rig.tickUntil(at(day, "07:30:40"));
            rig.scheduler.activate(); // an activation later in the minute changes nothing
            rig.tickUntil(at(day, "07:32:00"));
            expected << QStringLiteral("%1 a").arg(day) << QStringLiteral("%1 B").arg(day);
        }
        QStringList got;
        for (const auto& s : rig.sent)
            got << QStringLiteral("%1 %2").arg(s.when.date().day()).arg(s.text);
        QCOMPARE(got, expected);
    }

    void missedMinuteMovesOn_data() {
        QTest::addColumn<QString>("resumed");
        QTest::addColumn<QStringList>("sent");
        // Items 12:00 a, 13:00 b, 14:00 c; the computer sleeps from 11:59 on.
        QTest::newRow("woken between items") << "12:30:00" << QStringList{"13:00 b", "14:00 c"};
        QTest::newRow("woken inside the next item's minute")
            << "13:00:40" << QStringList{"13:00 b", "14:00 c"};
        QTest::newRow("woken after the last item") << "15:00:00" << QStringList{};
    }
    void missedMinuteMovesOn() {
        QFETCH(QString, resumed);
        QFETCH(QStringList, sent);
        SchedulerRig rig(at(14, "11:59:00"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.Grid, 2, "13:00", "##-##");
        putItem(*rig.Grid, 3, "14:00", "#-#-#");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "11:59:30"));
        rig.clock.setNow(at(14, resumed));
        rig.tickUntil(at(15, "12:00:30"));
        QStringList got;
        for (const auto& s : rig.sent)
            got << s.when.toString(QStringLiteral("HH:mm ")) + s.text;
        QCOMPARE(got, sent + QStringList{"12:00 a"}); // and the next day as usual
    }

    void clockSetBackRepeatsNothing() {
        SchedulerRig rig(at(14, "11:59:50"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.Grid, 2, "13:00", "##-##");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:10:00"));
        rig.clock.setNow(at(14, "11:50:00")); // an hour's correction, back
        rig.tickUntil(at(14, "13:00:30"));
        QCOMPARE(rig.sentAt(), (QStringList{"12:00:00 a", "13:00:00 b"}));
    }

    void clockSetBackHoursFollowsCron_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("label");
        // Items 06:00 a, 12:00 b, 16:00 c; the clock runs from 05:59:50 to `from`,
        // then is set to `to` and runs until 17:00.
        QTest::newRow("three hours back repeats nothing")
            << "15:00:00"
            << "12:00:00" << QStringList{"06:00:00 a", "12:00:00 b", "16:00:00 c"}
            << "16:00:00 #-#-#";
        QTest::newRow("a wrong clock corrected, eleven hours back")
            << "17:00:00"
            << "05:59:50" << QStringList{"06:00:00 a", "12:00:00 b", "16:00:00 c",
                                         "06:00:00 a", "12:00:00 b", "16:00:00 c"}
            << "06:00:00 #####";
        QTest::newRow("back into an item's minute")
            << "17:00:00"
            << "12:00:30"
            << QStringList{"06:00:00 a", "12:00:00 b", "16:00:00 c", "12:00:30 b", "16:00:00 c"}
            << "16:00:00 #-#-#";
    }
    void clockSetBackHoursFollowsCron() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, sent);
        QFETCH(QString, label);
        SchedulerRig rig(at(14, "05:59:50"));
        putItem(*rig.Grid, 1, "06:00", "#####");
        putItem(*rig.Grid, 2, "12:00", "##-##");
        putItem(*rig.Grid, 3, "16:00", "#-#-#");
        rig.scheduler.activate();
        rig.tickUntil(at(14, from));
        rig.clock.setNow(at(14, to));
        rig.scheduler.Timer1_Timer();
        // The label tells the item that is sent next.
        QCOMPARE(rig.Alarm, label);
        rig.tickUntil(at(14, "17:00:00"));
        QCOMPARE(rig.sentAt(), sent);
    }

    void clockSetBackDaysFindsItsItemsAgain() {
        SchedulerRig rig(at(20, "11:00:00"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        rig.scheduler.activate();             // due on the 20th
        rig.clock.setNow(at(14, "11:59:50")); // the date was wrong and is corrected
        rig.tickUntil(at(14, "12:00:30"));
        QCOMPARE(rig.sent.size(), 1);
        QCOMPARE(rig.sent.first().when.date(), QDate(2026, 12, 14));
    }

    void dayCellThatIsNoNumberCountsAsUnticked_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("sent");
        QTest::newRow("text") << "x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("two") << "2" << false;
        QTest::newRow("minus one") << "-1" << true;
        QTest::newRow("one with blanks") << " 1 " << true;
    }
    void dayCellThatIsNoNumberCountsAsUnticked() {
        QFETCH(QString, cell);
        QFETCH(bool, sent);
        SchedulerRig rig(at(14, "11:59:50")); // Monday: column 3
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.Grid, 2, "12:01", "##-##");
        rig.Grid->setCellText(1, 3, cell);
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:02:00"));
        QCOMPARE(rig.sentTexts(), sent ? (QStringList{"a", "b"}) : (QStringList{"b"}));
    }
};

QTEST_GUILESS_MAIN(TestTickFaults)
#include "tst_tick_faults.moc"
