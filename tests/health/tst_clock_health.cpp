/*
 * Drives ClockHealth through a scripted ClockSyncSource and a test clock, checking when it raises
 * and clears the not-synchronised notice and when it reports a wall-clock step. It also checks
 * what the system, file-scripted and program sources read. The Rig hands a ScriptedSource to
 * ClockHealth but keeps a raw pointer, so each test sets the next reading, calls check(), and
 * moves every clock on by a minute with minutePasses(). QSignalSpy records the signals: notice
 * carries a HealthNotice, wallClockStepped the step in milliseconds, and clockChanged the new
 * ClockSync. The file tests write the state file into a temporary directory before reading it.
 */
#include "health/ClockHealth.h"
#include "health/ClockSyncSource.h"

#include "common/Clock.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The start time shared by the test clock and the scripted wall clock; notice times in the
// expectations are offsets from it.
const QDateTime Start(QDate(2026, 12, 14), QTime(7, 0));

// A clock state the test sets reading by reading; the clocks move as the test says.
struct ScriptedSource : ClockSyncSource {
    // The reading every read() returns until the test changes it; fields a test never sets keep
    // whatever ClockSyncReading gives them by default.
    ClockSyncReading next;
    ClockSyncReading read() override { return next; }
};

// Clock health on a scripted source and a test clock, read once a minute by hand.
struct Rig {
    // Uptime is given in minutes and stored in milliseconds, so Rig(60) starts the source an hour
    // after boot; the wall reading starts at Start and the monotonic one at a fixed nonzero value.
    explicit Rig(int uptimeMinutes) {
        auto owned = std::make_unique<ScriptedSource>();
        // ClockHealth takes ownership below, so this raw pointer is how the test keeps scripting
        // readings afterwards.
        source = owned.get();
        source->next.uptimeMs = qint64(uptimeMinutes) * 60000;
        source->next.wallMs = Start.toMSecsSinceEpoch();
        source->next.monotonicMs = 1000000;
        // clock is declared before health, so it already exists here; members are destroyed in
        // reverse order, so health goes before the clock it was given.
        health = std::make_unique<ClockHealth>(std::move(owned), nullptr, &clock);
        // The spies connect right after construction, so every notice or step emitted by a later
        // check() is recorded.
        notices = std::make_unique<QSignalSpy>(health.get(), &ClockHealth::notice);
        steps = std::make_unique<QSignalSpy>(health.get(), &ClockHealth::wallClockStepped);
    }
    // One minute on every clock.
    void minutePasses() {
        // Moving all four together keeps wall and monotonic time in step, so minutePasses() alone
        // never produces a wall-clock step.
        clock.advanceMs(60000);
        source->next.uptimeMs += 60000;
        source->next.wallMs += 60000;
        source->next.monotonicMs += 60000;
    }
    // The first argument of the i-th recorded notice signal, turned back from QVariant into a
    // HealthNotice.
    HealthNotice notice(int i) const { return notices->at(i).first().value<HealthNotice>(); }

    qm::TestClock clock{Start};
    ScriptedSource* source = nullptr;
    std::unique_ptr<ClockHealth> health;
    std::unique_ptr<QSignalSpy> notices;
    std::unique_ptr<QSignalSpy> steps;
};

// Maps a script word to a state: yes and no are the two known states, and any other word, such as
// unknown, gives Unknown.
ClockSync syncNamed(const QString& word) {
    if (word == QLatin1String("yes"))
        return ClockSync::Synchronised;
    if (word == QLatin1String("no"))
        return ClockSync::NotSynchronised;
    return ClockSync::Unknown;
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    // Truncate lets a second write replace the previous state instead of appending to it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

class TestClockHealth : public QObject {
    Q_OBJECT
private slots:
    // An hour, read once a minute: the minutes at which a notice comes, by the state
    // the system reports from a minute on ("20:no": unsynchronised from minute 20).
    void warnsOnlyWhenUpAndUnsynchronisedLongEnough_data() {
        QTest::addColumn<int>("uptimeAtStart"); // minutes
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<ClockSync>("verdict");
        QTest::newRow("synchronised") << 60 << "0:yes" << QStringList{} << ClockSync::Synchronised;
        // Up one minute and unsynchronised from the first reading, yet the notice waits until
        // minute 14, when uptime reaches 15 minutes; with the next rows this shows two conditions:
        // five minutes unsynchronised and 15 minutes up.
        QTest::newRow("unsynchronised from boot")
            << 1 << "0:no" << QStringList{"14 not synchronised"} << ClockSync::NotSynchronised;
        // Already up an hour, so only the five-minute wait counts: lost at 20, told at 25.
        QTest::newRow("lost after 20 minutes")
            << 60 << "0:yes 20:no" << QStringList{"25 not synchronised"}
            << ClockSync::NotSynchronised;
        // Regaining is told at the first synchronised reading, with no wait.
        QTest::newRow("lost and regained")
            << 60 << "0:yes 20:no 31:yes" << QStringList{"25 not synchronised", "31 synchronised"}
            << ClockSync::Synchronised;
        // Four minutes lost is under the wait, so nothing is told either way.
        QTest::newRow("lost for under 5 minutes")
            << 60 << "0:yes 20:no 24:yes" << QStringList{} << ClockSync::Synchronised;
        // Lost at minute 3 of uptime; five minutes later uptime is only 8, so the notice waits for
        // minute 15.
        QTest::newRow("lost while booting")
            << 0 << "0:yes 3:no" << QStringList{"15 not synchronised"}
            << ClockSync::NotSynchronised;
        // The wait starts again at each loss: told at 5, cleared at 10, lost again at 12 and told
        // at 17.
        QTest::newRow("regained and lost again")
            << 60 << "0:no 10:yes 12:no"
            << QStringList{"5 not synchronised", "10 synchronised", "17 not synchronised"}
            << ClockSync::NotSynchronised;
        // Unknown readings do not end the unsynchronised run: lost at 0, unknown from 2, no again
        // from 4, and the notice still comes at minute 5.
        QTest::newRow("unknown readings between")
            << 60 << "0:no 2:unknown 4:no" << QStringList{"5 not synchronised"}
            << ClockSync::NotSynchronised;
        // Only unknown readings: never warned, and the final state stays Unknown.
        QTest::newRow("a system that cannot tell")
            << 1 << "0:unknown" << QStringList{} << ClockSync::Unknown;
    }
    void warnsOnlyWhenUpAndUnsynchronisedLongEnough() {
        QFETCH(int, uptimeAtStart);
        QFETCH(QString, script);
        QFETCH(QStringList, notices);
        QFETCH(ClockSync, verdict);
        // The minute at which each scripted state takes effect; a state holds until the next
        // entry.
        QMap<int, ClockSync> from;
        for (const QString& step : script.split(QLatin1Char(' '))) {
            const QStringList parts = step.split(QLatin1Char(':'));
            from.insert(parts[0].toInt(), syncNamed(parts[1]));
        }
        Rig rig(uptimeAtStart);
        QStringList told;
        // Sixty-one readings, minutes 0 to 60; the state is set before the check so that a change
        // counts from its own minute.
        for (int minute = 0; minute <= 60; ++minute) {
            if (from.contains(minute))
                rig.source->next.sync = from[minute];
            rig.health->check();
            // Each new notice is tagged with the minute of the check that emitted it; told grows
            // alongside the spy, so earlier notices are not added twice.
            while (rig.notices->size() > told.size())
                told << QString::number(minute) + QLatin1Char(' ') +
                            rig.notice(int(told.size())).outcome;
            rig.minutePasses();
        }
        QCOMPARE(told, notices);
        QCOMPARE(rig.health->state(), verdict);
        // Wall and monotonic clocks moved together throughout, so no step may have been reported.
        QVERIFY(rig.steps->isEmpty());
    }

    void noticesSayWhatToShowAndToKeep() {
        Rig rig(60);
        QSignalSpy changes(rig.health.get(), &ClockHealth::clockChanged);
        // Synchronised at minute 0, then unsynchronised from minute 1 with an estimated error
        // given in microseconds: 16 000 000 µs is 16 s.
        rig.source->next.sync = ClockSync::Synchronised;
        rig.health->check();
        rig.minutePasses();
        rig.source->next.sync = ClockSync::NotSynchronised;
        rig.source->next.estimatedErrorUs = 16000000;
        // Checks at minutes 1 to 5 fall within the five-minute wait, so nothing is told yet.
        for (int minute = 1; minute < 6; ++minute) {
            rig.health->check();
            rig.minutePasses();
        }
        QVERIFY(rig.notices->isEmpty());
        // The notice at minute 6 also logs a warning; ignoreMessage hides it and fails the test if
        // this exact text is not logged.
        QTest::ignoreMessage(QtWarningMsg,
                             "clock not synchronised (unsynchronised for 5 min; estimated error "
                             "16.000 s): check the time service with `timedatectl`");
        rig.health->check();
        QCOMPARE(rig.notices->size(), 1);
        // The notice is stamped with the test clock's time, six minutes after Start; the banner
        // text is in the second field and the third is empty.
        QCOMPARE(rig.notice(0),
                 (HealthNotice{Start.addSecs(6 * 60),
                               QStringLiteral("CLOCK NOT SYNCHRONISED"),
                               {},
                               QStringLiteral("clock"),
                               QStringLiteral("not synchronised"),
                               QStringLiteral("unsynchronised for 5 min; estimated error "
                                              "16.000 s")}));
        rig.minutePasses();
        rig.health->check(); // warned once only
        QCOMPARE(rig.notices->size(), 1);

        rig.minutePasses();
        // Regained at minute 8 with 250 000 µs, shown as 0.250 s; the detail names the moment the
        // loss began, one minute after Start.
        rig.source->next.sync = ClockSync::Synchronised;
        rig.source->next.estimatedErrorUs = 250000;
        QTest::ignoreMessage(QtInfoMsg, "clock synchronised again (unsynchronised since "
                                        "2026-12-14 07:01:00; estimated error 0.250 s)");
        rig.health->check();
        QCOMPARE(rig.notices->size(), 2);
        // The recovery notice swaps the two banner fields: the second is empty and the third holds
        // the text the first notice raised.
        QCOMPARE(rig.notice(1),
                 (HealthNotice{Start.addSecs(8 * 60),
                               {},
                               QStringLiteral("CLOCK NOT SYNCHRONISED"),
                               QStringLiteral("clock"),
                               QStringLiteral("synchronised"),
                               QStringLiteral("unsynchronised since 2026-12-14 07:01:00; "
                                              "estimated error 0.250 s")}));
        // clockChanged fires on each change of state, not on each check: synchronised, lost,
        // regained.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(0).first().value<ClockSync>(), ClockSync::Synchronised);
        QCOMPARE(changes.at(1).first().value<ClockSync>(), ClockSync::NotSynchronised);
        QCOMPARE(changes.at(2).first().value<ClockSync>(), ClockSync::Synchronised);
    }

    void wallClockStepsOverTwoSecondsAreLogged_data() {
        QTest::addColumn<qint64>("wallMovedMs"); // while a minute passed
        QTest::addColumn<qint64>("step");        // 0: none told
        QTest::addColumn<QString>("logged");
        QTest::newRow("steady") << qint64(60000) << qint64(0) << "";
        QTest::newRow("1.5 s back") << qint64(58500) << qint64(0) << "";
        // Exactly 2 s is still not a step; the limit is passed only from 2.001 s on.
        QTest::newRow("2 s ahead") << qint64(62000) << qint64(0) << "";
        QTest::newRow("2.001 s ahead")
            << qint64(62001) << qint64(2001) << "wall clock stepped forward by 2.001 s";
        // A backward step comes through negative, here -3 600 000 ms.
        QTest::newRow("an hour back") << qint64(60000 - 3600000) << qint64(-3600000)
                                      << "wall clock stepped back by 3600.000 s";
    }
    void wallClockStepsOverTwoSecondsAreLogged() {
        QFETCH(qint64, wallMovedMs);
        QFETCH(qint64, step);
        QFETCH(QString, logged);
        Rig rig(60);
        // The first check sets the baseline that the next reading is measured against.
        rig.source->next.sync = ClockSync::Synchronised;
        rig.health->check();
        // Only wall and monotonic time move; the step is the wall movement minus the 60 s of
        // monotonic time, e.g. 62001 - 60000 = 2001 ms.
        rig.source->next.wallMs += wallMovedMs;
        rig.source->next.monotonicMs += 60000;
        // A reported step must be logged with exactly this text; when no step is expected, any
        // warning mentioning stepped fails the test.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(logged));
        else
            QTest::failOnWarning(QRegularExpression(QStringLiteral("stepped")));
        rig.health->check();
        // One step signal when a step is expected, its argument the signed milliseconds.
        QCOMPARE(rig.steps->size(), step ? 1 : 0);
        if (step)
            QCOMPARE(rig.steps->first().first().toLongLong(), step);
    }

    void startReadsAtOnceThenEveryMinute() {
        Rig rig(1);
        rig.source->next.sync = ClockSync::Synchronised;
        QSignalSpy changes(rig.health.get(), &ClockHealth::clockChanged);
        // start() reads at once, so the state is known and one clockChanged has arrived before it
        // returns.
        rig.health->start();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(rig.health->state(), ClockSync::Synchronised);
        rig.health->stop();
    }

    // The kernel's state on Linux; elsewhere "unknown".
    void systemSourceReadsTheComputersClock() {
        // The same source is read twice in a row, so the checks below can compare the second
        // reading with the first.
        const auto source = ClockSyncSource::system();
        const ClockSyncReading first = source->read();
        const ClockSyncReading second = source->read();
#ifdef Q_OS_LINUX
        QVERIFY(first.sync != ClockSync::Unknown);
        QVERIFY(first.uptimeMs > 0);
        QVERIFY(second.uptimeMs >= first.uptimeMs);
#else
        QCOMPARE(first.sync, ClockSync::Unknown);
#endif
        QVERIFY(second.monotonicMs >= first.monotonicMs);
        // The wall reading must agree with Qt's current time to within a minute.
        QVERIFY(qAbs(first.wallMs - QDateTime::currentMSecsSinceEpoch()) < 60000);
    }

    void scriptedSourceReadsItsFile_data() {
        QTest::addColumn<QByteArray>("text"); // null: no file
        QTest::addColumn<ClockSync>("sync");
        QTest::addColumn<qint64>("errorUs");
        QTest::addColumn<int>("uptimeMinutes"); // -1: the system's
        // A missing file and an empty one read the same: Unknown state, error -1, and the system's
        // uptime.
        QTest::newRow("no file") << QByteArray() << ClockSync::Unknown << qint64(-1) << -1;
        QTest::newRow("empty") << QByteArray("") << ClockSync::Unknown << qint64(-1) << -1;
        QTest::newRow("synchronised") << QByteArray("synchronised=yes\nesterror_us=1500\n")
                                      << ClockSync::Synchronised << qint64(1500) << -1;
        // booted_at is replaced below with a time 20 minutes ago, so the uptime read should be
        // about 20 minutes.
        QTest::newRow("unsynchronised, booted 20 min ago")
            << QByteArray("synchronised=no\nbooted_at=@BOOT@\n") << ClockSync::NotSynchronised
            << qint64(-1) << 20;
        // Keys and values are trimmed, the CR before LF is dropped, and 0 reads as not
        // synchronised.
        QTest::newRow("digits, blanks, CRLF")
            << QByteArray(" synchronised = 0 \r\n esterror_us = 7 \r\n")
            << ClockSync::NotSynchronised << qint64(7) << -1;
        // A comment line, an unrecognised value, a negative error and an unreadable boot time all
        // fall back to the defaults.
        QTest::newRow("unknown words and lines ignored")
            << QByteArray("# a note\nsynchronised=maybe\nesterror_us=-5\nbooted_at=soon\nnoise\n")
            << ClockSync::Unknown << qint64(-1) << -1;
    }
    void scriptedSourceReadsItsFile() {
        QFETCH(QByteArray, text);
        QFETCH(ClockSync, sync);
        QFETCH(qint64, errorUs);
        QFETCH(int, uptimeMinutes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clock-state"));
        const QDateTime booted = QDateTime::currentDateTime().addSecs(-20 * 60);
        // A null text means the file is never created; an empty text creates an empty file.
        if (!text.isNull())
            writeFile(path,
                      QByteArray(text).replace("@BOOT@", booted.toString(Qt::ISODate).toLatin1()));
        ScriptedClockSyncSource source(path);
        const ClockSyncReading reading = source.read();
        QCOMPARE(reading.sync, sync);
        QCOMPARE(reading.estimatedErrorUs, errorUs);
        // Uptime is compared to within a minute, since the real clocks move between writing and
        // reading.
        const qint64 uptime =
            uptimeMinutes >= 0 ? qint64(uptimeMinutes) * 60000 : readSystemClocks().uptimeMs;
        QVERIFY2(qAbs(reading.uptimeMs - uptime) < 60000,
                 qPrintable(QString::number(reading.uptimeMs)));
        QVERIFY(reading.wallMs > 0);
    }

    // The file is read again at every reading, so a test changes the state while
    // the program runs.
    void scriptedSourceFollowsItsFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clock-state"));
        // The source is created before any file exists; each read() below sees the file as it is
        // at that moment.
        ScriptedClockSyncSource source(path);
        writeFile(path, "synchronised=no\n");
        QCOMPARE(source.read().sync, ClockSync::NotSynchronised);
        writeFile(path, "synchronised=yes\n");
        QCOMPARE(source.read().sync, ClockSync::Synchronised);
        QVERIFY(QFile::remove(path));
        // With the file gone, the reading falls back to Unknown.
        QCOMPARE(source.read().sync, ClockSync::Unknown);
    }

    // Only a build with test hooks lets the environment choose the scripted file.
    void programReadsTheScriptOnlyInATestBuild() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clock-state"));
        writeFile(path, "synchronised=unknown\nesterror_us=424242\n");
        // The variable is set only around forProgram() and the first read, and unset before the
        // checks, so the final comparison sees the program source without it.
        qputenv("QUELLMARK_TEST_CLOCK_SYNC", path.toLocal8Bit());
        const auto source = ClockSyncSource::forProgram();
        const ClockSyncReading reading = source->read();
        qunsetenv("QUELLMARK_TEST_CLOCK_SYNC");
#ifdef QM_TEST_HOOKS
        // In a build with test hooks, the file's marker error and its unknown state come through
        // unchanged.
        QCOMPARE(reading.estimatedErrorUs, qint64(424242));
        QCOMPARE(reading.sync, ClockSync::Unknown);
#else
        QVERIFY(reading.estimatedErrorUs != 424242);
#endif
        // Without the variable, the program's source reports the same state as the system source.
        QCOMPARE(ClockSyncSource::forProgram()->read().sync,
                 ClockSyncSource::system()->read().sync);
    }
};

QTEST_GUILESS_MAIN(TestClockHealth)
#include "tst_clock_health.moc"
