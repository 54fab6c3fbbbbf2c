/*
 * Exercises the holidays table end to end: the cell set-up and date checking on a TestGrid,
 * HOLIDAY.DAT saved and loaded by ScheduleBook, the sort and check run when the operator leaves
 * the table, and the insert and delete keys. initTestCase points drive H: at a temporary folder
 * through QUELLMARK_DRIVE_H and installs the scripted presenter for the whole run. init then
 * empties that folder, recreates QUELMARK and clears the recorded boxes and answers, so each test
 * starts with no file and no boxes. File tests write bytes, load or save a book, and compare the
 * table or the bytes read back.
 */
#include "ScheduleTestSupport.h"
#include "ScriptedPresenter.h"
#include "TestGrid.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/HolidayTable.h"
#include "schedule/ScheduleBook.h"
#include "schedule/ScheduleEditing.h"
#include "schedule/ScheduleSave.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// The holidays table: its cells, its file HOLIDAY.DAT on a real drive folder (the
// schedule book's), its leave handler and editing keys.
class TestHolidayTable : public QObject {
    Q_OBJECT
private:
    // Drive H: resolves to this temporary folder through the environment variable set in
    // initTestCase. The folder is removed together with the object.
    QTemporaryDir drive;
    // Records each box shown, with texts() giving their texts in order, and hands out the queued
    // answers.
    ScriptedPresenter boxes;
    // Created once in initTestCase and held to the end, so boxes from every test reach boxes.
    std::unique_ptr<qm::ScopedPresenter> presenterGuard;
    // The drive letter every book here is built with. Its folder comes from QUELLMARK_DRIVE_H.
    const QString DataDrive = QStringLiteral("H:");

    QString file() const { return holidayFilePath(DataDrive); }
    // The holidays file had a problem at the load that gave `report`.
    static bool holidayProblem(const ScheduleLoadReport& report) {
        return report.problemFiles.contains(QStringLiteral("HOLIDAY.DAT"));
    }

    // Fills one row's FROM, TO, the three tick cells and DESCRIPTION, and leaves RUN AS as it is.
    // The ticks go YEARLY, BUZZER, AUX in adjacent columns, so "011" is a one-off row silencing
    // both tables.
    template <typename Table>
    static void putHoliday(Table& table, int row, const QString& from, const QString& to,
                           const QString& ticks, const QString& description) {
        SpreadModel& cells = cellsOf(table);
        cells.setCellText(row, HolidayFromCol, from);
        cells.setCellText(row, HolidayToCol, to);
        for (int i = 0; i < 3; ++i)
            cells.setCellText(row, HolidayYearlyCol + i, ticks.mid(i, 1));
        cells.setCellText(row, HolidayDescriptionCol, description);
    }

private slots:
    // The variable is set before any ScheduleBook exists, so every book built later uses the
    // temporary folder for H:.
    void initTestCase() {
        QVERIFY(drive.isValid());
        qputenv("QUELLMARK_DRIVE_H", drive.path().toLocal8Bit());
        presenterGuard = std::make_unique<qm::ScopedPresenter>(boxes);
    }
    void init() {
        boxes.boxes.clear();
        boxes.answers.clear();
        // Removing the whole folder and remaking QUELMARK drops HOLIDAY.DAT and any unread copies
        // left by an earlier test.
        QDir(drive.path()).removeRecursively();
        QVERIFY(QDir().mkpath(drive.filePath("QUELMARK")));
    }

    // A new holidays table has 120 data rows under header row 0, and 7 columns. Every new row
    // reads as not yearly, silencing buzzer and aux, with an empty RUN AS.
    void setUpGivesHeadersKindsAndTicks() {
        TestGrid grid(HolidayRows, HolidayCols);
        setUpHolidayTable(grid.cells());
        QCOMPARE(grid.MaxRows(), 120);
        QCOMPARE(grid.MaxCols(), 7);
        QCOMPARE(rowTexts(grid, 0),
                 (QStringList{"FROM", "TO", "YEARLY", "BUZZER", "AUX", "RUN AS", "DESCRIPTION"}));
        QCOMPARE(rowTexts(grid, 1), (QStringList{"", "", "0", "1", "1", "", ""}));
        QCOMPARE(rowTexts(grid, 120), (QStringList{"", "", "0", "1", "1", "", ""}));
        QCOMPARE(grid.cells().cell(7, HolidayToCol).format.kind, CellKind::Date);
        QCOMPARE(grid.cells().cell(7, HolidayAuxCol).format.kind, CellKind::CheckBox);
        // RUN AS: a list of the empty choice and the tables' day headers, nothing typed.
        const CellFormat& runAs = grid.cells().cell(7, HolidayRunAsCol).format;
        QCOMPARE(runAs.kind, CellKind::Choice);
        QCOMPARE(runAs.choices, (QStringList{"", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"}));
        QVERIFY(!runAs.choiceEditable);
    }

    // Only the yyyy-MM-dd form of a real date is taken. Any other text leaves the cell's earlier
    // 2026-01-01. Blanks are trimmed, and an empty text clears the cell.
    void dateCellsTakeOnlyRealDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a date") << "2027-05-01"
                                << "2027-05-01";
        QTest::newRow("29 February of a leap year") << "2028-02-29"
                                                    << "2028-02-29";
        QTest::newRow("29 February of a common year") << "2027-02-29"
                                                      << "2026-01-01";
        QTest::newRow("31 April") << "2027-04-31"
                                  << "2026-01-01";
        QTest::newRow("month 13") << "2027-13-01"
                                  << "2026-01-01";
        QTest::newRow("short form") << "2027-5-1"
                                    << "2026-01-01";
        QTest::newRow("another order") << "01.05.2027"
                                       << "2026-01-01";
        QTest::newRow("blanks around") << " 2027-05-01 "
                                       << "2027-05-01";
        QTest::newRow("cleared") << ""
                                 << "";
    }
    void dateCellsTakeOnlyRealDates() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TestGrid grid(HolidayRows, HolidayCols);
        setUpHolidayTable(grid.cells());
        grid.cells().setCellText(3, HolidayFromCol, "2026-01-01");
        // Typed through the cell's editor, as the operator types it.
        const QModelIndex index = grid.model()->index(2, HolidayFromCol - 1);
        std::unique_ptr<QWidget> editor(grid.itemDelegateForIndex(index)->createEditor(
            grid.viewport(), QStyleOptionViewItem(), index));
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(line);
        line->setText(typed.trimmed()); // the editor takes no blanks; the model trims
        grid.itemDelegateForIndex(index)->setModelData(line, grid.model(), index);
        QCOMPARE(grid.cellText(3, HolidayFromCol), typed == "cleared" ? "" : kept);
        // The table data refuses the same texts from any other writer.
        grid.cells().setCellText(4, HolidayToCol, "2026-01-01");
        grid.cells().setCellText(4, HolidayToCol, typed);
        QCOMPARE(grid.cellText(4, HolidayToCol), kept);
    }

    // Rows 1, 3 and 4 are filled and row 2 is left empty. The file holds only the three filled
    // rows, in order, after a six-column header because no row uses RUN AS.
    void fileRoundTripHoldsOnlyRowsWithData() {
        ScheduleBook savedBook(DataDrive);
        SpreadModel& saved = savedBook.holidays();
        putHoliday(saved, 1, "2026-12-24", "2027-01-02", "111", "Christmas, \"week\"");
        putHoliday(saved, 3, "2027-05-01", "", "001", "May Day");
        putHoliday(saved, 4, "2028-02-29", "", "110", QStringLiteral("Schaltjahr – 閏日"));
        QVERIFY(savedBook.save().holidaysSaved);
        QVERIFY(boxes.boxes.isEmpty()); // the book asks nothing
        // Lines end in CRLF. A description with a comma or quotes is quoted, with its quotes
        // doubled. Non-ASCII text is written as UTF-8.
        QCOMPARE(readBytes(file()), QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                                               "2026-12-24,2027-01-02,1,1,1,\"Christmas, "
                                               "\"\"week\"\"\"\r\n"
                                               "2027-05-01,,0,0,1,May Day\r\n"
                                               "2028-02-29,,1,1,0,") +
                                        QStringLiteral("Schaltjahr – 閏日").toUtf8() + "\r\n");

        ScheduleBook loadedBook(DataDrive);
        SpreadModel& loaded = loadedBook.holidays();
        // Text typed into row 9 before the load must not survive it: after loading, row 9 reads as
        // a new row.
        putHoliday(loaded, 9, "2030-01-01", "", "111", "replaced");
        QVERIFY(!holidayProblem(loadedBook.loadAtStartUp()));
        QCOMPARE(loaded.maxRows(), 120);
        // The empty row 2 is closed up, so saved rows 1, 3 and 4 come back as rows 1, 2 and 3.
        QCOMPARE(rowTexts(loaded, 1), rowTexts(saved, 1));
        QCOMPARE(rowTexts(loaded, 2), rowTexts(saved, 3));
        QCOMPARE(rowTexts(loaded, 3), rowTexts(saved, 4));
        // Rows past the file's take the set-up of a new row, cell kinds included.
        QCOMPARE(rowTexts(loaded, 9), (QStringList{"", "", "0", "1", "1", "", ""}));
        QCOMPARE(loaded.cell(9, HolidayFromCol).format.kind, CellKind::Date);
    }

    // RUN AS in HOLIDAY.DAT: a file of six columns loads and saves as it was; the
    // seventh column is read in any case (Thursday also as "Thu"), written in the
    // headers' form, and only while a row uses it.
    void runAsColumnInTheFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("runAs"); // the RUN AS cells of the rows loaded
        QTest::addColumn<QString>("leftOut");   // the reason a line is left out; empty: none
        QTest::addColumn<QByteArray>("saved");  // empty: the file as it was

        const QByteArray six = "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n";
        const QByteArray seven = "FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION\r\n";
        // Six columns in gives six out: the bytes saved equal the bytes read.
        QTest::newRow("six columns: kept byte for byte")
            << six + "2026-12-24,2027-01-01,1,1,1,Christmas\r\n2027-05-01,,0,1,0,May Day\r\n"
            << QStringList{"", ""} << "" << QByteArray();
        // The values sat, THU and Thr load as the headers' Sat and Thr, and the save writes those
        // forms.
        QTest::newRow("seven columns, any case")
            << seven + "2027-12-24,,0,1,1,sat,Short day\r\n2027-06-03,,0,1,1,THU,Moved\r\n"
                       "2027-06-10,,0,0,1,Thr,Relay\r\n2027-08-02,,0,1,1,,Shutdown\r\n"
            << QStringList{"Sat", "Thr", "Thr", ""} << ""
            << seven + "2027-12-24,,0,1,1,Sat,Short day\r\n2027-06-03,,0,1,1,Thr,Moved\r\n"
                       "2027-06-10,,0,0,1,Thr,Relay\r\n2027-08-02,,0,1,1,,Shutdown\r\n";
        // Seven columns with every RUN AS empty save back as six.
        QTest::newRow("seven columns, none used: saved as six")
            << seven + "2027-05-01,,0,1,1,,May Day\r\n"
            << QStringList{""} << "" << six + "2027-05-01,,0,1,1,May Day\r\n";
        QTest::newRow("no weekday: the row is left out")
            << seven + "2027-05-01,,0,1,1,Saturday,May Day\r\n2027-05-08,,0,1,1,Sun,Open day\r\n"
            << QStringList{"Sun"}
            << "line 2 left out: column 6: \"Saturday\" is not a weekday (Mon to Sun) to run as"
            << seven + "2027-05-08,,0,1,1,Sun,Open day\r\n";
        // A row with a seventh field in a six-column file is dropped, and the file stays at six
        // columns.
        QTest::newRow("a row of seven in a file of six is left out")
            << six + "2027-05-01,,0,1,1,Sat,May Day\r\n2027-05-08,,0,1,1,Open day\r\n"
            << QStringList{""} << "line 2 left out: it has 7 fields, the file has 6 columns"
            << six + "2027-05-08,,0,1,1,Open day\r\n";
    }
    void runAsColumnInTheFile() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, runAs);
        QFETCH(QString, leftOut);
        QFETCH(QByteArray, saved);
        QVERIFY(writeBytes(this->file(), file));
        ScheduleBook book(DataDrive);
        if (!leftOut.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QRegularExpression::escape(leftOut) + "$"));
        QCOMPARE(holidayProblem(book.loadAtStartUp()), !leftOut.isEmpty());
        const SpreadModel& HGrid = book.holidays();
        QCOMPARE(HGrid.maxCols(), HolidayCols);
        QCOMPARE(HGrid.cell(0, HolidayRunAsCol).text, "RUN AS");
        // Loaded rows fill from row 1 without gaps, so the last row with data equals their count.
        QCOMPARE(HGrid.lastRowWithData(), runAs.size());
        for (int row = 1; row <= runAs.size(); ++row) {
            QCOMPARE(HGrid.cell(row, HolidayRunAsCol).text, runAs.at(row - 1));
            QVERIFY(!HGrid.cell(row, HolidayDescriptionCol).text.isEmpty());
        }
        QVERIFY(book.save().holidaysSaved);
        // An empty expected save means the file must come back unchanged.
        QCOMPARE(readBytes(this->file()), saved.isEmpty() ? file : saved);
    }

    // A row the operator gives a RUN AS day writes the seventh column; taking it away
    // again writes the file of six columns.
    void runAsChosenInTheTableWritesTheColumn() {
        ScheduleBook book(DataDrive);
        SpreadModel& HGrid = book.holidays();
        putHoliday(HGrid, 1, "2027-05-01", "", "011", "May Day");
        // One row with RUN AS is enough to switch the file to seven columns. The ticks "011" give
        // BUZZER 1 and AUX 1.
        HGrid.setCellText(1, HolidayRunAsCol, "Sun");
        QVERIFY(book.save().holidaysSaved);
        QCOMPARE(readBytes(file()), QByteArray("FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION\r\n"
                                               "2027-05-01,,0,1,1,Sun,May Day\r\n"));
        // Clearing the only RUN AS returns the file to six columns.
        HGrid.setCellText(1, HolidayRunAsCol, "");
        QVERIFY(book.save().holidaysSaved);
        QCOMPARE(readBytes(file()), QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                                               "2027-05-01,,0,1,1,May Day\r\n"));
    }

    void missingFileMeansNoHolidaysAndNoNewFile() {
        ScheduleBook book(DataDrive);
        SpreadModel& HGrid = book.holidays();
        // With no HOLIDAY.DAT, the load leaves an empty table and reports no problem.
        QVERIFY(!holidayProblem(book.loadAtStartUp())); // not a problem
        QCOMPARE(HGrid.lastRowWithData(), 0);
        QVERIFY(book.save().holidaysSaved);
        QVERIFY(!QFileInfo::exists(file())); // a plant without holidays gets no file
        QVERIFY(boxes.boxes.isEmpty());
        // Once the file is there, emptying the table writes the header alone.
        putHoliday(HGrid, 1, "2027-05-01", "", "011", "May Day");
        QVERIFY(book.save().holidaysSaved);
        HGrid.deleteRow(1);
        QVERIFY(book.save().holidaysSaved);
        QCOMPARE(readBytes(file()), QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"));
    }

    void badRowsAreLeftOutAndTheFileKept() {
        QVERIFY(writeBytes(file(), "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                                   "2027-02-29,,0,1,1,Not a day\r\n"
                                   "2027-05-01,,0,1,1,May Day\r\n"
                                   "2027-08-02,2027-08-13,maybe,1,1,Shutdown\r\n"
                                   "2028-02-29,,1,1,1,Leap\r\n"));
        ScheduleBook book(DataDrive);
        const SpreadModel& HGrid = book.holidays();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("line 2 left out: column 1: "
                                                              "\"2027-02-29\" is not a date"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("line 4 left out: column 3"));
        QVERIFY(holidayProblem(book.loadAtStartUp())); // a problem: rows left out
        QCOMPARE(HGrid.cell(1, HolidayDescriptionCol).text, "May Day");
        QCOMPARE(HGrid.cell(2, HolidayDescriptionCol).text, "Leap");
        QCOMPARE(HGrid.lastRowWithData(), 2);
        // The file the operator typed is kept beside the one the next save writes.
        QVERIFY(book.save().holidaysSaved);
        // After the save, exactly one copy named HOLIDAY.DAT.unread-* sits in QUELMARK.
        const QStringList kept =
            QDir(drive.filePath("QUELMARK")).entryList({"HOLIDAY.DAT.unread-*"});
        QCOMPARE(kept.size(), 1);
    }

    // A row the file gives backwards is a problem of the file as soon as it loads,
    // told in the log (start-up shows it on Display); the box waits for the leave.
    void backwardRowsInTheFileAreAProblem() {
        QVERIFY(writeBytes(file(), "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                                   "2027-05-01,,0,1,1,May Day\r\n"
                                   "2027-05-10,2027-05-01,0,1,1,Backwards\r\n"
                                   "2027-09-09,2027-09-01,0,1,1,Also backwards\r\n"));
        ScheduleBook book(DataDrive);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("HOLIDAY.DAT: holiday rows with TO before FROM: "
                                                "2, 3; they silence nothing until corrected$"));
        QVERIFY(holidayProblem(book.loadAtStartUp()));
        QCOMPARE(book.holidays().cell(2, HolidayDescriptionCol).text, "Backwards");
        QVERIFY(boxes.boxes.isEmpty());
        // Every row was read: the next save keeps no copy of the file.
        QVERIFY(book.save().holidaysSaved);
        QVERIFY(QDir(drive.filePath("QUELMARK")).entryList({"HOLIDAY.DAT.unread-*"}).isEmpty());
    }

    void unreadableFileLeavesTheTable_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The explicit length 10 keeps the bytes after the NUL, which a plain C string would cut
        // off.
        QTest::newRow("binary") << QByteArray("FROM,TO\0\x01\x02", 10);
        QTest::newRow("not UTF-8") << QByteArray("FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                                                 "2027-05-01,,0,1,1,\xff\xfe\r\n");
        // A schedule file's header in place of the holidays header counts as unreadable, and so
        // does an empty file.
        QTest::newRow("a schedule file") << QByteArray(
            "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n07:00,#####,1,1,1,1,1,0,0,\r\n");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFileLeavesTheTable() {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeBytes(file(), bytes));
        ScheduleBook book(DataDrive);
        // A row typed before the load is compared cell by cell with tableDump, showing that a
        // failed load changes neither text nor cell kind.
        putHoliday(book.holidays(), 1, "2027-05-01", "", "011", "typed before");
        const auto before = tableDump(book.holidays());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load .*HOLIDAY.DAT"));
        QVERIFY(holidayProblem(book.loadAtStartUp()));
        QCOMPARE(tableDump(book.holidays()), before);
    }

    // The Save button with the schedule folder gone: the holidays have a box of
    // their own, after those of the schedule files.
    void failedSaveShowsItsOwnBox() {
        // With QUELMARK removed, the save fails. saveSchedules returns false, and the holidays box
        // comes after both schedule boxes.
        QVERIFY(QDir(drive.filePath("QUELMARK")).removeRecursively());
        ScheduleBook book(DataDrive);
        putHoliday(book.holidays(), 1, "2027-05-01", "", "011", "May Day");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save .*HOLIDAY.DAT"));
        QVERIFY(!saveSchedules(book));
        QCOMPARE(boxes.texts(), (QStringList{"Error Saving Schedule", "Error Saving Schedule",
                                             "Error Saving Holidays"}));
    }

    // Rows are put at 1, 3, 4 and 6 with gaps. Sorting by FROM packs them as Christmas 2026-12-24,
    // Backwards 2027-05-10, Shutdown 2027-08-02 and Also backwards 2027-09-09. The backward rows
    // are named by their new numbers, 2 and 4.
    void leavingSortsByFromAndNamesBackwardRows() {
        TestGrid grid(HolidayRows, HolidayCols);
        setUpHolidayTable(grid.cells());
        putHoliday(grid, 1, "2027-08-02", "2027-08-13", "011", "Shutdown");
        putHoliday(grid, 3, "2027-05-10", "2027-05-01", "011", "Backwards");
        putHoliday(grid, 4, "2026-12-24", "2027-01-02", "111", "Christmas");
        putHoliday(grid, 6, "2027-09-09", "2027-09-01", "011", "Also backwards");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("TO before FROM"));
        QCOMPARE(sortAndCheckHolidays(grid), (QList<int>{2, 4}));
        QCOMPARE(grid.cellText(1, HolidayDescriptionCol), "Christmas");
        QCOMPARE(grid.cellText(2, HolidayDescriptionCol), "Backwards");
        QCOMPARE(grid.cellText(3, HolidayDescriptionCol), "Shutdown");
        QCOMPARE(grid.cellText(4, HolidayDescriptionCol), "Also backwards");
        // One box, shown with the critical icon, names all the backward rows, in plural wording
        // for two.
        QCOMPARE(boxes.texts(), QStringList{"Holiday Rows 2, 4: TO Is Before FROM. These Rows "
                                            "Silence Nothing Until They Are Corrected."});
        QCOMPARE(qm::BoxStyle::iconOf(boxes.boxes.front().style), qm::BoxStyle::Critical);

        boxes.boxes.clear();
        // An empty TO makes row 4 a single day, no longer backward, so only row 2 is named, in the
        // singular.
        grid.cells().setCellText(4, HolidayToCol, "");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("TO before FROM"));
        QCOMPARE(sortAndCheckHolidays(grid), QList<int>{2});
        QCOMPARE(boxes.texts(), QStringList{"Holiday Row 2: TO Is Before FROM. The Row Silences "
                                            "Nothing Until It Is Corrected."});
        boxes.boxes.clear();
        // With TO 2027-05-12 after FROM 2027-05-10, no row is named and no box is shown.
        grid.cells().setCellText(2, HolidayToCol, "2027-05-12");
        QCOMPARE(sortAndCheckHolidays(grid), QList<int>{});
        QVERIFY(boxes.boxes.isEmpty());
    }

    void insertedRowSilencesBothTables() {
        TestGrid grid(HolidayRows, HolidayCols);
        setUpHolidayTable(grid.cells());
        // The ticks "100" make May Day yearly and silencing neither table, so it differs from a
        // new row in every tick.
        putHoliday(grid, 1, "2027-05-01", "", "100", "May Day");
        // The current cell is row 1, column 1. The scripted answer 1 is queued for any question
        // the key puts.
        grid.setCurrentIndex(grid.model()->index(0, 0));
        boxes.answers = {1};
        int key = KeyInsert, shift = ShiftCtrlOnly;
        handleScheduleKeyDown(grid, key, shift, formatHolidayRow);
        // The inserted row takes the new-row texts and pushes May Day down to row 2.
        QCOMPARE(rowTexts(grid, 1), (QStringList{"", "", "0", "1", "1", "", ""}));
        QCOMPARE(grid.cellText(2, HolidayDescriptionCol), "May Day");
        boxes.answers = {1};
        grid.setCurrentIndex(grid.model()->index(0, 0));
        // key is reassigned to KeyDelete inside the call. Deleting row 1 brings May Day back up,
        // and the last row, 120, is refilled as a new row with FROM still a date cell.
        handleScheduleKeyDown(grid, key = KeyDelete, shift, formatHolidayRow);
        QCOMPARE(rowTexts(grid, 1), (QStringList{"2027-05-01", "", "1", "0", "0", "", "May Day"}));
        QCOMPARE(rowTexts(grid, 120), (QStringList{"", "", "0", "1", "1", "", ""}));
        QCOMPARE(grid.cells().cell(120, HolidayFromCol).format.kind, CellKind::Date);
    }
};

// A full application is needed here for the TestGrid and the line editor it creates.
QTEST_MAIN(TestHolidayTable)
#include "tst_holiday_table.moc"
