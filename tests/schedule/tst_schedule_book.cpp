#include "ScheduleTestSupport.h"
#include "common/Clock.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleBook.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The schedule book on real files, with Qt Core alone: it loads its three tables
// from the drive's schedule folder, keeps what it could not read before a save
// replaces it, refreshes, and saves what the tables hold.
class TestScheduleBook : public QObject {
    Q_OBJECT

    QTemporaryDir drive;
    const QString DataDrive = QStringLiteral("B:");

    QString folder() const { return drive.filePath(QStringLiteral("QUELMARK")); }
    QString fileOf(const QString& name) const { return QDir(folder()).filePath(name); }
    static QStringList times(const SpreadModel& table, int rows) {
        QStringList texts;
        for (int row = 1; row <= rows; ++row)
            texts << table.cell(row, TimeCol).text;
        return texts;
    }

private slots:
    void initTestCase() {
        QVERIFY(drive.isValid());
        qputenv("QUELLMARK_DRIVE_B", drive.path().toLocal8Bit());
    }
    void init() {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    // A fresh book is what start-up sets up: headers, cell kinds, 120 rows, every
    // weekday box ticked; no file is read or written before it is asked to.
    void freshBookHasTheTablesShape() {
        const ScheduleBook book(DataDrive);
        QCOMPARE(rowTexts(book.table(ScheduleKind::Buzzer), 0),
                 scheduleHeaders(ScheduleKind::Buzzer));
        QCOMPARE(rowTexts(book.table(ScheduleKind::Aux), 0), scheduleHeaders(ScheduleKind::Aux));
        QCOMPARE(rowTexts(book.holidays(), 0), holidayHeaders());
        for (ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
            QCOMPARE(book.table(kind).maxRows(), ScheduleRows);
            QCOMPARE(rowTexts(book.table(kind), ScheduleRows),
                     (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
            QCOMPARE(book.table(kind).cell(7, TimeCol).format.kind, CellKind::Time);
        }
        QCOMPARE(rowTexts(book.holidays(), HolidayRows),
                 (QStringList{"", "", "0", "1", "1", "", ""}));
        QCOMPARE(book.holidays().cell(1, HolidayFromCol).format.kind, CellKind::Date);
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{});
    }

    // Start-up reads all three files: a schedule in any order is put in time order
    // (and the log says so), the buzzer table's "Alarm" header is written back, rows
    // of one minute and holidays given backwards are reported.
    void startUpLoadsSortsAndReports() {
        QVERIFY(writeBytes(fileOf("ALARM.DAT"),
                           "TIME,Pattern,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                           "12:00,##-##,1,1,1,1,1,0,0,lunch\r\n"
                           "06:00,#####,1,1,1,1,1,0,0,start\r\n"));
        QVERIFY(writeBytes(fileOf("ALARMAUX.DAT"),
                           "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                           "07:00,ON,1,1,1,1,1,0,0,fan\r\n"
                           "07:00,ALA,1,0,0,0,0,0,0,also\r\n"));
        QVERIFY(writeBytes(fileOf("HOLIDAY.DAT"), "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                                                  "2027-05-01,,0,1,1,May Day\r\n"
                                                  "2027-08-13,2027-08-02,0,1,1,Backwards\r\n"));
        ScheduleBook book(DataDrive);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("ALARM.DAT: rows were not in time order; sorted "
                                                "on load$"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("ALARMAUX.DAT: rows 1 and 2 fall in the same "
                                                "minute, 07:00 on Mon; only row 1 sounds$"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("HOLIDAY.DAT: holiday rows with TO "
                                                              "before FROM: 2;"));
        QTest::ignoreMessage(QtWarningMsg, "SCHEDULE FILE PROBLEM: HOLIDAY.DAT");
        const ScheduleLoadReport report = book.loadAtStartUp();

        const SpreadModel& Grid = book.table(ScheduleKind::Buzzer);
        QCOMPARE(times(Grid, 3), (QStringList{"06:00", "12:00", ""}));
        QCOMPARE(Grid.cell(0, ActionCol).text, QStringLiteral("Alarm"));
        QCOMPARE(Grid.maxRows(), ScheduleRows);
        QCOMPARE(book.table(ScheduleKind::Aux).cell(2, ActionCol).text, QStringLiteral("ALA"));
        QCOMPARE(book.holidays().cell(2, HolidayDescriptionCol).text, QStringLiteral("Backwards"));
        QCOMPARE(book.holidays().maxRows(), HolidayRows);
        QCOMPARE(report.problemFiles, QStringList{"HOLIDAY.DAT"});
        QCOMPARE(report.sameMinuteFiles, QStringList{"ALARMAUX.DAT"});
        QCOMPARE(book.file(ScheduleKind::Buzzer).lastLoadOutcome(),
                 SpreadFile::LoadOutcome::Complete);
    }

    // A file the book read only in part, or whose rows do not all fit the table, is
    // kept beside it before the first save replaces it, once; a file it read whole is
    // not.
    void incompleteFileIsKeptBeforeTheFirstSave_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("kept");
        const QByteArray header = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n";
        QTest::newRow("whole") << header + "06:00,#####,1,1,1,1,1,0,0,x\n" << false;
        QTest::newRow("a bad row") << header + "6 o'clock,#####,1,1,1,1,1,0,0,typed\n"
                                               "07:00,#####,1,1,1,1,1,0,0,y\n"
                                   << true;
        QTest::newRow("not a schedule") << QByteArray("\x7f"
                                                      "ELF\x02\x01",
                                                      6)
                                        << true;
        QByteArray long121 = header;
        for (int row = 1; row <= 121; ++row)
            long121 += QStringLiteral("%1:%2,#####,1,1,1,1,1,0,0,row %3\n")
                           .arg(row / 60, 2, 10, QLatin1Char('0'))
                           .arg(row % 60, 2, 10, QLatin1Char('0'))
                           .arg(row)
                           .toUtf8();
        QTest::newRow("a row past 120") << long121 << true;
    }
    void incompleteFileIsKeptBeforeTheFirstSave() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, kept);
        QVERIFY(writeBytes(fileOf("ALARM.DAT"), bytes));
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(7, 29, 55)));
        qm::ScopedClock useClock(clock);

        ScheduleBook book(DataDrive);
        const ScheduleLoadReport report = book.loadAtStartUp();
        QCOMPARE(report.problemFiles, kept ? QStringList{"ALARM.DAT"} : QStringList{});
        QVERIFY(book.save().allSaved());
        const QString copy = fileOf("ALARM.DAT.unread-20261214-072955");
        QCOMPARE(QFileInfo::exists(copy), kept);
        if (kept)
            QCOMPARE(readBytes(copy), bytes);

        // Once saved, the file is the table's own: the next save keeps nothing more.
        clock.advanceMs(5000);
        QVERIFY(book.save().allSaved());
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), kept ? 3 : 2);
    }

    // The refresh reads the files again over unsaved edits, and leaves the headers
    // as the files have them.
    void refreshReplacesEditsAndKeepsTheFilesHeaders() {
        QVERIFY(writeBytes(fileOf("ALARM.DAT"),
                           "TIME,Pattern,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                           "06:00,#####,1,1,1,1,1,0,0,start\r\n"));
        ScheduleBook book(DataDrive);
        book.loadAtStartUp();
        SpreadModel& Grid = book.table(ScheduleKind::Buzzer);
        putRow(Grid, 1, "09:00", "1 SEC", "0000011", "unsaved");
        putRow(Grid, 2, "10:00", "2 SEC", "0000011", "unsaved too");
        book.holidays().setCellText(1, HolidayFromCol, "2027-05-01");

        QVERIFY(book.reload().complete());
        QCOMPARE(Grid.cell(0, ActionCol).text, QStringLiteral("Pattern"));
        QCOMPARE(rowTexts(Grid, 1),
                 (QStringList{"06:00", "#####", "1", "1", "1", "1", "1", "0", "0", "start"}));
        QCOMPARE(Grid.lastRowWithData(), 1);
        // No holidays file: the table stays as it stands, as at a first start.
        QCOMPARE(book.holidays().cell(1, HolidayFromCol).text, QStringLiteral("2027-05-01"));
    }

    // What the tables hold is saved in the files' own format and loads back the
    // same; a book without holidays writes no holidays file.
    void saveWritesWhatTheTablesHold() {
        ScheduleBook saved(DataDrive);
        putRow(saved.table(ScheduleKind::Buzzer), 1, "06:00", "#####", "1111100",
               "Start, \"early\"");
        putRow(saved.table(ScheduleKind::Aux), 1, "18:00", "OFF", "1111111", "fan off");
        const ScheduleSaveReport report = saved.save();
        QVERIFY(report.buzzerSaved && report.auxSaved && report.holidaysSaved);
        QCOMPARE(QDir(folder()).entryList(QDir::Files), (QStringList{"ALARM.DAT", "ALARMAUX.DAT"}));
        QVERIFY(readBytes(fileOf("ALARM.DAT"))
                    .startsWith("TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                                "06:00,#####,1,1,1,1,1,0,0,\"Start, \"\"early\"\"\"\r\n"));

        ScheduleBook loaded(DataDrive);
        QVERIFY(loaded.loadAtStartUp().complete());
        for (ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux})
            QCOMPARE(tableDump(loaded.table(kind)), tableDump(saved.table(kind)));

        // A save that cannot write leaves the files as they were and says which.
        QVERIFY(QFile::setPermissions(fileOf("ALARMAUX.DAT"), QFileDevice::ReadOwner));
        const QByteArray before = readBytes(fileOf("ALARMAUX.DAT"));
        putRow(loaded.table(ScheduleKind::Aux), 1, "19:00", "ON", "1111111", "changed");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save .*ALARMAUX.DAT"));
        const ScheduleSaveReport failed = loaded.save();
        QVERIFY(failed.buzzerSaved && !failed.auxSaved && failed.holidaysSaved);
        QCOMPARE(readBytes(fileOf("ALARMAUX.DAT")), before);
        QFile::setPermissions(fileOf("ALARMAUX.DAT"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_GUILESS_MAIN(TestScheduleBook)
#include "tst_schedule_book.moc"
