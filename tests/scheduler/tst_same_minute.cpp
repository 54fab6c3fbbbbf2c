/*
 * Tests rows of one table that fall due in the same minute. Each case starts a SchedulerRig ten
 * seconds before 06:00 on a day in December 2026. It fills the buzzer or aux table from
 * "time|action|days" strings and may add one holiday row. After activating and ticking past the
 * minute, it compares the letters sent, with their times, and the history lines. A further case
 * checks the journal warning for a row kept back, and that the table moves on past that minute.
 */
#include "HolidayRows.h"
#include "SchedulerFixture.h"

#include <QtTest>

// Rows of one table that fall due in the same minute: the circuit plays one pattern
// at a time, so the first row in row order that is ticked for the day (and not held
// back by a holiday) goes out; every other row gets its own history line.
class TestSameMinute : public QObject {
    Q_OBJECT
private slots:
    // The days field is seven boxes, Monday to Sunday. The line of the row that went out comes
    // first, then the other rows in row order.
    void firstTickedRowGoesOut_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("day"); // of December 2026: the 14th is a Monday
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("holiday");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("lines");
        // On Saturday the 19th, row 1's Saturday box is 0, so row 2 ("b") goes out. On Monday the
        // 14th it is the other way round.
        const QStringList weekAndSaturday{"06:00|#####|1111100", "06:00|##-##|0000010"};
        QTest::newRow("Mon-Fri and Sat rows, on a Saturday")
            << "buzzer" << 19 << weekAndSaturday << QString() << QStringList{"06:00:00 b"}
            << QStringList{"19 06:00:00 buzzer/2 sent", "19 06:00:00 buzzer/1 not ticked"};
        QTest::newRow("Mon-Fri and Sat rows, on a Monday")
            << "buzzer" << 14 << weekAndSaturday << QString() << QStringList{"06:00:00 a"}
            << QStringList{"14 06:00:00 buzzer/1 sent", "14 06:00:00 buzzer/2 not ticked"};
        QTest::newRow("two rows ticked the same day")
            << "buzzer" << 14 << QStringList{"06:00|#####|1111111", "06:00|##-##|1111111"}
            << QString() << QStringList{"06:00:00 a"}
            << QStringList{"14 06:00:00 buzzer/1 sent",
                           "14 06:00:00 buzzer/2 not sent: same minute as row 1"};
        // Row 1 is not ticked on Monday, so row 2 goes out even though it is not first. Row 3 is
        // then blocked by row 2.
        QTest::newRow("three rows, the first not ticked")
            << "buzzer" << 14
            << QStringList{"06:00|#####|0111111", "06:00|3 SEC|1111111", "06:00|#-#-#|1111111"}
            << QString() << QStringList{"06:00:00 f"}
            << QStringList{"14 06:00:00 buzzer/2 sent", "14 06:00:00 buzzer/1 not ticked",
                           "14 06:00:00 buzzer/3 not sent: same minute as row 2"};
        // Row 2's 07:00 between them does not separate the rows: row 3 is still blocked by row 1.
        QTest::newRow("rows apart, another time between")
            << "buzzer" << 14
            << QStringList{"06:00|#####|1111111", "07:00|##-##|1111111", "06:00|#-#-#|1111111"}
            << QString() << QStringList{"06:00:00 a"}
            << QStringList{"14 06:00:00 buzzer/1 sent",
                           "14 06:00:00 buzzer/3 not sent: same minute as row 1"};
        // Aux letters are expected 9 seconds into the minute, not at :00.
        QTest::newRow("aux, Mon-Fri on and Sat off, on a Saturday")
            << "aux" << 19 << QStringList{"06:00|ON|1111100", "06:00|OFF|0000010"} << QString()
            << QStringList{"06:00:09 C"}
            << QStringList{"19 06:00:09 aux/2 sent", "19 06:00:09 aux/1 not ticked"};
        // ALA sends four letters over several seconds, B at :09 then C at :14, :14 and :16. Both
        // history lines carry 06:00:16, the time of the last letter.
        QTest::newRow("aux, a sequence and a letter the same day")
            << "aux" << 14 << QStringList{"06:00|ALA|1111111", "06:00|ON|1111111"} << QString()
            << QStringList{"06:00:09 B", "06:00:14 C", "06:00:14 C", "06:00:16 C"}
            << QStringList{"14 06:00:16 aux/1 sent",
                           "14 06:00:16 aux/2 not sent: same minute as row 1"};
        // The holiday row covers the 14th for both tables, so nothing is sent. Each row gets a
        // holiday line with the description, and the command count stays 0.
        QTest::newRow("a holiday holds back both")
            << "buzzer" << 14 << QStringList{"06:00|#####|1111111", "06:00|##-##|1111111"}
            << "2026-12-14,,0,1,1,Stocktaking" << QStringList{}
            << QStringList{"14 06:00:00 buzzer/1 holiday: Stocktaking",
                           "14 06:00:00 buzzer/2 holiday: Stocktaking"};
    }
    void firstTickedRowGoesOut() {
        QFETCH(QString, table);
        QFETCH(int, day);
        QFETCH(QStringList, rows);
        QFETCH(QString, holiday);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, lines);
        // Starting at 05:59:50 lets the first search find 06:00 before its minute begins.
        SchedulerRig rig(at(day, "05:59:50"));
        SpreadModel& cells = table == "aux" ? *rig.AGrid : *rig.Grid;
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList f = rows[r].split(u'|');
            putItem(cells, r + 1, f[0], f[1], f[2]);
        }
        const auto holidays =
            holidayTableOf(holiday.isEmpty() ? QStringList() : QStringList{holiday});
        // An empty holiday string gives an empty holiday table, which is still followed.
        rig.followHolidays(*holidays);
        rig.scheduler.activate();
        rig.tickUntil(at(day, "06:01:00"));
        QCOMPARE(rig.sentAt(), sent);
        QCOMPARE(rig.lineTexts(), lines);
        // Only the row that went out counts.
        QCOMPARE(rig.scheduler.CommandCount(), sent.isEmpty() ? 0.0 : 1.0);
    }

    // Each row kept back is named in the journal as a warning, with the row that
    // went out; the table then moves on past the minute.
    void rowKeptBackIsWarnedAbout() {
        // Rows 1 and 2 share 07:05; row 3 at 08:00 shows whether the table gets past that minute.
        SchedulerRig rig(at(14, "06:59:50"));
        putItem(*rig.Grid, 1, "07:05", "#####");
        putItem(*rig.Grid, 2, "07:05", "##-##");
        putItem(*rig.Grid, 3, "08:00", "#-#-#");
        rig.scheduler.activate();
        // The expected warning is registered before the ticks that log it. QtTest fails the test
        // if this exact text is never emitted.
        QTest::ignoreMessage(QtWarningMsg,
                             "2026-12-14 07:05 buzzer row 2 \"##-##\": not sent: same minute as "
                             "row 1");
        rig.tickUntil(at(14, "08:00:30"));
        // Only row 1's "a" goes out at 07:05, and row 3's "c" still follows at 08:00.
        QCOMPARE(rig.sentAt(), (QStringList{"07:05:00 a", "08:00:00 c"}));
    }
};

QTEST_GUILESS_MAIN(TestSameMinute)
#include "tst_same_minute.moc"
