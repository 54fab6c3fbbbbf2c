#include "HolidayRows.h"
#include "SchedulerFixture.h"

#include <QtTest>

// The relay put back where the schedule says, once, at start-up and after a clock
// step that skipped an aux item: the latest aux item of the last seven days that
// would have gone out (ticked for its day or the weekday it runs as, no holiday) and
// leaves the relay on (ON, C) or off (OFF, O, and ALA and ALB, which end with it off)
// decides.
class TestRelayRestore : public QObject {
    Q_OBJECT
private slots:
    void atStartUp_data() {
        QTest::addColumn<QString>("start"); // December 2026: the 14th is a Monday
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("holiday");
        QTest::addColumn<QString>("sent"); // with the history line "aux/ROW ..."
        QTest::addColumn<QString>("line");
        const auto row = [](const QString& action) {
            return QStringList{"07:00|" + action + "|1111111"};
        };
        QTest::newRow("ON") << "14 09:00:30" << row("ON") << ""
                            << "B"
                            << "aux/1 sent: relay restored";
        QTest::newRow("C") << "14 09:00:30" << row("C") << ""
                           << "B"
                           << "aux/1 sent: relay restored";
        QTest::newRow("on, typed in lower case") << "14 09:00:30" << row("on") << ""
                                                 << "B"
                                                 << "aux/1 sent: relay restored";
        QTest::newRow("OFF") << "14 09:00:30" << row("OFF") << ""
                             << "C"
                             << "aux/1 sent: relay restored";
        QTest::newRow("O") << "14 09:00:30" << row("O") << ""
                           << "C"
                           << "aux/1 sent: relay restored";
        QTest::newRow("ALA ends off") << "14 09:00:30" << row("ALA") << ""
                                      << "C"
                                      << "aux/1 sent: relay restored";
        QTest::newRow("ALB ends off") << "14 09:00:30" << row("ALB") << ""
                                      << "C"
                                      << "aux/1 sent: relay restored";
        QTest::newRow("the later item decides")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "08:00|OFF|1111111"} << ""
            << "C"
            << "aux/2 sent: relay restored";
        QTest::newRow("before today's first item: last night's")
            << "14 06:00:30" << QStringList{"07:00|ON|1111111", "22:00|OFF|1111111"} << ""
            << "C"
            << "aux/2 sent: relay restored";
        QTest::newRow("the item of the start's own minute, passed over by the search")
            << "14 08:00:20" << QStringList{"07:00|ON|1111111", "08:00|OFF|1111111"} << ""
            << "C"
            << "aux/2 sent: relay restored";
        QTest::newRow("a day not ticked is passed over")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "08:00|OFF|0111111"} << ""
            << "B"
            << "aux/1 sent: relay restored";
        // Today's items are held back: Sunday's 07:00 (its 08:00 is not ticked).
        QTest::newRow("a holiday is passed over")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "08:00|OFF|1111110"}
            << "2026-12-14,,0,0,1,Relay service"
            << "B"
            << "aux/1 sent: relay restored";
        QTest::newRow("a buzzer holiday does not count")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "08:00|OFF|1111110"}
            << "2026-12-14,,0,1,0,Quiet"
            << "C"
            << "aux/2 sent: relay restored";
        // Monday runs as Saturday for the relay: Saturday's boxes decide.
        QTest::newRow("a day run as another weekday takes that weekday's items")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "08:00|OFF|1111100"}
            << "2026-12-14,,0,0,1,Sat,Inventory"
            << "B"
            << "aux/1 sent: relay restored";
        QTest::newRow("a day run as another weekday, that weekday's OFF")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "08:00|OFF|0000010"}
            << "2026-12-14,,0,0,1,Sat,Inventory"
            << "C"
            << "aux/2 sent: relay restored";
        QTest::newRow("a letter of its own sets no known state")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "08:00|X|1111111"} << ""
            << "B"
            << "aux/1 sent: relay restored";
        QTest::newRow("same minute: the row that went out")
            << "14 09:00:30" << QStringList{"07:00|ON|1111111", "07:00|OFF|1111111"} << ""
            << "B"
            << "aux/1 sent: relay restored";
        // The week before the start is a shutdown; the item before it is eight days old.
        QTest::newRow("eight days ago is too long ago")
            << "14 06:00:30" << row("ON") << "2026-12-06,2026-12-13,0,0,1,Shutdown"
            << ""
            << "";
        QTest::newRow("nothing but letters of its own") << "14 09:00:30" << row("X") << ""
                                                        << ""
                                                        << "";
        QTest::newRow("no aux items") << "14 09:00:30" << QStringList{} << ""
                                      << ""
                                      << "";
    }
    void atStartUp() {
        QFETCH(QString, start);
        QFETCH(QStringList, rows);
        QFETCH(QString, holiday);
        QFETCH(QString, sent);
        QFETCH(QString, line);
        const QStringList moment = start.split(u' ');
        SchedulerRig rig(at(moment[0].toInt(), moment[1]));
        putItem(*rig.Grid, 1, "07:00", "#####"); // buzzer items are never replayed
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList f = rows[r].split(u'|');
            putItem(*rig.AGrid, r + 1, f[0], f[1], f[2]);
        }
        const auto holidays =
            holidayTableOf(holiday.isEmpty() ? QStringList() : QStringList{holiday});
        rig.followHolidays(*holidays);
        rig.scheduler.restoreRelayAtStartUp();
        QCOMPARE(rig.sentTexts(), sent.isEmpty() ? QStringList() : QStringList{sent});
        QCOMPARE(rig.lineTexts(),
                 line.isEmpty() ? QStringList() : QStringList{start + u' ' + line});
        if (!line.isEmpty()) {
            QCOMPARE(rig.lines[0].letters, sent);
            QCOMPARE(rig.lines[0].action, rows[rig.lines[0].row - 1].section(u'|', 1, 1));
        }
        QCOMPARE(rig.scheduler.CommandCount(), 0.0); // no item's dispatch
    }

    void turnedOffOrNoPort_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("turned off") << false << 1 << QStringList{};
        QTest::newRow("no port") << true << 0
                                 << QStringList{"14 09:00:30 aux/2 no port: relay restored"};
    }
    void turnedOffOrNoPort() {
        QFETCH(bool, restore);
        QFETCH(int, port);
        QFETCH(QStringList, lines);
        SchedulerRig rig(at(14, "09:00:30"), qint16(port));
        putItem(*rig.AGrid, 1, "07:00", "ON");
        putItem(*rig.AGrid, 2, "08:00", "ON");
        rig.scheduler.setRelayRestore(restore);
        rig.scheduler.restoreRelayAtStartUp();
        rig.scheduler.activate();
        rig.clock.setNow(at(14, "07:59:00").addDays(1)); // a jump over 07:00 the next day
        rig.scheduler.Timer1_Timer();
        QVERIFY(rig.sent.isEmpty());
        // The start-up's restore, and the one after the jump.
        QStringList expected = lines;
        if (port == 0)
            expected << "15 07:59:00 aux/1 no port: relay restored";
        QCOMPARE(rig.lineTexts().filter("relay restored"), expected);
    }

    void failedWriteIsNotCalledRestored() {
        SchedulerRig rig(at(14, "09:00:30"));
        putItem(*rig.AGrid, 1, "07:00", "OFF");
        rig.line.answer = [](const QString&) {
            return qm::WriteOutcome::notWritten(QStringLiteral("serial device lost"));
        };
        rig.scheduler.restoreRelayAtStartUp();
        QCOMPARE(rig.lineTexts(), QStringList{"14 09:00:30 aux/1 not sent: relay not restored: "
                                              "serial device lost"});
    }

    // After the clock stepped forward: only when an aux item that would have gone
    // out was skipped, and once.
    void afterAClockJump_data() {
        QTest::addColumn<QString>("resumed");
        QTest::addColumn<QStringList>("sent");
        // Aux 07:00 on, 08:00 off (not on Tuesdays), 12:00 X; buzzer 07:30. The
        // clock runs from Monday 06:59:50 to 07:01, then is set forward.
        QTest::newRow("over an aux item")
            << "14 08:30:20" << QStringList{"07:00:09 B", "08:30:20 C"};
        QTest::newRow("over buzzer items only") << "14 07:45:00" << QStringList{"07:00:09 B"};
        QTest::newRow("over an aux item not ticked that day")
            << "15 07:45:00" << QStringList{"07:00:09 B", "07:45:00 B"};
        // The letter of its own would have gone out: the state before it is put back.
        QTest::newRow("over a letter of its own")
            << "14 12:30:00" << QStringList{"07:00:09 B", "12:30:00 C"};
    }
    void afterAClockJump() {
        QFETCH(QString, resumed);
        QFETCH(QStringList, sent);
        SchedulerRig rig(at(14, "06:59:50"));
        putItem(*rig.Grid, 1, "07:30", "#####");
        putItem(*rig.AGrid, 1, "07:00", "ON");
        putItem(*rig.AGrid, 2, "08:00", "OFF", "1011111");
        putItem(*rig.AGrid, 3, "12:00", "X");
        rig.scheduler.activate();
        rig.tickUntil(at(14, "07:01:00"));
        const QStringList moment = resumed.split(u' ');
        rig.clock.setNow(at(moment[0].toInt(), moment[1]));
        rig.tickUntil(rig.clock.now().addSecs(50));
        QCOMPARE(rig.sentAt(), sent);
        QCOMPARE(rig.lineTexts().filter("relay restored").size(), sent.size() - 1);
    }
};

QTEST_GUILESS_MAIN(TestRelayRestore)
#include "tst_relay_restore.moc"
