#include "HolidayRows.h"
#include "SchedulerFixture.h"
#include "schedule/HolidayCalendar.h"

#include <QtTest>

// The dispatch on the plant calendar's days: on a holiday an item of a silenced
// table is held back, not sent and not counted; the next working day it goes out as
// always. On a day that runs as another weekday the items ticked for that weekday
// go out, and Display and the history say so.
class TestHolidayHold : public QObject {
    Q_OBJECT
private slots:
    void heldBackOnTheHolidaySentTheNextDay() {
        SchedulerRig rig(at(14, "07:29:00")); // Monday 2026-12-14
        const auto table = holidayTableOf({"2026-12-14,,0,1,1,Stocktaking"});
        rig.followHolidays(*table);
        putItem(*rig.Grid, 1, "07:30", "#####");
        putItem(*rig.AGrid, 1, "07:30", "ON");
        rig.scheduler.activate();
        QTest::ignoreMessage(QtInfoMsg, "2026-12-14 07:30 buzzer row 1 \"#####\": held back: "
                                        "holiday Stocktaking");
        QTest::ignoreMessage(QtInfoMsg, "2026-12-14 07:30 aux row 1 \"ON\": held back: "
                                        "holiday Stocktaking");
        rig.tickUntil(at(14, "07:31:00"));
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.AC.isEmpty()); // not counted
        QCOMPARE(rig.scheduler.CommandCount(), 0.0);
        QCOMPARE(rig.Display, QStringLiteral("HOLIDAY Stocktaking"));
        QCOMPARE(rig.Alarm, QStringLiteral("07:30:00 #####")); // moves on as always

        rig.tickUntil(at(15, "07:31:00"));
        QCOMPARE(rig.sentAt(), (QStringList{"07:30:00 a", "07:30:09 B"}));
        QCOMPARE(rig.AC, QStringLiteral("2"));
    }

    void eachRowSilencesOnlyItsTables_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("display");
        QTest::newRow("buzzer only")
            << "2026-12-14,,0,1,0,Quiet" << QStringList{"B"} << "COMMAND SENT";
        QTest::newRow("aux only") << "2026-12-14,,0,0,1,Relay service" << QStringList{"a"}
                                  << "HOLIDAY Relay service";
        QTest::newRow("neither") << "2026-12-14,,0,0,0,Note" << QStringList{"a", "B"}
                                 << "COMMAND SENT";
        QTest::newRow("TO before FROM")
            << "2026-12-14,2026-12-01,0,1,1,Typo" << QStringList{"a", "B"} << "COMMAND SENT";
        QTest::newRow("another day")
            << "2026-12-15,,0,1,1,Tomorrow" << QStringList{"a", "B"} << "COMMAND SENT";
    }
    void eachRowSilencesOnlyItsTables() {
        QFETCH(QString, row);
        QFETCH(QStringList, sent);
        QFETCH(QString, display);
        SchedulerRig rig(at(14, "07:29:00"));
        const auto table = holidayTableOf({row});
        rig.followHolidays(*table);
        putItem(*rig.Grid, 1, "07:30", "#####");
        putItem(*rig.AGrid, 1, "07:30", "ON");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "07:31:00"));
        QCOMPARE(rig.sentTexts(), sent);
        QCOMPARE(rig.Display, display);
    }

    void uncheckedDayIsNotAHoliday() {
        // The weekday box is asked first: an item that would not run today anyway is
        // passed quietly, without a holiday on the status line.
        SchedulerRig rig(at(14, "07:29:00"));
        const auto table = holidayTableOf({"2026-12-14,,0,1,1,Stocktaking"});
        rig.followHolidays(*table);
        putItem(*rig.Grid, 1, "07:30", "#####", "0111111");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "07:31:00"));
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.Display.isEmpty());
    }

    void auxWaitIntoTheNextDayTakesThatDaysHoliday() {
        // The nine-second wait of a first tick late in 23:59 ends on Monday: Monday's
        // box and Monday's holiday decide.
        for (const bool mondayHoliday : {false, true}) {
            SchedulerRig rig(at(20, "23:58:50")); // a Sunday
            const auto table = holidayTableOf(
                {mondayHoliday ? "2026-12-21,,0,0,1,Monday off" : "2026-12-20,,0,0,1,Sunday off"});
            rig.followHolidays(*table);
            putItem(*rig.AGrid, 1, "23:59", "ON");
            rig.scheduler.activate();
            rig.clock.advanceMs(65'000);
            rig.scheduler.Timer1_Timer();
            QCOMPARE(rig.sentTexts(), mondayHoliday ? QStringList() : QStringList{"B"});
        }
    }

    // Monday 2026-12-14 runs as Saturday: the Saturday items go out, the Monday item
    // does not; each line of the day carries the note; Tuesday is itself again.
    void runAsDaySendsThatWeekdaysItems() {
        SchedulerRig rig(at(14, "07:29:00"));
        const auto table = holidayTableOf({"2026-12-14,,0,1,1,Sat,Inventory"});
        rig.followHolidays(*table);
        putItem(*rig.Grid, 1, "07:30", "#####", "0000010");
        putItem(*rig.Grid, 2, "07:40", "##-##", "1000000");
        putItem(*rig.Grid, 3, "07:45", "#-#-#", "0100000");
        putItem(*rig.AGrid, 1, "07:50", "ON", "0000010");
        rig.scheduler.activate();
        QCOMPARE(rig.Display, QStringLiteral("RUNS AS SATURDAY: Inventory"));
        QCOMPARE(rig.Alarm, QStringLiteral("07:30:00")); // time and row only
        QCOMPARE(rig.AID, QStringLiteral("ALARM #01"));
        rig.tickUntil(at(14, "07:51:00"));
        QCOMPARE(rig.sentAt(), (QStringList{"07:30:00 a", "07:50:09 B"}));
        QCOMPARE(rig.Display, QStringLiteral("COMMAND SENT"));
        QCOMPARE(rig.lineTexts(),
                 (QStringList{"14 07:30:00 buzzer/1 sent: run as Sat: Inventory",
                              "14 07:40:00 buzzer/2 not ticked: run as Sat: Inventory",
                              "14 07:45:00 buzzer/3 not ticked: run as Sat: Inventory",
                              "14 07:50:09 aux/1 sent: run as Sat: Inventory"}));

        rig.lines.clear();
        rig.tickUntil(at(15, "07:51:00"));
        QCOMPARE(rig.sentAt(), (QStringList{"07:30:00 a", "07:50:09 B", "07:45:00 c"}));
        QCOMPARE(rig.lineTexts(),
                 (QStringList{"15 07:30:00 buzzer/1 not ticked", "15 07:40:00 buzzer/2 not ticked",
                              "15 07:45:00 buzzer/3 sent", "15 07:50:09 aux/1 not ticked"}));
    }

    // Display tells a day that runs as another weekday at the first activation and
    // when the day begins, once; a dispatch then shows COMMAND SENT as always.
    void runAsDayIsToldOnDisplay_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QDateTime>("activated");
        QTest::addColumn<QString>("afterActivation");
        QTest::addColumn<QString>("afterMidnight"); // Display after Monday 00:00:30
        const QDateTime sunday = at(13, "23:58:00");
        QTest::newRow("at the activation")
            << QStringList{"2026-12-13,,0,1,1,Mon,Sunday shift"} << sunday
            << "RUNS AS MONDAY: Sunday shift"
            << "RUNS AS MONDAY: Sunday shift"; // Monday is a plain day: nothing new
        QTest::newRow("when the day begins")
            << QStringList{"2026-12-14,,0,1,1,Sat,Inventory"} << sunday << ""
            << "RUNS AS SATURDAY: Inventory";
        QTest::newRow("a yearly row")
            << QStringList{"2020-12-14,,1,1,1,Thr,Founders"} << sunday << ""
            << "RUNS AS THURSDAY: Founders";
        QTest::newRow("one row for each table")
            << QStringList{"2026-12-14,,0,1,0,Sat,Inventory", "2026-12-14,,0,0,1,Sun,Relay test"}
            << sunday << ""
            << "RUNS AS SATURDAY: Inventory / RUNS AS SUNDAY: Relay test";
        QTest::newRow("a holiday is not told before its items")
            << QStringList{"2026-12-14,,0,1,1,Stocktaking"} << sunday << ""
            << "";
        QTest::newRow("a one-off holiday over a yearly run-as row")
            << QStringList{"2020-12-14,,1,1,1,Sat,Yearly", "2026-12-14,,0,1,1,Closed"} << sunday
            << ""
            << "";
    }
    void runAsDayIsToldOnDisplay() {
        QFETCH(QStringList, rows);
        QFETCH(QDateTime, activated);
        QFETCH(QString, afterActivation);
        QFETCH(QString, afterMidnight);
        SchedulerRig rig(activated);
        const auto table = holidayTableOf(rows);
        rig.followHolidays(*table);
        rig.scheduler.Timer1_Timer(); // the start-up tick comes before the first activation
        QVERIFY(rig.Display.isEmpty());
        rig.scheduler.activate();
        QCOMPARE(rig.Display, afterActivation);
        rig.Display.clear();
        rig.scheduler.activate(); // activated again the same day: nothing new
        QVERIFY(rig.Display.isEmpty());
        rig.Display = afterActivation;
        rig.tickUntil(at(14, "00:00:30"));
        QCOMPARE(rig.Display, afterMidnight);
    }

    // An aux item of Sunday 23:59 whose wait ends on Monday: Monday's RUN AS decides,
    // as Monday's box and holiday do.
    void auxWaitIntoTheNextDayTakesThatDaysRunAs_data() {
        QTest::addColumn<QString>("days"); // the item's boxes, Monday to Sunday
        QTest::addColumn<QString>("row");  // the calendar's one row
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("display");
        QTest::newRow("Monday runs as Sunday, a Sunday item")
            << "0000001"
            << "2026-12-14,,0,0,1,Sun,Moved" << QStringList{"B"}
            << "14 00:00:04 aux/1 sent: run as Sun: Moved"
            << "COMMAND SENT";
        QTest::newRow("Monday runs as Saturday, a Monday item")
            << "1000000"
            << "2026-12-14,,0,0,1,Sat,Inventory" << QStringList{}
            << "14 00:00:04 aux/1 not ticked: run as Sat: Inventory"
            << "RUNS AS SATURDAY: Inventory";
        QTest::newRow("Sunday runs as Monday, a Monday item: Monday is itself")
            << "1000000"
            << "2026-12-13,,0,0,1,Mon,Sunday shift" << QStringList{"B"} << "14 00:00:04 aux/1 sent"
            << "COMMAND SENT";
        QTest::newRow("Sunday runs as Monday, a Sunday-only item: Monday is itself")
            << "0000001"
            << "2026-12-13,,0,0,1,Mon,Sunday shift" << QStringList{}
            << "14 00:00:04 aux/1 not ticked"
            << "RUNS AS MONDAY: Sunday shift";
    }
    void auxWaitIntoTheNextDayTakesThatDaysRunAs() {
        QFETCH(QString, days);
        QFETCH(QString, row);
        QFETCH(QStringList, sent);
        QFETCH(QString, line);
        QFETCH(QString, display);
        SchedulerRig rig(at(13, "23:58:50")); // a Sunday
        const auto table = holidayTableOf({row});
        rig.followHolidays(*table);
        putItem(*rig.AGrid, 1, "23:59", "ON", days);
        rig.scheduler.activate();
        rig.clock.advanceMs(65'000); // the first tick of 23:59 comes at 23:59:55
        rig.scheduler.Timer1_Timer();
        QCOMPARE(rig.sentTexts(), sent);
        QCOMPARE(rig.lineTexts(), QStringList{line});
        QCOMPARE(rig.Display, display); // the new day is told before the item's letters
    }
};

QTEST_GUILESS_MAIN(TestHolidayHold)
#include "tst_holiday_hold.moc"
