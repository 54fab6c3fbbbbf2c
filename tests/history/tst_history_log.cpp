/*
 * keep() connects Scheduler::itemHandled to HistoryLog::append the same way the application does,
 * turning each reported outcome into a HistoryEntry. A SchedulerRig then runs one item on a test
 * clock, and fileLines() reads back the month's CSV file so the whole file can be compared, header
 * included. Other tests call append() directly to check the writing() state and its writingChanged
 * signal, readSince() across two month files, and the CSV helpers toCsvLine and fromCsvLine. Every
 * test works inside its own QTemporaryDir.
 */
#include "../scheduler/SchedulerFixture.h"
#include "history/HistoryLog.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleKind.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The history of what was sent: each outcome of a due item as one line of its
// month's file, on the test clock; a folder that cannot be written; the month
// rollover and the removal of old months.
class TestHistoryLog : public QObject {
    Q_OBJECT
private:
    // The application's wiring: every outcome the scheduler tells goes into the log.
    static void keep(Scheduler& scheduler, HistoryLog& log) {
        // log is the context object, so the connection ends when log is destroyed; the kind is
        // written through scheduleLogName(), e.g. buzzer.
        QObject::connect(
            &scheduler, &Scheduler::itemHandled, &log,
            [&log](const QDateTime& when, ScheduleKind kind, int row, const QString& action,
                   const QString& letters, const QString& outcome, const QString& detail) {
                log.append({when, scheduleLogName(kind), row, action, letters, outcome, detail});
            });
    }
    // A missing or unreadable file gives an empty list; empty lines are skipped, so a trailing
    // newline adds nothing.
    static QStringList fileLines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void eachOutcomeIsOneLine_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<bool>("clockJumps");
        QTest::addColumn<QString>("line");
        // Monday 2026-12-14, an item at 07:30; the clock ticks from 07:29:00.
        QTest::newRow("sent") << "#####"
                              << "1111111" << 1 << false << false << false
                              << "2026-12-14 07:30:00.000,buzzer,1,#####,a,sent,";
        // With the first day flag cleared, the item is logged as not ticked and with no letter.
        QTest::newRow("not ticked") << "#####"
                                    << "0111111" << 1 << false << false << false
                                    << "2026-12-14 07:30:00.000,buzzer,1,#####,,not ticked,";
        // The holiday's name contains a comma, so the detail field is quoted.
        QTest::newRow("holiday")
            << "#####"
            << "1111111" << 1 << false << true << false
            << "2026-12-14 07:30:00.000,buzzer,1,#####,,holiday,\"Stocktaking, yard\"";
        // Port 0 is logged as no port but still names the letter the item would send.
        QTest::newRow("no port") << "#####"
                                 << "1111111" << 0 << false << false << false
                                 << "2026-12-14 07:30:00.000,buzzer,1,#####,a,no port,";
        // A failed write is logged as not sent, with the write's own reason as the detail.
        QTest::newRow("not sent")
            << "#####"
            << "1111111" << 1 << true << false << false
            << "2026-12-14 07:30:00.000,buzzer,1,#####,a,not sent,serial device lost";
        // Stamped with the minute it was due, not the minute the clock jumped to.
        QTest::newRow("missed") << "#####"
                                << "1111111" << 1 << false << false << true
                                << "2026-12-14 07:30:00.000,buzzer,1,#####,,missed,clock jumped";
        // The action as the table holds it, not as the dispatch reads it.
        QTest::newRow("seconds as typed") << "3 SEC"
                                          << "1111111" << 1 << false << false << false
                                          << "2026-12-14 07:30:00.000,buzzer,1,3 SEC,f,sent,";
        // An action with no matching letter is still logged, with an empty letter field and the
        // reason as detail.
        QTest::newRow("nothing to send")
            << "9999 sec"
            << "1111111" << 1 << false << false << false
            << "2026-12-14 07:30:00.000,buzzer,1,9999 sec,,nothing to send,"
               "no letter for that many seconds";
    }
    void eachOutcomeIsOneLine() {
        QFETCH(QString, action);
        QFETCH(QString, days);
        QFETCH(int, port);
        QFETCH(bool, writeFails);
        QFETCH(bool, holiday);
        QFETCH(bool, clockJumps);
        QFETCH(QString, line);
        QTemporaryDir dir;
        HistoryLog log(dir.path() + QStringLiteral("/history"));
        // The rig starts a minute before the item is due.
        SchedulerRig rig(at(14, "07:29:00"), qint16(port));
        keep(rig.scheduler, log);
        // Every write on the line fails with this reason.
        if (writeFails)
            rig.line.answer = [](const QString&) {
                return qm::WriteOutcome::notWritten(QStringLiteral("serial device lost"));
            };
        SpreadModel holidays(HolidayRows, HolidayCols);
        // The values fill columns 1 to 7 of the first holiday row; they matter only when the
        // scheduler follows the calendar.
        const QStringList holidayRow{"2026-12-14", "", "0", "1", "1", "", "Stocktaking, yard"};
        for (int col = 1; col <= holidayRow.size(); ++col)
            holidays.setCellText(1, col, holidayRow.at(col - 1));
        if (holiday)
            rig.followHolidays(holidays);
        putItem(*rig.Grid, 1, "07:30", action, days);
        rig.scheduler.activate();
        // Moving the clock past the due minute before any tick makes the item missed.
        if (clockJumps)
            rig.clock.setNow(at(14, "07:45:00"));
        // With the jump, the end moves on 15 minutes to match the clock's new time.
        rig.tickUntil(at(14, "07:31:00").addSecs(clockJumps ? 15 * 60 : 0));

        // The file must hold the header and exactly this one line, so each outcome is written
        // once.
        QCOMPARE(fileLines(dir.path() + QStringLiteral("/history/2026-12.csv")),
                 (QStringList{history::Header, line}));
    }

    // The letter goes out though the history cannot be kept; the failure is
    // logged once, not on every line.
    void unwritableFolderNeverStopsADispatch() {
        QTemporaryDir dir;
        const QString blocker = dir.path() + QStringLiteral("/history");
        // A plain file at the folder's path keeps the folder from being created.
        QFile file(blocker); // a file where the folder should be
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        HistoryLog log(blocker);
        SchedulerRig rig(at(14, "07:29:00"));
        keep(rig.scheduler, log);
        putItem(*rig.Grid, 1, "07:30", "#####");
        putItem(*rig.Grid, 2, "07:31", "##-##");
        rig.scheduler.activate();
        // The first failing write warns once, during the first item.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^history file .*2026-12\\.csv cannot be written"));
        rig.tickUntil(at(14, "07:30:30"));
        // From here any further history warning fails the test, so the second item's failure must
        // stay silent.
        QTest::failOnWarning(QRegularExpression("^history file"));
        rig.tickUntil(at(14, "07:32:00"));
        // Both letters still went out on time.
        QCOMPARE(rig.sentAt(), (QStringList{"07:30:00 a", "07:31:00 b"}));
        // The log leaves the blocking file as it was.
        QVERIFY(QFileInfo(blocker).isFile());
    }

    // The journal says once that the history stopped being kept, and once that it is
    // kept again (each with its writingChanged(), which the History tab follows).
    void writingStopsAndComesBackEachToldOnce() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/history");
        QFile blocker(folder); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HistoryLog log(folder);
        // writing() starts true, before any append has been tried.
        QVERIFY(log.writing());
        QSignalSpy changed(&log, &HistoryLog::writingChanged);
        const HistoryEntry line{
            QDateTime(QDate(2026, 12, 14), QTime(7, 30)), "buzzer", 1, "#####", "a", "sent", {}};

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^history file .* cannot be written"));
        // Both appends fail, but writingChanged(false) comes only once.
        QVERIFY(!log.append(line));
        QVERIFY(!log.append(line));
        QVERIFY(!log.writing());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), false);

        // Removing the blocker lets the next append create the folder and the file.
        QVERIFY(QFile::remove(folder));
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("^history file .*2026-12\\.csv written again; "
                                                "the history is kept from this line on$"));
        // The first successful append logs the recovery and emits writingChanged(true).
        QVERIFY(log.append(line));
        QVERIFY(log.append(line));
        QVERIFY(log.writing());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), true);
        // The header plus the two lines written after recovery; the failed lines are not kept.
        QCOMPARE(fileLines(folder + QStringLiteral("/2026-12.csv")).size(), 3);
    }

    // A line goes into the file of its own month; each new file starts with the header.
    void monthRollover() {
        QTemporaryDir dir;
        HistoryLog log(dir.path());
        // The last millisecond of one month and the first of the next, each landing in its own
        // file under its own header.
        const QDateTime last(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
        const QDateTime first(QDate(2027, 1, 1), QTime(0, 0));
        QVERIFY(log.append({last, "aux", 3, "OFF", "C", "sent", {}}));
        QVERIFY(log.append({first, "manual", 0, "AUX On", "B", "sent", {}}));
        QCOMPARE(fileLines(dir.path() + "/2026-12.csv"),
                 (QStringList{history::Header, "2026-12-31 23:59:59.999,aux,3,OFF,C,sent,"}));
        QCOMPARE(fileLines(dir.path() + "/2027-01.csv"),
                 (QStringList{history::Header, "2027-01-01 00:00:00.000,manual,0,AUX On,B,sent,"}));
        // Reads from a day before the first entry to the second entry's date, in time order across
        // both files.
        const QList<HistoryEntry> read = log.readSince(last.addDays(-1), first.date());
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).time, last);
        QCOMPARE(read.at(1).action, QStringLiteral("AUX On"));
    }

    // Quotes, commas and line breaks in a field stay within one line and read back.
    void fieldsReadBack() {
        const HistoryEntry entry{QDateTime(QDate(2026, 12, 14), QTime(7, 30)),
                                 "buzzer",
                                 12,
                                 "say \"hi\", twice",
                                 ",",
                                 "not sent",
                                 "write failed:\nbroken"};
        const QString line = history::toCsvLine(entry);
        // The line break inside detail is written as a space, so the record stays on one line and
        // reads back with the detail flattened.
        QVERIFY(!line.contains(u'\n'));
        HistoryEntry expected = entry;
        expected.detail = QStringLiteral("write failed: broken");
        // Quotes and commas inside fields survive the round trip unchanged.
        QCOMPARE(history::fromCsvLine(line), std::optional(expected));
        // The header line does not parse as an entry.
        QCOMPARE(history::fromCsvLine(history::Header), std::nullopt);
        // An unclosed quote is rejected.
        QCOMPARE(history::fromCsvLine("2026-12-14 07:30,\"open"), std::nullopt);
    }

    void monthsOlderThanTwoYearsAreRemoved() {
        QTemporaryDir dir;
        // Against the reference month, one file is 25 months old, one 24, one current, and one is
        // not a month's CSV at all.
        const QStringList names{"2024-11.csv", "2024-12.csv", "2026-12.csv", "notes.txt"};
        for (const QString& name : names) {
            QFile file(dir.path() + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A temporary log is enough; only removeOldFiles on the given date is under test.
        HistoryLog(dir.path()).removeOldFiles(QDate(2026, 12, 14));
        // Only the 25-month-old file goes: exactly two years back is kept, and other names are
        // left alone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{"2024-12.csv", "2026-12.csv", "notes.txt"}));
    }
};

QTEST_GUILESS_MAIN(TestHistoryLog)
#include "tst_history_log.moc"
