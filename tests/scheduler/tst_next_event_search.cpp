/*
 * Tests how the next due item of a buzzer or aux table is found from the time text of its rows.
 * findNextEvent is run directly on tables built with makeScheduleTable and putItem, where rows
 * count from 1. The Scheduler inside a SchedulerRig is then checked for the time, action and row
 * it keeps, and for the label it writes to AID (buzzer) or AIDU (aux). The search takes the first
 * row in grid order whose time is later than now. When no row is later, it wraps to row 1.
 */
#include "SchedulerFixture.h"

#include "scheduler/NextEventSearch.h"
#include "scheduler/SchedulerTexts.h"

#include <QtTest>

// Finding each table's next item by its time text.
class TestNextEventSearch : public QObject {
    Q_OBJECT
private slots:
    // Each case fills rows 1, 2, … with the times in order, then expects a time and row. For
    // example, with 06:00, 12:00 and 18:00 at 12:00, noon is not later, so 18:00 at row 3 is
    // found.
    void choosesTheFirstLaterRow_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("row");
        const QStringList day{"06:00", "12:00", "18:00"};
        QTest::newRow("just before noon") << day << "11:59"
                                          << "12:00" << 2;
        QTest::newRow("at noon, noon passed over") << day << "12:00"
                                                   << "18:00" << 3;
        // Nothing is later than 18:00, so the search wraps to row 1 and finds 06:00.
        QTest::newRow("at the last item, wrap") << day << "18:00"
                                                << "06:00" << 1;
        QTest::newRow("before midnight, wrap") << day << "23:59"
                                               << "06:00" << 1;
        QTest::newRow("after midnight") << day << "00:00"
                                        << "06:00" << 1;
        QTest::newRow("early morning") << day << "05:59"
                                       << "06:00" << 1;
        // An empty table still gives row 1 as the wrap target, with an empty time.
        QTest::newRow("empty table") << QStringList{} << "12:00"
                                     << "" << 1;
        QTest::newRow("single item at its minute wraps to itself")
            << QStringList{"07:30"} << "07:30"
            << "07:30" << 1;
        // 08:00 is later and earlier than 12:00, yet row 1 wins because rows are taken in grid
        // order, not by time.
        QTest::newRow("out of order: first later row in grid order")
            << QStringList{"12:00", "08:00"} << "07:00"
            << "12:00" << 1;
        // Rows 2 and 3 hold no time, so the search goes on to 18:00 at row 4.
        QTest::newRow("empty rows between are passed over")
            << QStringList{"06:00", "", "", "18:00"} << "07:00"
            << "18:00" << 4;
        QTest::newRow("same time twice: the first")
            << QStringList{"06:00", "12:00", "12:00", "18:00"} << "11:59"
            << "12:00" << 2;
        QTest::newRow("same time twice: both passed at their minute")
            << QStringList{"06:00", "12:00", "12:00", "18:00"} << "12:00"
            << "18:00" << 4;
        // "7:30" lacks the two-digit hour of HH:mm, so the search skips it and takes 08:00 at row
        // 3.
        QTest::newRow("a malformed time is passed over")
            << QStringList{"06:00", "7:30", "08:00"} << "06:30"
            << "08:00" << 3;
        // At 07:00 no row is later, so the wrap lands on row 1. Its empty time is returned even
        // though row 2 holds 06:00.
        QTest::newRow("wrap takes row 1 whatever it holds") << QStringList{"", "06:00"} << "07:00"
                                                            << "" << 1;
    }
    void choosesTheFirstLaterRow() {
        QFETCH(QStringList, times);
        QFETCH(QString, now);
        QFETCH(QString, time);
        QFETCH(int, row);
        auto grid = makeScheduleTable();
        for (int r = 0; r < times.size(); ++r) {
            // The text cell format is given only to non-empty texts that isScheduleTime rejects,
            // so such texts reach the table exactly as typed.
            if (!times[r].isEmpty() && !isScheduleTime(times[r])) // as a foreign file may hold
                grid->setCellFormat(r + 1, 1, CellFormat::text());
            // Grid row r + 1 matches the 1-based rows expected. The action is the same for every
            // row because only the time is under test here.
            putItem(*grid, r + 1, times[r], QStringLiteral("#####"));
        }
        const NextEvent found = findNextEvent(*grid, ScheduleKind::Buzzer, now);
        QCOMPARE(found.time, time);
        QCOMPARE(found.row, row);
    }

    // At 12:00, AtOrAfter keeps row 2's own minute, while After passes it and wraps to row 1. The
    // three-argument calls above behave like After.
    void catchingUpMayTakeTheCurrentMinute() {
        auto grid = makeScheduleTable();
        putItem(*grid, 1, "06:00", "#####");
        putItem(*grid, 2, "12:00", "##-##");
        QCOMPARE(findNextEvent(*grid, ScheduleKind::Buzzer, "12:00", SearchFrom::AtOrAfter).row, 2);
        QCOMPARE(findNextEvent(*grid, ScheduleKind::Buzzer, "12:00", SearchFrom::After).row, 1);
    }

    // Buzzer actions are expected back in lower case ("5 SEC" becomes "5 sec") and aux actions in
    // upper case ("aLb" becomes "ALB").
    void actionCaseFollowsTheTable_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::newRow("buzzer seconds") << int(ScheduleKind::Buzzer) << "5 SEC"
                                        << "5 sec";
        QTest::newRow("buzzer pattern") << int(ScheduleKind::Buzzer) << "#-#-#"
                                        << "#-#-#";
        QTest::newRow("aux on") << int(ScheduleKind::Aux) << "on"
                                << "ON";
        QTest::newRow("aux mixed") << int(ScheduleKind::Aux) << "aLb"
                                   << "ALB";
    }
    void actionCaseFollowsTheTable() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, held);
        auto grid = makeScheduleTable();
        putItem(*grid, 1, "12:00", typed);
        QCOMPARE(findNextEvent(*grid, ScheduleKind(kind), "11:00").action, held);
        // At 13:00 the only row is past, so the wrapped result must carry the same case.
        QCOMPARE(findNextEvent(*grid, ScheduleKind(kind), "13:00").action, held); // wrap
    }

    // The time now carries seconds. The label pads rows below 10 to two digits ("#02"), while row
    // 100 keeps all three.
    void storesStateAndLabels_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("id");
        QTest::newRow("row 2") << "11:59:30"
                               << "12:00"
                               << "5 sec" << 2 << "ALARM #02";
        QTest::newRow("row 100") << "12:30:00"
                                 << "13:00"
                                 << "#####" << 100 << "ALARM #100";
        QTest::newRow("wrap") << "22:00:00"
                              << "06:00"
                              << "##-##" << 1 << "ALARM #01";
    }
    // Rows 3 to 99 of the buzzer table are empty. At 12:30:00, row 100's 13:00 is the first later
    // time. AIDU staying empty shows that the buzzer search leaves the aux label alone.
    void storesStateAndLabels() {
        QFETCH(QString, now);
        QFETCH(QString, next);
        QFETCH(QString, pattern);
        QFETCH(int, row);
        QFETCH(QString, id);
        SchedulerRig rig(at(14, now));
        putItem(*rig.Grid, 1, "06:00", "##-##");
        putItem(*rig.Grid, 2, "12:00", "5 SEC");
        putItem(*rig.Grid, 100, "13:00", "#####");
        putItem(*rig.AGrid, 3, "13:00", "off");
        QCOMPARE(rig.scheduler.GetNextAlarm(), next);
        QCOMPARE(rig.scheduler.NextAlarm(), next);
        QCOMPARE(rig.scheduler.AlarmPattern(), pattern);
        QCOMPARE(rig.scheduler.AlarmRow(), row);
        QCOMPARE(rig.AID, id);
        QVERIFY(rig.AIDU.isEmpty());
    }

    // At 20:00 both aux times are past, so the search wraps to row 1; "on" is held as "ON" and the
    // label goes to AIDU.
    void auxSearchWrapsAlike() {
        SchedulerRig rig(at(14, "20:00:00"));
        putItem(*rig.AGrid, 1, "07:00", "on");
        putItem(*rig.AGrid, 2, "16:30", "off");
        QCOMPARE(rig.scheduler.GetNextAux(), QStringLiteral("07:00"));
        QCOMPARE(rig.scheduler.AuxAction(), QStringLiteral("ON"));
        QCOMPARE(rig.scheduler.AuxRow(), 1);
        QCOMPARE(rig.AIDU, QStringLiteral("ALARM #01"));
    }

    // With no items, the search gives an empty time at row 1. A full day of ticks to midnight then
    // sends nothing and counts no command.
    void emptyTableNeverFallsDue() {
        SchedulerRig rig(at(14, "11:59:00"));
        QCOMPARE(rig.scheduler.GetNextAlarm(), QString());
        QCOMPARE(rig.scheduler.AlarmPattern(), QString());
        QCOMPARE(rig.scheduler.AlarmRow(), 1);
        QCOMPARE(rig.AID, QStringLiteral("ALARM #01"));
        rig.tickUntil(at(15, "00:00:00"));
        QVERIFY(rig.sent.isEmpty());
        QCOMPARE(rig.scheduler.CommandCount(), 0.0);
    }

    // activate writes both labels. The times get ":00" seconds appended, and the aux one is
    // followed by its upper-case action.
    void activationAndResortWriteTheirLabels() {
        SchedulerRig rig(at(14, "11:00:00"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        putItem(*rig.AGrid, 1, "16:30", "off");
        rig.scheduler.activate();
        QCOMPARE(rig.Alarm, QStringLiteral("12:00:00"));
        QCOMPARE(rig.AlarmU, QStringLiteral("16:30:00 OFF"));
        QCOMPARE(rig.AID, QStringLiteral("ALARM #01"));
        QCOMPARE(rig.AIDU, QStringLiteral("ALARM #01"));

        putItem(*rig.AGrid, 1, "11:30", "on");
        putItem(*rig.AGrid, 2, "16:30", "off");
        // After the aux rows change, tableResorted returns the new next aux time. The label is
        // expected as the time alone, without the action.
        QCOMPARE(rig.scheduler.tableResorted(ScheduleKind::Aux), QStringLiteral("11:30"));
        QCOMPARE(rig.AlarmU, QStringLiteral("11:30:00"));
        QCOMPARE(rig.Alarm, QStringLiteral("12:00:00")); // the other table is left alone
        QCOMPARE(rig.scheduler.NextAux(), QStringLiteral("11:30"));
    }

    // A Scheduler built on a RecordingLine with no table behaves as if its tables were empty:
    // activating and one tick leave an empty time and row 1.
    void noGridMeansAnEmptyTable() {
        qm::TestClock clock(at(14, "12:00:00"));
        qm::ScopedClock use(clock);
        RecordingLine line;
        Scheduler scheduler(line); // no table published yet
        scheduler.activate();
        scheduler.Timer1_Timer();
        QCOMPARE(scheduler.NextAlarm(), QString());
        QCOMPARE(scheduler.AuxRow(), 1);
    }
};

QTEST_GUILESS_MAIN(TestNextEventSearch)
#include "tst_next_event_search.moc"
