#include "HolidayRows.h"
#include "SchedulerFixture.h"
#include "schedule/HolidayCalendar.h"

#include <QtTest>

// The dispatch on plant holidays: an item of a silenced table is held back, not
// sent and not counted; the next working day it goes out as always.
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
};

QTEST_GUILESS_MAIN(TestHolidayHold)
#include "tst_holiday_hold.moc"
