/*
 * Drives Pause with a qm::TestClock installed by qm::ScopedClock, whose totalSleptMs and now show
 * how long the wait slept and where the clock ended. qm::ScopedEventHook counts any events the
 * wait lets run. One test uses the real clock to check that an actual wait takes place.
 */
#include "common/Clock.h"
#include "common/EventPump.h"
#include "common/Pause.h"

#include <QtTest>
#include <limits>

// Pause waits on the program's clock, across midnight, without letting events run.
class TestPause : public QObject {
    Q_OBJECT
private slots:
    // Zero, negative and NaN lengths must neither sleep nor move the clock.
    void nothingToWaitReturnsAtOnce_data() {
        QTest::addColumn<float>("seconds");
        QTest::newRow("zero") << 0.0f;
        QTest::newRow("negative") << -3.0f;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
    }
    void nothingToWaitReturnsAtOnce() {
        QFETCH(float, seconds);
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        qm::ScopedClock use(clock);
        Pause(seconds);
        QCOMPARE(clock.totalSleptMs(), 0);
        QCOMPARE(clock.now(), QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    }

    void waitsTheGivenTime_data() {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QDateTime>("end");
        // Worked ends: 12:00:00.300 plus 9 s is 12:00:09.300, and 0.25 s from 08:00 ends at
        // 08:00:00.250. 5 s from 23:59:58 ends at 00:00:03 on the next day.
        const QDate day(2026, 12, 14);
        QTest::newRow("nine seconds")
            << QTime(12, 0, 0, 300) << 9.0f << QDateTime(day, QTime(12, 0, 9, 300));
        QTest::newRow("fraction") << QTime(8, 0) << 0.25f << QDateTime(day, QTime(8, 0, 0, 250));
        QTest::newRow("across midnight")
            << QTime(23, 59, 58) << 5.0f << QDateTime(day.addDays(1), QTime(0, 0, 3));
    }
    void waitsTheGivenTime() {
        QFETCH(QTime, start);
        QFETCH(float, seconds);
        QFETCH(QDateTime, end);
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), start));
        qm::ScopedClock use(clock);
        int eventsRun = 0;
        qm::ScopedEventHook hook([&] { ++eventsRun; });
        Pause(seconds);
        // Within one slice of the end: the wait never stops short.
        QVERIFY2(clock.now() >= end, qPrintable(clock.now().toString(Qt::ISODateWithMs)));
        // The clock may run on past the end by at most 25 ms.
        QVERIFY2(clock.now() < end.addMSecs(25),
                 qPrintable(clock.now().toString(Qt::ISODateWithMs)));
        QCOMPARE(eventsRun, 0);
    }

    void realClockWaitsForReal() {
        QElapsedTimer timer;
        timer.start();
        Pause(0.1f);
        // The 95 ms floor sits 5 ms under the 100 ms asked.
        QVERIFY(timer.elapsed() >= 95);
    }
};

QTEST_GUILESS_MAIN(TestPause)
#include "tst_pause.moc"
