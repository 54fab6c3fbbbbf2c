/*
 * Builds buzzer and aux schedule tables and a holiday calendar from compact strings, then runs
 * planWeek for the week holding Thursday 2026-12-17. It compares the marks, bars, shaded holidays,
 * run-as days and hour range in the result with expected lists. A Mark is day, minute, kind, row
 * and action, then optionally its place within that minute and a held-back flag. A Bar is day,
 * start minute, end minute and row, with day 0 being Monday. The days string ticks weekdays from
 * Monday, so "1000100" gives marks on days 0 and 4.
 */
#include "../scheduler/SchedulerFixture.h"
#include "HolidayRows.h"
#include "schedule/HolidayCalendar.h"
#include "week/WeekPlan.h"

#include <QtTest>

using Mark = WeekPlan::Mark;
using Bar = WeekPlan::Bar;
using Holiday = WeekPlan::Holiday;
using RunsAs = WeekPlan::RunsAs;
// addColumn and QFETCH need these list types registered as metatypes.
Q_DECLARE_METATYPE(QList<Mark>)
Q_DECLARE_METATYPE(QList<Bar>)
Q_DECLARE_METATYPE(QList<Holiday>)
Q_DECLARE_METATYPE(QList<RunsAs>)

namespace {
constexpr auto B = ScheduleKind::Buzzer;
constexpr auto X = ScheduleKind::Aux;
} // namespace

// The Week tab's picture as data: which marks, bars and shaded days a schedule and
// its holidays give for a week.
class TestWeekPlan : public QObject {
    Q_OBJECT
private slots:
    void weekOfSchedule_data() {
        // Items as "table,row,time,action,days"; holidays as in HOLIDAY.DAT.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QList<Mark>>("marks");
        QTest::addColumn<QList<Bar>>("bars");
        QTest::addColumn<QList<Holiday>>("shaded");
        // In these rows the expected range runs from one hour before the earliest item's hour to
        // two after the latest (07:30 and 12:00 give 6 to 14), and from 0 where a bar starts at
        // midnight or the schedule is empty.
        QTest::addColumn<int>("firstHour");
        QTest::addColumn<int>("lastHour");

        QTest::newRow("buzzer on its ticked days only")
            << QStringList{"B,1,07:30,#####,1000100", "B,2,12:00,5 sec,0000001"} << QStringList{}
            << QList<Mark>{{0, 450, B, 1, "#####"},
                           {4, 450, B, 1, "#####"},
                           {6, 720, B, 2, "5 sec"}}
            << QList<Bar>{} << QList<Holiday>{} << 6 << 14;
        // ON at 360 and OFF at 840 on Monday become one bar carrying the ON's row; ALA is no
        // switch and stays a mark.
        QTest::newRow("relay on to off, patterns as marks")
            << QStringList{"X,1,06:00,ON,1000000", "X,2,14:00,OFF,1000000", "X,3,10:00,ALA,0100000"}
            << QStringList{} << QList<Mark>{{1, 600, X, 3, "ALA"}} << QList<Bar>{{0, 360, 840, 1}}
            << QList<Holiday>{} << 5 << 16;
        // Sunday's 22:00 ON runs to 1440, and the same state opens Monday at minute 0 until the
        // 06:00 OFF; that Monday bar has row 0, not the ON's row.
        QTest::newRow("ON on Sunday carried to Monday")
            << QStringList{"X,1,06:00,OFF,1000000", "X,2,22:00,ON,0000001"} << QStringList{}
            << QList<Mark>{} << QList<Bar>{{0, 0, 360, 0}, {6, 1320, 1440, 2}} << QList<Holiday>{}
            << 0 << 24;
        // A Monday 20:00 ON and a Tuesday 04:00 OFF split at midnight into two bars, both with row
        // 1.
        QTest::newRow("ON carried through the night")
            << QStringList{"X,1,20:00,ON,1000000", "X,2,04:00,OFF,0100000"} << QStringList{}
            << QList<Mark>{} << QList<Bar>{{0, 1200, 1440, 1}, {1, 0, 240, 1}} << QList<Holiday>{}
            << 0 << 24;
        // As the results show, the fourth holiday field selects the buzzer and the fifth the aux.
        // Relay service thus stops Wednesday's relay bar, while the Weekend keeps Saturday's and
        // Sunday's buzzer marks, flagged as held back.
        QTest::newRow("holidays shaded per table; a held-back ON switches nothing")
            << QStringList{"B,1,07:30,#####,1111111", "X,1,08:00,ON,0010000",
                           "X,2,09:00,OFF,0010000"}
            << QStringList{"2026-12-16,,0,0,1,Relay service", "2026-12-19,2026-12-20,0,1,0,Weekend"}
            << QList<Mark>{{0, 450, B, 1, "#####"},         {1, 450, B, 1, "#####"},
                           {2, 450, B, 1, "#####"},         {3, 450, B, 1, "#####"},
                           {4, 450, B, 1, "#####"},         {5, 450, B, 1, "#####", 0, true},
                           {6, 450, B, 1, "#####", 0, true}}
            << QList<Bar>{}
            << QList<Holiday>{{2, X, "Relay service"}, {5, B, "Weekend"}, {6, B, "Weekend"}} << 6
            << 11;
        // All three rows tick Monday 06:00, so their marks take places 0, 1 and 2 in that minute;
        // on Saturday and on Sunday a single row sounds alone at place 0.
        QTest::newRow("same minute: the first ticked row sounds, the other gives way")
            << QStringList{"B,1,06:00,#####,1000010", "B,2,06:00,##-##,1000001",
                           "B,3,06:00,3 sec,1000000"}
            << QStringList{}
            << QList<Mark>{{0, 360, B, 1, "#####", 0},
                           {0, 360, B, 2, "##-##", 1},
                           {0, 360, B, 3, "3 sec", 2},
                           {5, 360, B, 1, "#####", 0},
                           {6, 360, B, 2, "##-##", 0}}
            << QList<Bar>{} << QList<Holiday>{} << 5 << 8;
        // The OFF in the ON's minute is ignored, so the bar runs from 360 to the 18:00 OFF at
        // 1080, and ALA is third in its minute.
        QTest::newRow("an OFF in the ON's minute switches nothing")
            << QStringList{"X,1,06:00,ON,1000000", "X,2,06:00,OFF,1000000", "X,3,06:00,ALA,1000000",
                           "X,4,18:00,OFF,1000000"}
            << QStringList{} << QList<Mark>{{0, 360, X, 3, "ALA", 2}}
            << QList<Bar>{{0, 360, 1080, 1}} << QList<Holiday>{} << 5 << 20;
        QTest::newRow("empty schedule: the whole day")
            << QStringList{} << QStringList{} << QList<Mark>{} << QList<Bar>{} << QList<Holiday>{}
            << 0 << 24;
    }
    void weekOfSchedule() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, holidays);
        QFETCH(QList<Mark>, marks);
        QFETCH(QList<Bar>, bars);
        QFETCH(QList<Holiday>, shaded);
        QFETCH(int, firstHour);
        QFETCH(int, lastHour);
        const auto buzzer = makeScheduleTable();
        const auto aux = makeScheduleTable();
        for (const QString& item : items) {
            const QStringList f = item.split(u',');
            // The item's fields go straight to putItem: table letter, row, time, action, then
            // days.
            putItem(f[0] == "B" ? *buzzer : *aux, f[1].toInt(), f[2], f[3], f[4]);
        }
        const auto holidayTable = holidayTableOf(holidays);
        // Any day of the week gives the same week: Thursday 2026-12-17.
        const WeekPlan plan = planWeek(QDate(2026, 12, 17), *buzzer, *aux, &holidayTable->table());
        QCOMPARE(plan.monday, QDate(2026, 12, 14));
        QCOMPARE(plan.marks, marks);
        QCOMPARE(plan.bars, bars);
        QCOMPARE(plan.holidays, shaded);
        QCOMPARE(plan.firstHour, firstHour);
        QCOMPARE(plan.lastHour, lastHour);
    }

    // A day that runs as another weekday draws the items ticked for that weekday,
    // in the lanes of the tables its calendar row is for.
    void runAsDayDrawsThatWeekdaysItems_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("calendar");
        QTest::addColumn<QList<Mark>>("marks");
        QTest::addColumn<QList<Bar>>("bars");
        QTest::addColumn<QList<RunsAs>>("runsAs");
        QTest::addColumn<QList<Holiday>>("shaded");

        // Monday's own buzzer item is row 2 at 12:00, and everything else is ticked for Saturday
        // only. A day running as Saturday therefore shows row 1 at 07:30 and a relay bar from 360
        // to 480.
        const QStringList saturdayAndMonday{"B,1,07:30,#####,0000010", "B,2,12:00,5 sec,1000000",
                                            "X,1,06:00,ON,0000010", "X,2,08:00,OFF,0000010"};
        // Both table flags are set, so Friday (day 4) takes Saturday's marks and bar in both
        // lanes, and each RunsAs records 6 for Saturday with the description.
        QTest::newRow("Friday runs as Saturday")
            << saturdayAndMonday << QStringList{"2026-12-18,,0,1,1,Sat,Inventory"}
            << QList<Mark>{{0, 720, B, 2, "5 sec"},
                           {4, 450, B, 1, "#####"},
                           {5, 450, B, 1, "#####"}}
            << QList<Bar>{{4, 360, 480, 1}, {5, 360, 480, 1}}
            << QList<RunsAs>{{4, B, 6, "Inventory"}, {4, X, 6, "Inventory"}} << QList<Holiday>{};
        // With the buzzer flag only, Monday's own 12:00 item gives way to Saturday's 07:30. The
        // aux lane keeps Monday's own items, of which there are none.
        QTest::newRow("Monday runs as Saturday for the buzzer only")
            << saturdayAndMonday << QStringList{"2026-12-14,,0,1,0,Sat,Inventory"}
            << QList<Mark>{{0, 450, B, 1, "#####"}, {5, 450, B, 1, "#####"}}
            << QList<Bar>{{5, 360, 480, 1}} << QList<RunsAs>{{0, B, 6, "Inventory"}}
            << QList<Holiday>{};
        // The row dated 2020 still applies in 2026, so its third field set to 1 repeats the date
        // yearly. The one-off aux holiday on that day then takes the aux lane, which leaves run-as
        // for the buzzer only and no Friday bar.
        QTest::newRow("a one-off holiday over a yearly run-as day")
            << saturdayAndMonday
            << QStringList{"2020-12-18,,1,1,1,Sat,Yearly", "2026-12-18,,0,0,1,Relay service"}
            << QList<Mark>{{0, 720, B, 2, "5 sec"},
                           {4, 450, B, 1, "#####"},
                           {5, 450, B, 1, "#####"}}
            << QList<Bar>{{5, 360, 480, 1}} << QList<RunsAs>{{4, B, 6, "Yearly"}}
            << QList<Holiday>{{4, X, "Relay service"}};
    }
    void runAsDayDrawsThatWeekdaysItems() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, calendar);
        QFETCH(QList<Mark>, marks);
        QFETCH(QList<Bar>, bars);
        QFETCH(QList<RunsAs>, runsAs);
        QFETCH(QList<Holiday>, shaded);
        const auto buzzer = makeScheduleTable();
        const auto aux = makeScheduleTable();
        for (const QString& item : items) {
            const QStringList f = item.split(u',');
            putItem(f[0] == "B" ? *buzzer : *aux, f[1].toInt(), f[2], f[3], f[4]);
        }
        const auto calendarTable = holidayTableOf(calendar);
        // The same Thursday as above, so days 0 to 6 are 14 to 20 December.
        const WeekPlan plan = planWeek(QDate(2026, 12, 17), *buzzer, *aux, &calendarTable->table());
        QCOMPARE(plan.marks, marks);
        QCOMPARE(plan.bars, bars);
        QCOMPARE(plan.runsAs, runsAs);
        QCOMPARE(plan.holidays, shaded);
    }
};

QTEST_GUILESS_MAIN(TestWeekPlan)
#include "tst_week_plan.moc"
