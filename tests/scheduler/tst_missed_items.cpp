/*
 * Each test builds a SchedulerRig at a fixed moment, fills the buzzer table (Grid) and the aux
 * table (AGrid) with putItem, and then moves the fake clock with setNow or advanceMs without
 * ticking in between, so a single Timer1_Timer call or accountDowntime call faces the whole gap.
 * The rig's history lines and sent letters are then compared with the expected lists. The restart
 * tests keep a DispatchLedger on a file in a temporary folder, in this order: setLedger, filling
 * the tables, accountDowntime, then activate. A second rig or ledger reads what the first one left
 * on that path.
 */
#include "HolidayRows.h"
#include "SchedulerFixture.h"
#include "scheduler/DispatchLedger.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Items whose minute passed unseen: the clock stepped forward, the computer slept,
// or the program was not running. Each such item gets exactly one history line,
// stamped with its due minute, with the outcome it would have had; nothing is sent
// for it. Across a restart the ledger file says where the account starts.
namespace {

// Monday 2026-12-14: buzzer 07:30, 07:45 (not ticked on Mondays), two rows at
// 08:00; aux 07:50 on, 08:10 off.
void fillMorning(SchedulerRig& rig) {
    putItem(*rig.Grid, 1, "07:30", "#####");
    // The day string "0111111" leaves Monday unticked, so on Monday 14 this row shows up as "not
    // ticked" rather than "missed".
    putItem(*rig.Grid, 2, "07:45", "##-##", "0111111");
    // Rows 3 and 4 share 08:00, so the expected lists show row 4 as "not sent: same minute as row
    // 3".
    putItem(*rig.Grid, 3, "08:00", "#-#-#");
    putItem(*rig.Grid, 4, "08:00", "3 SEC");
    // The aux rows switch ON at 07:50 and OFF at 08:10. After a jump past both, the expected
    // output is one "relay restored" send of the later state, letter C, stamped with the resume
    // time.
    putItem(*rig.AGrid, 1, "07:50", "ON");
    putItem(*rig.AGrid, 2, "08:10", "OFF");
}

// QVERIFY returns only from this helper when the open fails. The QFile closes as it goes out of
// scope, so the bytes are on disk before the caller opens a DispatchLedger on the path.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Expected history lines use the form "dd HH:mm:ss table/row outcome[: reason]", and expected
// sends use "HH:mm:ss letter", as returned by lineTexts and sentAt.
class TestMissedItems : public QObject {
    Q_OBJECT
private slots:
    // "resumed" is the day number and the time where the clock lands; an empty "holiday" means an
    // empty calendar.
    void eachItemOfASkippedSpanGetsItsLine_data() {
        QTest::addColumn<QString>("resumed");
        QTest::addColumn<QString>("holiday");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("clock stepped forward")
            << "14 08:30:20" << QString()
            << QStringList{"14 07:30:00 buzzer/1 missed: clock jumped",
                           "14 07:45:00 buzzer/2 not ticked",
                           "14 07:50:00 aux/1 missed: clock jumped",
                           "14 08:00:00 buzzer/3 missed: clock jumped",
                           "14 08:00:00 buzzer/4 not sent: same minute as row 3",
                           "14 08:10:00 aux/2 missed: clock jumped",
                           "14 08:30:20 aux/2 sent: relay restored"}
            << QStringList{"08:30:20 C"};
        // With the buzzer table silenced, its items are listed as holiday lines, row 4 included,
        // instead of missed. The aux table is not silenced and reads as in the first row.
        QTest::newRow("over a buzzer holiday")
            << "14 08:30:20"
            << "2026-12-14,,0,1,0,Stocktaking"
            << QStringList{"14 07:30:00 buzzer/1 holiday: Stocktaking",
                           "14 07:45:00 buzzer/2 not ticked",
                           "14 07:50:00 aux/1 missed: clock jumped",
                           "14 08:00:00 buzzer/3 holiday: Stocktaking",
                           "14 08:00:00 buzzer/4 holiday: Stocktaking",
                           "14 08:10:00 aux/2 missed: clock jumped",
                           "14 08:30:20 aux/2 sent: relay restored"}
            << QStringList{"08:30:20 C"};
        // Landing at 08:00:40 is still within row 3's minute, so row 3 is sent rather than missed.
        // The 08:10 OFF has not come due yet, so the restored relay state is row 1's ON, letter B.
        QTest::newRow("woken inside an item's minute: that item goes out")
            << "14 08:00:40" << QString()
            << QStringList{"14 07:30:00 buzzer/1 missed: clock jumped",
                           "14 07:45:00 buzzer/2 not ticked",
                           "14 07:50:00 aux/1 missed: clock jumped",
                           "14 08:00:40 buzzer/3 sent",
                           "14 08:00:40 buzzer/4 not sent: same minute as row 3",
                           "14 08:00:40 aux/1 sent: relay restored"}
            << QStringList{"08:00:40 c", "08:00:40 B"}; // the buzzer's letter first
        // Landing on day 15 at 07:35:20 lists all of day 14 plus day 15's 07:30 item. Day 15's
        // 07:45 item is not listed, because it is not yet due.
        QTest::newRow("suspended over a night")
            << "15 07:35:20" << QString()
            << QStringList{"14 07:30:00 buzzer/1 missed: clock jumped",
                           "14 07:45:00 buzzer/2 not ticked",
                           "14 07:50:00 aux/1 missed: clock jumped",
                           "14 08:00:00 buzzer/3 missed: clock jumped",
                           "14 08:00:00 buzzer/4 not sent: same minute as row 3",
                           "14 08:10:00 aux/2 missed: clock jumped",
                           "15 07:30:00 buzzer/1 missed: clock jumped",
                           "15 07:35:20 aux/2 sent: relay restored"}
            << QStringList{"07:35:20 C"};
    }
    void eachItemOfASkippedSpanGetsItsLine() {
        QFETCH(QString, resumed);
        QFETCH(QString, holiday);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, sent);
        // The rig ticks only to 07:29:30, so nothing is due before the jump and every line below
        // comes from the single tick after setNow.
        SchedulerRig rig(at(14, "07:29:00"));
        fillMorning(rig);
        const auto holidays =
            holidayTableOf(holiday.isEmpty() ? QStringList() : QStringList{holiday});
        rig.followHolidays(*holidays);
        rig.scheduler.activate();
        rig.tickUntil(at(14, "07:29:30"));
        // For example, "14 08:30:20" becomes day 14 and the time "08:30:20".
        const QStringList moment = resumed.split(u' ');
        rig.clock.setNow(at(moment[0].toInt(), moment[1]));
        // The journal keeps its form for each item that would have gone out.
        QTest::ignoreMessage(QtWarningMsg,
                             "aux item of row 1 due 2026-12-14 07:50 missed at " +
                                 rig.clock.now().toString("yyyy-MM-dd HH:mm").toUtf8() +
                                 "; moving on");
        // Every data row skips the 07:50 aux item, so each expects this warning, stamped with the
        // landing minute.
        rig.scheduler.Timer1_Timer();
        QCOMPARE(rig.lineTexts(), lines);
        QCOMPARE(rig.sentAt(), sent);
        // Nothing more until the next item, which goes out as always.
        rig.tickUntil(rig.clock.now().addSecs(60));
        // A further minute of ticks adds no lines, so skipped items are listed once and not again.
        QCOMPARE(rig.lines.size(), lines.size());
    }

    // The history holds the action as the table holds it.
    void missedLineKeepsTheActionAsTyped() {
        SchedulerRig rig(at(14, "07:29:00"));
        putItem(*rig.Grid, 1, "07:30", "5 SEC");
        putItem(*rig.AGrid, 1, "07:30", "on");
        rig.scheduler.activate();
        rig.clock.setNow(at(14, "07:40:00"));
        rig.scheduler.Timer1_Timer();
        // There are three lines: the buzzer item missed, the aux item missed, and the aux state
        // restored. The lowercase "on" from the table is kept in both aux lines.
        QCOMPARE(rig.lines.size(), 3);
        QCOMPARE(rig.lines[0].action, QStringLiteral("5 SEC"));
        QCOMPARE(rig.lines[1].action, QStringLiteral("on"));
        QCOMPARE(rig.lines[2].action, QStringLiteral("on")); // the relay restored
        QCOMPARE(rig.lines[2].letters, QStringLiteral("B"));
    }

    // The clock jumps from Dec 1 11:59 to Dec 11 12:30. The warning puts the cut at Dec 4 12:30,
    // seven days before landing, so the Dec 4 12:00 item falls outside it and seven days remain,
    // Dec 5 to Dec 11.
    void aSpanOfWeeksListsTheLastSevenDays() {
        SchedulerRig rig(at(1, "11:59:00"));
        putItem(*rig.Grid, 1, "12:00", "#####");
        rig.scheduler.activate();
        rig.clock.setNow(at(11, "12:30:00"));
        QTest::ignoreMessage(QtWarningMsg,
                             "buzzer items due from 2026-12-01 12:00 passed unseen; only those "
                             "from 2026-12-04 12:30 on are listed");
        rig.scheduler.Timer1_Timer();
        QStringList days;
        // Only the bare outcome is compared here, not the reason after it.
        for (const auto& line : rig.lines)
            days << line.when.toString("dd HH:mm ") + line.outcome;
        QCOMPARE(days, (QStringList{"05 12:00 missed", "06 12:00 missed", "07 12:00 missed",
                                    "08 12:00 missed", "09 12:00 missed", "10 12:00 missed",
                                    "11 12:00 missed"}));
    }

    // The program runs from 07:29:50 to 07:31 on Monday, then ends (a crash: the
    // process is killed; or the quit code), and starts again later the same morning.
    void restartAccountsTheDowntime_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("restart");
        QTest::addColumn<QStringList>("lines");
        // The 07:30 items were sent before the end, so the gap starts with buzzer/2 at 07:35.
        // Buzzer/3 is unticked on Mondays.
        const QStringList downtime{"14 07:35:00 buzzer/2 missed: program not running",
                                   "14 07:40:00 buzzer/3 not ticked",
                                   "14 07:40:00 aux/2 missed: program not running"};
        // The items sent just before the end are not called missed.
        QTest::newRow("killed") << "kill"
                                << "07:45:30" << downtime;
        QTest::newRow("quit") << "quit"
                              << "07:45:30" << downtime;
        // A row added at 07:32 for 07:31 never fell due; it is not called missed.
        QTest::newRow("a row added behind the clock, then killed") << "add row, kill"
                                                                   << "07:45:30" << downtime;
        // An item in the minute of the start is passed over by the first search.
        QTest::newRow("started in an item's minute") << "kill"
                                                     << "07:40:20" << downtime;
        // Nothing falls due between 07:31 and 07:31:40, so nothing is listed.
        QTest::newRow("started again at once") << "kill"
                                               << "07:31:40" << QStringList{};
    }
    void restartAccountsTheDowntime() {
        QFETCH(QString, ending);
        QFETCH(QString, restart);
        QFETCH(QStringList, lines);
        // The folder and the ledger file in it are removed when the test returns.
        QTemporaryDir folder;
        const QString path = folder.filePath(DispatchLedger::fileName());
        const auto fill = [](SchedulerRig& rig) {
            putItem(*rig.Grid, 1, "07:30", "#####");
            putItem(*rig.Grid, 2, "07:35", "##-##");
            putItem(*rig.Grid, 3, "07:40", "#-#-#", "0111111");
            putItem(*rig.AGrid, 1, "07:30", "ON");
            putItem(*rig.AGrid, 2, "07:40", "OFF");
        };
        {
            // The first rig and its ledger live inside this block and are destroyed before the
            // second opens the same path. In the "kill" rows recordEnd is never called, which
            // mimics a killed process.
            SchedulerRig first(at(14, "07:29:50"));
            DispatchLedger ledger(path);
            first.scheduler.setLedger(&ledger);
            fill(first);
            // The first run has no file yet, so this call lists nothing and the sends below are
            // ordinary.
            first.scheduler.accountDowntime(); // the first run: nothing to account
            first.scheduler.activate();
            first.tickUntil(at(14, "07:31:00"));
            QCOMPARE(first.sentTexts(), (QStringList{"a", "B"}));
            // Row 4 is inserted at 07:32 with a time already behind the clock, and tableResorted
            // makes the scheduler pick it up before ticking on.
            if (ending.startsWith("add row")) {
                first.tickUntil(at(14, "07:32:00"));
                putItem(*first.Grid, 4, "07:31", "15 SEC");
                first.scheduler.tableResorted(ScheduleKind::Buzzer);
                first.tickUntil(at(14, "07:33:00"));
            }
            if (ending == "quit")
                first.scheduler.recordEnd();
        }
        // The tables are filled again because the rig does not load them from the ledger file.
        SchedulerRig second(at(14, restart));
        DispatchLedger ledger(path);
        second.scheduler.setLedger(&ledger);
        fill(second);
        if (ending.startsWith("add row")) // saved with the others
            putItem(*second.Grid, 4, "07:31", "15 SEC");
        second.scheduler.accountDowntime();
        QCOMPARE(second.lineTexts(), lines);
        QVERIFY(second.sent.isEmpty());
        // The account reaches this minute: the next start lists nothing again.
        second.scheduler.activate();
        second.lines.clear();
        DispatchLedger again(path);
        second.scheduler.setLedger(&again);
        second.scheduler.accountDowntime();
        QCOMPARE(second.lineTexts(), QStringList());
    }

    // The ledger file as a crash or a mishap may leave it.
    void ledgerDecidesWhereTheAccountStarts_data() {
        // An empty value means writeFile is skipped and no file exists.
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("first run: no file") << QByteArray() << QStringList{};
        // The buzzer record already covers 07:30, but the aux record stops at the day before, so
        // aux/1 at 07:30 is listed and buzzer/1 is not.
        QTest::newRow("killed in the aux item's wait")
            << QByteArray(R"({"buzzer":"2026-12-14 07:30","aux":"2026-12-13 07:40",)"
                          R"("accountedBefore":"2026-12-14 07:30"})")
            << QStringList{"14 07:30:00 aux/1 missed: program not running",
                           "14 07:35:00 buzzer/2 missed: program not running",
                           "14 07:40:00 buzzer/3 not ticked",
                           "14 07:40:00 aux/2 missed: program not running"};
        // Malformed JSON is treated like no file: nothing is listed.
        QTest::newRow("unreadable file: taken as the first run")
            << QByteArray("{\"buzzer\": 2026-") << QStringList{};
        // Empty per-table records with accountedBefore on the previous evening list every item of
        // this morning up to 07:45:30.
        QTest::newRow("stopped the evening before")
            << QByteArray(R"({"buzzer":"","aux":"","accountedBefore":"2026-12-13 20:00"})")
            << QStringList{"14 07:30:00 buzzer/1 missed: program not running",
                           "14 07:30:00 aux/1 missed: program not running",
                           "14 07:35:00 buzzer/2 missed: program not running",
                           "14 07:40:00 buzzer/3 not ticked",
                           "14 07:40:00 aux/2 missed: program not running"};
    }
    void ledgerDecidesWhereTheAccountStarts() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QTemporaryDir folder;
        const QString path = folder.filePath(DispatchLedger::fileName());
        if (!file.isEmpty())
            writeFile(path, file);
        SchedulerRig rig(at(14, "07:45:30"));
        putItem(*rig.Grid, 1, "07:30", "#####");
        putItem(*rig.Grid, 2, "07:35", "##-##");
        putItem(*rig.Grid, 3, "07:40", "#-#-#", "0111111");
        putItem(*rig.AGrid, 1, "07:30", "ON");
        putItem(*rig.AGrid, 2, "07:40", "OFF");
        DispatchLedger ledger(path);
        rig.scheduler.setLedger(&ledger);
        rig.scheduler.accountDowntime();
        QCOMPARE(rig.lineTexts(), lines);
        QVERIFY(rig.sent.isEmpty());
        // The file now says where the next start's account begins.
        QVERIFY(DispatchLedger(path).previousRun().has_value());
        QCOMPARE(DispatchLedger(path).previousRun()->accountedBefore,
                 QStringLiteral("2026-12-14 07:46"));
    }

    // A minute that begins between the start-up's account and the first activation
    // would be passed over by the activation's search: it is accounted there.
    void minuteBegunBeforeTheFirstActivation() {
        QTemporaryDir folder;
        const QString path = folder.filePath(DispatchLedger::fileName());
        writeFile(path, R"({"buzzer":"","aux":"","accountedBefore":"2026-12-14 07:00"})");
        // 100 ms before 07:30, so the start-up account does not yet include the 07:30 minute.
        SchedulerRig rig(QDateTime(QDate(2026, 12, 14), QTime(7, 29, 59, 900)));
        putItem(*rig.Grid, 1, "07:30", "#####");
        DispatchLedger ledger(path);
        rig.scheduler.setLedger(&ledger);
        rig.scheduler.accountDowntime();
        QVERIFY(rig.lines.isEmpty());
        // After 200 ms the clock reads 07:30:00.100. The 07:30 minute has begun, and activate
        // lists it as missed.
        rig.clock.advanceMs(200);
        rig.scheduler.activate();
        QCOMPARE(rig.lineTexts(), QStringList{"14 07:30:00 buzzer/1 missed: program not running"});
        // Ticking through the rest of the minute neither sends the item nor adds a second line for
        // it.
        rig.tickUntil(at(14, "07:31:00"));
        QVERIFY(rig.sent.isEmpty());
        QCOMPARE(rig.lines.size(), 1);
    }
};

// The test runs without a GUI application object. The moc include below is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestMissedItems)
#include "tst_missed_items.moc"
