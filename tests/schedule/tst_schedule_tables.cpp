/*
 * Checks how the schedule book sets up, loads, refreshes and saves its buzzer and aux tables. Each
 * test builds a fresh Tables, whose ScheduleBook owns both SpreadModel tables, and prepares files
 * in the schedule folder with writeBytes or SpreadFile. It then calls loadAtStartUp, reload or
 * saveSchedules and checks cells, the ScheduleLoadReport, the bytes on disk and the boxes that the
 * ScriptedPresenter recorded. initTestCase installs the presenter once for the whole run. init
 * runs before every test, empties the recorded boxes and deletes both schedule files, so one
 * test's files never reach the next.
 */
#include "ScheduleTestSupport.h"
#include "ScriptedPresenter.h"
#include "TestGrid.h"
#include "common/AlarmCode.h"
#include "common/Clock.h"
#include "common/EventPump.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleBook.h"
#include "schedule/ScheduleGrids.h"
#include "schedule/ScheduleSave.h"
#include "schedule/SpreadFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Set-up, start-up load, refresh and save of the two schedule tables of the
// schedule book on a data drive that is a temporary folder.
class TestScheduleTables : public QObject {
    Q_OBJECT
private:
    // One temporary folder shared by all tests for the life of the test object; init resets its
    // schedule folder before each test, and it is deleted with the object.
    QTemporaryDir drive;
    // Must name the same drive that Tables passes to its ScheduleBook, so the paths the tests
    // write and read are the ones the book loads and saves.
    const QString DataDrive = QStringLiteral("T:");
    // Records every box shown while the presenter guard is alive; tests read boxes, texts() and
    // the box styles, and may set whileOpen to run code while a box stands.
    ScriptedPresenter boxes;
    // Created only in initTestCase and kept for the whole run, so every test's boxes go to the
    // scripted presenter and are never shown.
    std::unique_ptr<qm::ScopedPresenter> presenterGuard;

    // Both paths come from the program's own path function; filePathsLieInTheScheduleFolder checks
    // that they resolve to ALARM.DAT and ALARMAUX.DAT inside the temporary folder.
    QString buzzerFile() const { return scheduleFilePath(DataDrive, ScheduleKind::Buzzer); }
    QString auxFile() const { return scheduleFilePath(DataDrive, ScheduleKind::Aux); }

    // The book as the program makes it, with its two schedule tables by their
    // grids' names.
    struct Tables {
        // Grid and AGrid are references into this book, declared after it so that they bind only
        // once the book is built. Each Tables value therefore holds its own independent pair of
        // tables.
        ScheduleBook book{QStringLiteral("T:")};
        SpreadModel& Grid = book.table(ScheduleKind::Buzzer);
        SpreadModel& AGrid = book.table(ScheduleKind::Aux);
    };

private slots:
    void initTestCase() {
        QVERIFY(drive.isValid());
        // Set before any book resolves a path, so drive T: leads into the temporary folder, as the
        // path test confirms.
        qputenv("QUELLMARK_DRIVE_T", drive.path().toLocal8Bit());
        presenterGuard = std::make_unique<qm::ScopedPresenter>(boxes);
    }
    void init() {
        boxes.boxes.clear();
        boxes.answers.clear();
        // Recreates the schedule folder on every run, because saveIntoMissingFolderShowsTwoErrors
        // deletes it.
        QDir(drive.path()).mkpath("QUELMARK");
        QFile::remove(buzzerFile());
        QFile::remove(auxFile());
    }

    void filePathsLieInTheScheduleFolder() {
        QCOMPARE(buzzerFile(), drive.path() + "/QUELMARK/ALARM.DAT");
        QCOMPARE(auxFile(), drive.path() + "/QUELMARK/ALARMAUX.DAT");
    }

    // Each choice is followed by one tab, so an empty choice appears as a bare tab. For the buzzer
    // it comes first, giving the leading tab. For aux it comes last, giving the two tabs at the
    // end. The buzzer list has the empty entry, 3 patterns and 15 second counts: 19 choices.
    void setUpGivesHeadersKindsListsAndTicks_data() {
        QTest::addColumn<ScheduleKind>("kind");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("choiceText");
        QTest::addColumn<QStringList>("choices");
        const QStringList days{"Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
        QStringList buzzerChoices{"", "#####", "##-##", "#-#-#"};
        for (int s = 1; s <= 15; ++s)
            buzzerChoices << QStringLiteral("%1 SEC").arg(s);
        QTest::newRow("buzzer") << ScheduleKind::Buzzer
                                << QStringList{"TIME", "Alarm"} + days + QStringList{"DESCRIPTION"}
                                << "\t#####\t##-##\t#-#-#\t1 SEC\t2 SEC\t3 SEC\t4 SEC\t5 SEC\t6 "
                                   "SEC\t7 SEC\t8 SEC\t9 SEC"
                                   "\t10 SEC\t11 SEC\t12 SEC\t13 SEC\t14 SEC\t15 SEC\t"
                                << buzzerChoices;
        QTest::newRow("aux") << ScheduleKind::Aux
                             << QStringList{"TIME", "O/C"} + days + QStringList{"DESCRIPTION"}
                             << "ON\tOFF\tALA\tALB\t\t"
                             << QStringList{"ON", "OFF", "ALA", "ALB", ""};
    }
    // Sets up a bare TestGrid as the program does, then samples the first row, a middle row and
    // the last row for cell formats and defaults, and checks column widths.
    void setUpGivesHeadersKindsListsAndTicks() {
        QFETCH(ScheduleKind, kind);
        QFETCH(QStringList, headers);
        QFETCH(QString, choiceText);
        QFETCH(QStringList, choices);
        QCOMPARE(scheduleChoiceList(kind), choiceText);

        TestGrid grid;
        setUpScheduleTable(grid.cells(), kind);
        setUpScheduleGrid(grid);
        QCOMPARE(rowTexts(grid, 0), headers);
        for (int row : {1, 60, ScheduleRows}) {
            const SpreadModel& cells = grid.cells();
            QCOMPARE(cells.cell(row, TimeCol).format, CellFormat::time(true, false));
            QCOMPARE(cells.cell(row, ActionCol).format.kind, CellKind::Choice);
            QCOMPARE(cells.cell(row, ActionCol).format.choices, choices);
            QVERIFY(cells.cell(row, ActionCol).format.choiceEditable);
            for (int col = FirstDayCol; col <= LastDayCol; ++col) {
                QCOMPARE(cells.cell(row, col).format, CellFormat::checkBox(true));
                // A fresh row has all seven days ticked and every other column empty, as the
                // row-text check below confirms.
                QCOMPARE(cells.cell(row, col).text, QStringLiteral("1"));
            }
            QCOMPARE(cells.cell(row, DescriptionCol).format.kind, CellKind::Text);
            QCOMPARE(rowTexts(grid, row),
                     (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
        }
        // Widths are in the grid's own units and ColWidth counts columns from 1, hence at(col -
        // 1). A tolerance of 1.5 alone would accept a time column of 4.1 and a day column of 5.4,
        // so the ordering checks below are still needed.
        const QList<double> widths{5.5, 7.4, 4, 4, 4, 4, 4, 4, 4, 24.6};
        for (int col = 1; col <= ScheduleCols; ++col)
            QVERIFY2(qAbs(grid.ColWidth(col) - widths.at(col - 1)) < 1.5,
                     qPrintable(
                         QStringLiteral("column %1 is %2 wide").arg(col).arg(grid.ColWidth(col))));
        QVERIFY(grid.ColWidth(DescriptionCol) > grid.ColWidth(ActionCol));
        QVERIFY(grid.ColWidth(ActionCol) > grid.ColWidth(TimeCol));
        QVERIFY(grid.ColWidth(TimeCol) > grid.ColWidth(FirstDayCol));
    }

    // With no files, start-up still sizes both tables to ScheduleRows with their headers, leaves
    // only the header row holding data, and shows no box.
    void firstStartWithoutFilesShowsEmptyTablesAndNoBox() {
        Tables t;
        t.book.loadAtStartUp();
        QCOMPARE(t.Grid.maxRows(), ScheduleRows);
        QCOMPARE(t.AGrid.maxRows(), ScheduleRows);
        QCOMPARE(rowTexts(t.Grid, 0).at(1), QStringLiteral("Alarm"));
        QCOMPARE(rowTexts(t.AGrid, 0).at(1), QStringLiteral("O/C"));
        QCOMPARE(t.Grid.lastRowWithData(), 0);
        QVERIFY(boxes.boxes.isEmpty());
    }

    // Saves files whose action headers differ from the default. Start-up puts "Alarm" back in the
    // buzzer header but keeps the aux file's "Relay"; a later reload shows the buzzer header
    // exactly as saved.
    void startUpWritesAlarmHeaderBackButRefreshDoesNot() {
        {
            // The inner scope destroys the first book before the second one loads the files it
            // saved.
            Tables t;
            t.Grid.setCellText(0, ActionCol, "Pattern");
            t.AGrid.setCellText(0, ActionCol, "Relay");
            QVERIFY(SpreadFile(t.Grid).save(buzzerFile()));
            QVERIFY(SpreadFile(t.AGrid).save(auxFile()));
        }
        Tables started;
        started.book.loadAtStartUp();
        QCOMPARE(started.Grid.cell(0, ActionCol).text, QStringLiteral("Alarm"));
        QCOMPARE(started.AGrid.cell(0, ActionCol).text, QStringLiteral("Relay"));

        started.book.reload();
        QCOMPARE(started.Grid.cell(0, ActionCol).text, QStringLiteral("Pattern"));
        QCOMPARE(started.AGrid.cell(0, ActionCol).text, QStringLiteral("Relay"));
        QVERIFY(boxes.boxes.isEmpty());
    }

    // Row n gets the time n/60 : n%60, zero-padded, so row 1 is "00:01" and row 61 is "01:01".
    // Start-up keeps rows 1 to 120 in order, so the last table row holds "row 120".
    void fileWithMoreRowsKeepsFirst120() {
        QByteArray bytes = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n";
        for (int row = 1; row <= 130; ++row)
            bytes += QStringLiteral("%1:%2,#####,1,1,1,1,1,0,0,row %3\n")
                         .arg(row / 60, 2, 10, QLatin1Char('0'))
                         .arg(row % 60, 2, 10, QLatin1Char('0'))
                         .arg(row)
                         .toUtf8();
        QVERIFY(writeBytes(buzzerFile(), bytes));
        Tables t;
        t.book.loadAtStartUp();
        QCOMPARE(t.Grid.maxRows(), ScheduleRows);
        QCOMPARE(t.Grid.cell(ScheduleRows, DescriptionCol).text, QStringLiteral("row 120"));
        QCOMPARE(t.Grid.cell(1, TimeCol).text, QStringLiteral("00:01"));
    }

    // A reload must discard edits made since the save, including edits in rows the saved file left
    // empty.
    void refreshReplacesUnsavedEdits() {
        Tables t;
        putRow(t.Grid, 1, "08:00", "#####", "1111100", "saved buzzer");
        putRow(t.AGrid, 1, "08:05", "ON", "1111100", "saved aux");
        QVERIFY(SpreadFile(t.Grid).save(buzzerFile()));
        QVERIFY(SpreadFile(t.AGrid).save(auxFile()));
        // Snapshots taken right after the save are what a reload must restore.
        const auto savedGrid = tableDump(t.Grid);
        const auto savedAGrid = tableDump(t.AGrid);

        putRow(t.Grid, 1, "09:00", "##-##", "0000011", "unsaved");
        putRow(t.Grid, 2, "10:00", "1 SEC", "1000000", "unsaved too");
        putRow(t.AGrid, 3, "11:00", "OFF", "0000000", "unsaved aux");
        t.book.reload();
        QCOMPARE(tableDump(t.Grid), savedGrid);
        QCOMPARE(tableDump(t.AGrid), savedAGrid);
    }

    // One file has an unterminated quote and the other holds NUL bytes. A reload that cannot read
    // them keeps the tables exactly as shown and raises no box.
    void loadKeepsTablesWhenFileIsBroken() {
        QVERIFY(writeBytes(buzzerFile(), "TIME,Alarm,\"broken"));
        QVERIFY(writeBytes(auxFile(), QByteArray("\0\0\0", 3)));
        Tables t;
        putRow(t.Grid, 1, "08:00", "#####", "1111100", "on screen");
        putRow(t.AGrid, 1, "08:05", "ON", "1111100", "on screen");
        const auto beforeGrid = tableDump(t.Grid);
        const auto beforeAGrid = tableDump(t.AGrid);
        t.book.reload();
        QCOMPARE(tableDump(t.Grid), beforeGrid);
        QCOMPARE(tableDump(t.AGrid), beforeAGrid);
        QVERIFY(boxes.boxes.isEmpty());
    }

    // What start-up reports for each state of the buzzer file, with a good aux file,
    // and what the next Save keeps of it.
    void incompleteFileIsReportedAndKeptOnSave_data() {
        // Rows: the buzzer file's bytes, whether start-up should report a problem, and the time
        // text expected in buzzer row 1 after the load.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("problem");
        QTest::addColumn<QString>("firstTime"); // row 1 after the load
        const QByteArray header = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n";
        // "06:00 AM" is read and stored as "06:00".
        QTest::newRow("complete") << header + "06:00 AM,#####,1,1,1,1,1,0,0,x\n"
                                  << false << "06:00";
        // The unreadable time drops the first row, so "07:00" moves up to row 1, and the file is
        // still reported.
        QTest::newRow("bad row") << header + "6 o'clock,#####,1,1,1,1,1,0,0,x\n"
                                             "07:00,#####,1,1,1,1,1,0,0,y\n"
                                 << true << "07:00";
        QTest::newRow("not text") << QByteArray("\0\1\2", 3) << true << "";
        QTest::newRow("other format") << QByteArray("TIME;Alarm\n06:00;#####\n") << true << "";
        QByteArray long130 = header;
        for (int row = 1; row <= 130; ++row)
            long130 += row == 125 ? ",,1,1,1,1,1,1,1,the last note\n" : ",,1,1,1,1,1,1,1,\n";
        QTest::newRow("data past row 120") << long130 << true << "";
        QByteArray blank130 = header;
        for (int row = 1; row <= 130; ++row)
            blank130 += ",,1,1,1,1,1,1,1,\n";
        QTest::newRow("empty rows past row 120") << blank130 << false << "";
    }
    // Loads each buzzer file next to a good aux file, checks the report and the loaded rows, then
    // saves and checks which files end up in the folder.
    void incompleteFileIsReportedAndKeptOnSave() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, problem);
        QFETCH(QString, firstTime);
        QVERIFY(writeBytes(buzzerFile(), bytes));
        {
            // Writes a valid aux file from a separate book, so that only the buzzer file varies
            // between rows.
            Tables good;
            putRow(good.AGrid, 1, "08:05", "ON", "1111100", "fan");
            QVERIFY(SpreadFile(good.AGrid).save(auxFile()));
        }
        // A fixed clock makes the name of the kept copy predictable: its date and time form the
        // ".unread-" suffix checked after the save.
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(7, 29, 55)));
        qm::ScopedClock useClock(clock);

        Tables t;
        const ScheduleLoadReport report = t.book.loadAtStartUp();
        QCOMPARE(report.complete(), !problem);
        // When the report is incomplete, displayText replaces the given status text with a problem
        // message that names the file; when complete, it returns the given text.
        QCOMPARE(report.displayText("READY."),
                 problem ? QStringLiteral("SCHEDULE FILE PROBLEM: ALARM.DAT") : "READY.");
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(t.Grid.maxRows(), ScheduleRows);
        QCOMPARE(t.Grid.cell(1, TimeCol).text, firstTime);
        QCOMPARE(t.AGrid.cell(1, DescriptionCol).text, QStringLiteral("fan"));

        // The save writes the current tables. When the buzzer file was not fully read, its
        // original bytes stay on disk under the suffixed name, so the folder holds three files
        // instead of two.
        QVERIFY(saveSchedules(t.book));
        const QString kept = buzzerFile() + ".unread-20261214-072955";
        QCOMPARE(QFile::exists(kept), problem);
        if (problem)
            QCOMPARE(readBytes(kept), bytes);
        const QStringList files = QDir(drive.filePath("QUELMARK")).entryList(QDir::Files);
        QCOMPARE(files.size(), problem ? 3 : 2);
        // init removes only the two schedule files, so the kept copy is deleted here to keep later
        // file counts right.
        QFile::remove(kept);
    }

    // Both files fail to load: the buzzer file is not a schedule and the aux row has the
    // impossible time 25:00. The message names both files, buzzer first, separated by a comma.
    void bothFilesNamedAndRefreshClearsTheProblem() {
        QVERIFY(writeBytes(buzzerFile(), "not a schedule"));
        QVERIFY(writeBytes(auxFile(), "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n"
                                      "25:00,ON,1,1,1,1,1,0,0,x\n"));
        Tables t;
        const ScheduleLoadReport started = t.book.loadAtStartUp();
        QCOMPARE(started.displayText("READY."),
                 QStringLiteral("SCHEDULE FILE PROBLEM: ALARM.DAT, ALARMAUX.DAT"));

        // The operator mends both files and refreshes: the problem goes from Display,
        // and a Save no longer keeps the (now read) files.
        QVERIFY(writeBytes(buzzerFile(), "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n"
                                         "06:00,#####,1,1,1,1,1,0,0,x\n"));
        QVERIFY(writeBytes(auxFile(), "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n"
                                      "05:00 PM,ON,1,1,1,1,1,0,0,x\n"));
        const ScheduleLoadReport refreshed = t.book.reload();
        QVERIFY(refreshed.complete());
        // A complete report turns its own problem message back into "READY." and passes any other
        // text through unchanged.
        QCOMPARE(refreshed.displayText(started.displayText("READY.")), QStringLiteral("READY."));
        QCOMPARE(refreshed.displayText("3 Scheduled Items."), QStringLiteral("3 Scheduled Items."));
        // "05:00 PM" is stored in 24-hour form as "17:00".
        QCOMPARE(t.AGrid.cell(1, TimeCol).text, QStringLiteral("17:00"));
        // The reload read both files, so this save keeps no unread copy and the folder holds
        // exactly the two schedule files.
        QVERIFY(saveSchedules(t.book));
        QCOMPARE(QDir(drive.filePath("QUELMARK")).entryList(QDir::Files),
                 (QStringList{"ALARM.DAT", "ALARMAUX.DAT"}));
    }

    void successfulSaveShowsOneNotice() {
        Tables t;
        putRow(t.Grid, 1, "08:00", "#####", "1111100", "lunch");
        putRow(t.AGrid, 1, "08:05", "ALA", "1111100", "fan");
        QStringList order;
        // The hook records every event pump; the save must pump exactly once.
        qm::ScopedEventHook hook([&] { order << "events"; });
        QVERIFY(saveSchedules(t.book));
        QCOMPARE(order, QStringList{"events"});
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.front().text, QStringLiteral("Schedule Saved"));
        QCOMPARE(boxes.boxes.front().style, qm::BoxStyle::Exclamation);

        // A second book reading the saved files must show exactly what the first one held.
        Tables back;
        back.book.reload();
        QCOMPARE(tableDump(back.Grid), tableDump(t.Grid));
        QCOMPARE(tableDump(back.AGrid), tableDump(t.AGrid));
    }

    // With the folder gone, each schedule file fails on its own: the save returns false, shows two
    // Critical boxes, and does not recreate the folder.
    void saveIntoMissingFolderShowsTwoErrors() {
        QVERIFY(QDir(drive.filePath("QUELMARK")).removeRecursively());
        Tables t;
        QVERIFY(!saveSchedules(t.book));
        QCOMPARE(boxes.texts(), (QStringList{"Error Saving Schedule", "Error Saving Schedule"}));
        for (const auto& box : boxes.boxes)
            QCOMPARE(box.style, qm::BoxStyle::Critical);
        QVERIFY(!QDir(drive.filePath("QUELMARK")).exists());
    }

    void failedBuzzerSaveStillSavesAux() {
        QVERIFY(writeBytes(buzzerFile(), "kept\r\n"));
        // Made read-only so that only the buzzer write fails. The failure shows a single error box
        // and no "Schedule Saved" notice.
        QVERIFY(QFile::setPermissions(buzzerFile(), QFileDevice::ReadOwner));
        Tables t;
        putRow(t.AGrid, 1, "08:05", "OFF", "1111100", "fan off");
        QVERIFY(!saveSchedules(t.book));
        QCOMPARE(boxes.texts(), QStringList{"Error Saving Schedule"});
        QCOMPARE(readBytes(buzzerFile()), QByteArray("kept\r\n"));
        // Reads the aux file back through a separate table to prove it was written although the
        // buzzer save failed.
        ScheduleTable back(ScheduleKind::Aux);
        QVERIFY(SpreadFile(back).load(auxFile()));
        QCOMPARE(rowTexts(back, 1).last(), QStringLiteral("fan off"));
        // Restores the write permission so init can delete the file before the next test.
        QFile::setPermissions(buzzerFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Save writes every file before its first box: with the box left open (a power
    // cut while it stands) everything that could be saved is on disk. The boxes are
    // those a save has always shown, in their order.
    void everyFileIsOnDiskWhenTheFirstBoxShows_data() {
        // Rows: the file made read-only (empty for none) and the texts of the boxes that the save
        // shows, in order.
        QTest::addColumn<QString>("failing"); // the file that cannot be written
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all saved") << "" << QStringList{"Schedule Saved"};
        QTest::newRow("buzzer file fails") << "ALARM.DAT" << QStringList{"Error Saving Schedule"};
        QTest::newRow("aux file fails")
            << "ALARMAUX.DAT" << QStringList{"Schedule Saved", "Error Saving Schedule"};
        QTest::newRow("holidays file fails")
            << "HOLIDAY.DAT" << QStringList{"Schedule Saved", "Error Saving Holidays"};
    }
    // All three files start as "old" and the failing one is read-only. The first box snapshots
    // which files already hold new data; later boxes are ignored because of the non-empty guard.
    void everyFileIsOnDiskWhenTheFirstBoxShows() {
        QFETCH(QString, failing);
        QFETCH(QStringList, texts);
        const QString folder = drive.filePath("QUELMARK");
        const QStringList names{"ALARM.DAT", "ALARMAUX.DAT", "HOLIDAY.DAT"};
        for (const QString& name : names) {
            QVERIFY(writeBytes(QDir(folder).filePath(name), "old\r\n"));
            if (name == failing)
                QVERIFY(QFile::setPermissions(QDir(folder).filePath(name), QFileDevice::ReadOwner));
        }
        Tables t;
        // The holidays table is part of the same book and goes to HOLIDAY.DAT in the same save.
        SpreadModel& HGrid = t.book.holidays();
        putRow(t.Grid, 1, "08:00", "#####", "1111100", "lunch");
        putRow(t.AGrid, 1, "08:05", "ALA", "1111100", "fan");
        HGrid.setCellText(1, HolidayFromCol, "2027-05-01");
        HGrid.setCellText(1, HolidayDescriptionCol, "May Day");

        QStringList onDiskAtFirstBox;
        boxes.whileOpen = [&] {
            if (!onDiskAtFirstBox.isEmpty())
                return;
            for (const QString& name : names)
                onDiskAtFirstBox << name + (readBytes(QDir(folder).filePath(name)) == "old\r\n"
                                                ? QStringLiteral(" old")
                                                : QStringLiteral(" new"));
        };
        // The return value varies by row; the boxes and the snapshot carry the checks.
        saveSchedules(t.book);
        boxes.whileOpen = nullptr;
        QCOMPARE(boxes.texts(), texts);
        QStringList expected;
        for (const QString& name : names)
            expected << name + (name == failing ? " old" : " new");
        // Every writable file must already be new when the first box opens; only the failing file
        // stays old.
        QCOMPARE(onDiskAtFirstBox, expected);
        // Write permission goes back before each removal; init does not delete HOLIDAY.DAT, so
        // this cleanup is needed.
        for (const QString& name : names) {
            QFile::setPermissions(QDir(folder).filePath(name),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(QDir(folder).filePath(name));
        }
    }

    // A read-only aux file still lets the buzzer save show its notice, followed by the error box,
    // and leaves the aux bytes untouched.
    void failedAuxSaveShowsErrorAfterNotice() {
        QVERIFY(writeBytes(auxFile(), "kept\r\n"));
        QVERIFY(QFile::setPermissions(auxFile(), QFileDevice::ReadOwner));
        Tables t;
        QVERIFY(!saveSchedules(t.book));
        QCOMPARE(boxes.texts(), (QStringList{"Schedule Saved", "Error Saving Schedule"}));
        QCOMPARE(readBytes(auxFile()), QByteArray("kept\r\n"));
        QFile::setPermissions(auxFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_MAIN(TestScheduleTables)
#include "tst_schedule_tables.moc"
