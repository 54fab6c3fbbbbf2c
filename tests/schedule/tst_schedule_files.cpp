/*
 * Checks SpreadFile, which is bound to one schedule table and saves it to, or loads it from, a CSV
 * path. Each test builds a ScheduleTable, wraps it in a SpreadFile, and calls save or load on a
 * file in a temporary folder. It then checks the return value, lastError, lastLoadOutcome
 * (Complete, Partial, Refused or Missing), the lines left out, and the bytes on disk. After a load
 * that did not read everything, keepsBeforeSave marks the file so that the next save first copies
 * the old file under a second name. One test fixes the clock so that this copy's name can be
 * checked.
 */
#include "ScheduleTestSupport.h"
#include "common/Clock.h"
#include "schedule/SpreadFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// A table's file format: CSV in UTF-8, saved atomically. Loading takes what
// spreadsheet programs write, row by row; a file that cannot be read changes nothing.
class TestScheduleFiles : public QObject {
    Q_OBJECT
private:
    // Shared by every test in the object; each test picks its own file name, often with the data
    // tag, so rows and tests never overwrite each other's files.
    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

    // Fills rows 1, 4, 5, 6, 7 and the last row with texts that stress the CSV writer: commas,
    // doubled quotes, CRLF and LF inside a field, non-ASCII text, padding blanks and empty time
    // and action cells. Rows 2 and 3 and the header row are left as the constructor made them.
    static void fillEveryCellKind(SpreadModel& table, ScheduleKind kind) {
        const bool buzzer = kind == ScheduleKind::Buzzer;
        // The seven tick characters become the day columns in header order, Monday first; the test
        // checks the saved form of this row as ",1,1,1,1,1,0,0,".
        putRow(table, 1, "06:00", buzzer ? "#####" : "ON", "1111100", "Start, \"early\" shift");
        // rows 2 and 3 stay empty between filled rows
        putRow(table, 4, "07:05", buzzer ? "7 SEC" : "ALB", "0000000", "Line one\r\nLine two");
        // A free text in the action column is used for both kinds, so the round trip shows that an
        // action text outside the usual forms is saved and loaded unchanged.
        putRow(table, 5, "09:30", "typed action", "1010101",
               QStringLiteral("Kaffeepause – Grüße, 休憩"));
        // Ticks and a note with no time or action, and a bare LF inside the description rather
        // than CRLF.
        putRow(table, 6, "", "", "0110110", "no time, only a note\nwith LF");
        // The blanks around the description must survive, even though loading trims blanks around
        // times and ticks.
        putRow(table, 7, "12:00", buzzer ? "15 SEC" : "OFF", "1111111", " padded ");
        // Filling the very last row means every row is written and read back, which is why the
        // loaded row count must equal ScheduleRows.
        putRow(table, ScheduleRows, "23:59", buzzer ? "#-#-#" : "ALA", "0000001",
               "\"quoted\",\"twice\"");
    }

private slots:
    // Stops the whole run early if the temporary folder could not be made, since every test writes
    // into it.
    void initTestCase() { QVERIFY(folder.isValid()); }

    void roundTripKeepsEveryCell_data() {
        QTest::addColumn<ScheduleKind>("kind");
        QTest::newRow("buzzer") << ScheduleKind::Buzzer;
        QTest::newRow("aux") << ScheduleKind::Aux;
    }
    // Saves a filled table, loads it into a fresh table of the same kind and compares full dumps,
    // then checks the raw bytes.
    void roundTripKeepsEveryCell() {
        QFETCH(ScheduleKind, kind);
        ScheduleTable saved(kind);
        SpreadFile savedFile(saved);
        fillEveryCellKind(saved, kind);
        // int(kind) in the name gives each data row its own file.
        const QString file = path(QStringLiteral("roundtrip-%1.csv").arg(int(kind)));
        QVERIFY2(savedFile.save(file), qPrintable(savedFile.lastError()));

        ScheduleTable loaded(kind);
        SpreadFile loadedFile(loaded);
        // Row 2 is empty in the saved table, so this text must be cleared by the load; a load that
        // only added rows would leave it and fail the dump comparison.
        loaded.setCellText(2, DescriptionCol, "to be replaced");
        QVERIFY2(loadedFile.load(file), qPrintable(loadedFile.lastError()));
        QCOMPARE(loaded.maxRows(), ScheduleRows);
        QCOMPARE(tableDump(loaded), tableDump(saved));

        // Plain enough to read in any spreadsheet program.
        const QByteArray bytes = readBytes(file);
        // The two headers differ only in the second column. startsWith also shows that the saved
        // file begins with the header itself, with no byte-order mark before it, and uses CRLF
        // line ends.
        const QString header = kind == ScheduleKind::Buzzer
                                   ? "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                                   : "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n";
        QVERIFY(bytes.startsWith(header.toUtf8()));
        // The description holds a comma and quotes, so it is written inside quotes with each inner
        // quote doubled.
        QVERIFY(bytes.contains(",1,1,1,1,1,0,0,\"Start, \"\"early\"\" shift\"\r\n"));
        QVERIFY(bytes.contains(QStringLiteral("Kaffeepause – Grüße, 休憩").toUtf8()));
        // Every row, empty ones included, is written as one CRLF-ended line after the header,
        // giving ScheduleRows + 1 line ends. The one CRLF inside the "Line one" field is
        // subtracted from the count.
        QCOMPARE(bytes.count("\r\n") - bytes.count("Line one\r\n"), ScheduleRows + 1);
    }

    // A file as a spreadsheet may write it: a UTF-8 mark, CRLF, short and second-bearing times,
    // and lines with no content at the end.
    void spreadsheetFileWithBomAndCrlfLoads() {
        const QByteArray bytes =
            "\xEF\xBB\xBFTIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
            "7:30,##-##,1,1,1,1,1,0,0,\"Break, short\"\r\n"
            ",,0,0,0,0,0,0,0,\r\n"
            "16:45:00,3 SEC,1,0,1,0,1,0,1,\"two\r\nlines\"\r\n"
            ",,,,,,,,,\r\n"
            "\r\n";
        const QString file = path("spreadsheet.csv");
        QVERIFY(writeBytes(file, bytes));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY2(tableFile.load(file), qPrintable(tableFile.lastError()));
        // Only three rows: the all-empty line and the blank line after row 3 add none. Row 2 stays
        // because it lies before a filled row and carries ticks.
        QCOMPARE(table.maxRows(), 3);
        // "7:30" comes back as "07:30" and "16:45:00" as "16:45", while the quoted description
        // loses its quotes.
        QCOMPARE(rowTexts(table, 1), (QStringList{"07:30", "##-##", "1", "1", "1", "1", "1", "0",
                                                  "0", "Break, short"}));
        QCOMPARE(rowTexts(table, 2), (QStringList{"", "", "0", "0", "0", "0", "0", "0", "0", ""}));
        QCOMPARE(rowTexts(table, 3), (QStringList{"16:45", "3 SEC", "1", "0", "1", "0", "1", "0",
                                                  "1", "two\r\nlines"}));
        // The rows the caller adds back are fresh schedule rows.
        table.setMaxRows(ScheduleRows);
        // A row added by growing the table has all seven days ticked and empty texts, unlike
        // loaded row 2, whose zeros are kept as read.
        QCOMPARE(rowTexts(table, ScheduleRows),
                 (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
        // Besides the text, a grown row's time cell carries the Time format.
        QCOMPARE(table.cell(ScheduleRows, TimeCol).format.kind, CellKind::Time);
    }

    // Header texts that saving and loading must keep as they are.
    void headerTextSurvivesRoundTrip_data() {
        QTest::addColumn<QString>("header");
        // A file that went through a tool adding its own mark carries a second one in
        // its first header cell.
        QTest::newRow("mark in the first cell") << QChar(0xFEFF) + QStringLiteral("TIME");
        // The first line's semicolons decide the separator on reading: more of them
        // than the line has commas must not make the saved file unreadable.
        QTest::newRow("semicolons outnumbering commas")
            << QStringLiteral("TIME;Alarm;Mon;Tue;Wed;Thr;Fri;Sat;Sun;Note;More;Most");
    }

    // Writes a header text into row 0, saves, loads, and expects the same text back. The saver
    // must therefore write a first line that the reader still takes as comma-separated with that
    // text in its first cell.
    void headerTextSurvivesRoundTrip() {
        QFETCH(QString, header);
        ScheduleTable saved(ScheduleKind::Buzzer);
        SpreadFile savedFile(saved);
        saved.setCellText(0, TimeCol, header);
        const QString file = path(QStringLiteral("header-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY2(savedFile.save(file), qPrintable(savedFile.lastError()));
        ScheduleTable loaded(ScheduleKind::Buzzer);
        SpreadFile loadedFile(loaded);
        QVERIFY2(loadedFile.load(file), qPrintable(loadedFile.lastError()));
        QCOMPARE(loaded.cell(0, TimeCol).text, header);
    }

    void unreadableFileLeavesTableUnchanged_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray header = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n";
        const QByteArray good = "08:00,#####,1,1,1,1,1,0,0,ok\r\n";
        // The length 11 is passed explicitly because the literal holds NUL bytes, at which a plain
        // char-pointer constructor would stop.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0\0",
                                              11) +
                                       header;
        // Control bytes inside an otherwise well-formed line refuse the whole file rather than
        // just that line.
        QTest::newRow("control characters")
            << header + "08:00,#####,1,1,1,1,1,0,0,\x01\x02\x03\r\n";
        // A lone 0xE9 byte is not valid UTF-8; it refuses the file instead of being read in
        // another encoding.
        QTest::newRow("not utf-8") << header + "08:00,#####,1,1,1,1,1,0,0,caf\xe9\r\n";
        QByteArray big = header;
        // Grows the file one good line at a time until it passes 1024 * 1024 bytes, so it is at
        // most one line longer than 1,048,576 bytes.
        while (big.size() <= 1024 * 1024)
            big += good;
        QTest::newRow("oversized") << big;
        QTest::newRow("empty") << QByteArray();
        // A header with only two fields refuses the file even though the data line after it is
        // good.
        QTest::newRow("short header") << QByteArray("TIME,Alarm\r\n") + good;
        // A tab-separated header is refused; tabs are not taken as a separator.
        QTest::newRow("header of another separator")
            << QByteArray("TIME\tAlarm\tMon\tTue\tWed\tThr\tFri\tSat\tSun\tDESCRIPTION\r\n") + good;
        // The opening quote in the header is never closed, which refuses the file rather than
        // losing just one line.
        QTest::newRow("header quote never closed")
            << QByteArray("\"TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n") + good;
        QByteArray many = header;
        // 10001 empty lines plus one good line, about 100 KB, far below the size limit, so this
        // refusal comes from the count of lines alone.
        for (int i = 0; i <= 10000; ++i)
            many += ",,,,,,,,,\n";
        many += good;
        QTest::newRow("too many rows") << many;
    }
    // For each unreadable file, the load must fail and leave the table exactly as it was.
    void unreadableFileLeavesTableUnchanged() {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("bad-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, bytes));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        // A filled row 3, so that any change by the failed load shows in the dump.
        putRow(table, 3, "10:00", "#####", "1100110", "keep me");
        const auto before = tableDump(table);
        QVERIFY(!tableFile.load(file));
        QVERIFY(!tableFile.lastError().isEmpty());
        QCOMPARE(tableFile.lastLoadOutcome(), SpreadFile::LoadOutcome::Refused);
        QCOMPARE(tableDump(table), before);
        // A refused file is still marked to be kept, so a later save does not replace it without
        // first keeping a copy.
        QVERIFY(tableFile.keepsBeforeSave(file));
    }

    // One bad line between two good ones: the good rows load, in order, and the bad
    // one is named with its line in the file.
    void badLineIsLeftOutAndNamed_data() {
        QTest::addColumn<QByteArray>("middle");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a time") << QByteArray("25:00,#####,1,1,1,1,1,0,0,late") << 3
                                    << "column 1: \"25:00\" is not a time of day";
        QTest::newRow("words for a time")
            << QByteArray("noon,#####,1,1,1,1,1,0,0,late") << 3 << "\"noon\" is not a time";
        QTest::newRow("seconds not 00")
            << QByteArray("07:30:15,#####,1,1,1,1,1,0,0,x") << 3 << "\"07:30:15\" has seconds";
        QTest::newRow("seconds not 00 after PM")
            << QByteArray("07:30:01 PM,#####,1,1,1,1,1,0,0,x") << 3 << "has seconds";
        // Hours with AM or PM must be 1 to 12, so 13 PM and 0 AM are both rejected.
        QTest::newRow("13 PM") << QByteArray("13:00 PM,#####,1,1,1,1,1,0,0,x") << 3
                               << "\"13:00 PM\" is not a time";
        QTest::newRow("0 AM") << QByteArray("0:30 AM,#####,1,1,1,1,1,0,0,x") << 3
                              << "\"0:30 AM\" is not a time";
        QTest::newRow("AM without a blank")
            << QByteArray("7:30AM,#####,1,1,1,1,1,0,0,x") << 3 << "is not a time";
        // Digits from another script in place of ASCII digits are not a time.
        QTest::newRow("other digits")
            << QByteArray("\xd9\xa7:30,#####,1,1,1,1,1,0,0,x") << 3 << "is not a time";
        // "column 5" is the third day field, Wednesday; a tick must be 0 or 1.
        QTest::newRow("not a tick")
            << QByteArray("08:00,#####,1,1,2,1,1,0,0,two") << 3 << "column 5: \"2\" is not a tick";
        QTest::newRow("minus one")
            << QByteArray("08:00,#####,1,1,-1,1,1,0,0,x") << 3 << "\"-1\" is not a tick";
        QTest::newRow("yes for a tick")
            << QByteArray("08:00,#####,yes,1,1,1,1,0,0,x") << 3 << "\"yes\" is not a tick";
        QTest::newRow("too few columns")
            << QByteArray("08:00,#####,1,1,1") << 3 << "it has 5 fields, the table has 10";
        QTest::newRow("too many columns")
            << QByteArray("08:00,#####,1,1,1,1,1,0,0,ok,extra") << 3 << "it has 11 fields";
        // A blank line between filled lines is not skipped: it reads as one empty field and is
        // reported, unlike blank lines at the end of the file.
        QTest::newRow("blank line") << QByteArray("") << 3 << "it has 1 field, the table has 10";
        QTest::newRow("text after quote") << QByteArray("08:00,\"#####\"x,1,1,1,1,1,0,0,ok") << 3
                                          << "text follows a closing quote on line 3";
        QTest::newRow("stray quote") << QByteArray("08:00,##\"##,1,1,1,1,1,0,0,ok") << 3
                                     << "a quote inside an unquoted field on line 3";
        // The unclosed quote costs only its own line: the test still expects the last row to load.
        QTest::newRow("quote never closed")
            << QByteArray("09:00,#####,1,1,1,1,1,0,0,\"cut off in the mid") << 3
            << "a quoted field opened on line 3 is never closed";
        QTest::newRow("after a two-line description")
            << QByteArray("10:00,#####,1,1,1,1,1,0,0,\"two\r\nlines\"\r\n"
                          "25:00,#####,1,1,1,1,1,0,0,late")
            << 5 << "\"25:00\" is not a time";
    }
    // Writes a header, a good row, the bad middle line and a good last row, and loads them.
    void badLineIsLeftOutAndNamed() {
        QFETCH(QByteArray, middle);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("badline-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                                 "08:00,#####,1,1,1,1,1,0,0,first\r\n" +
                                     middle +
                                     "\r\n"
                                     "17:00,##-##,0,0,0,0,0,1,1,last\r\n"));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        // A partial load still returns true; the outcome tells it apart from a complete one.
        QVERIFY(tableFile.load(file));
        QCOMPARE(tableFile.lastLoadOutcome(), SpreadFile::LoadOutcome::Partial);
        QCOMPARE(tableFile.lastLoadLeftOut().size(), 1);
        QCOMPARE(tableFile.lastLoadLeftOut().front().line, line);
        QVERIFY2(tableFile.lastLoadLeftOut().front().reason.contains(reason),
                 qPrintable(tableFile.lastLoadLeftOut().front().reason));
        QCOMPARE(rowTexts(table, 1).constLast(), QStringLiteral("first"));
        // The last row is found through maxRows, not a fixed row number.
        QCOMPARE(rowTexts(table, table.maxRows()),
                 (QStringList{"17:00", "##-##", "0", "0", "0", "0", "0", "1", "1", "last"}));
        QCOMPARE(tableFile.lastLoadLine(table.maxRows()), line + 1);
        // A partial load marks the file to be kept before the next save, just like a refused one.
        QVERIFY(tableFile.keepsBeforeSave(file));
    }

    void spreadsheetTimesLoad_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("short hour") << "7:30"
                                    << "07:30";
        QTest::newRow("HH:MM") << "07:30"
                               << "07:30";
        QTest::newRow("with seconds 00") << "07:30:00"
                                         << "07:30";
        QTest::newRow("AM") << "7:30 AM"
                            << "07:30";
        // PM adds 12 to hours 1 to 11, so 07:30:00 PM gives 19:30, and seconds of 00 are dropped.
        QTest::newRow("PM with seconds") << "07:30:00 PM"
                                         << "19:30";
        // 12 AM maps to hour 0 and 12 PM stays 12; these are the two cases where the rule differs
        // from adding 12.
        QTest::newRow("midnight") << "12:00 AM"
                                  << "00:00";
        QTest::newRow("noon") << "12:00 PM"
                              << "12:00";
        QTest::newRow("after midnight") << "12:59:00 am"
                                        << "00:59";
        QTest::newRow("last minute") << "11:59 pm"
                                     << "23:59";
        QTest::newRow("mixed case") << "6:00 Pm"
                                    << "18:00";
        // A narrow no-break space before PM is accepted in place of a plain blank.
        QTest::newRow("no-break space") << QStringLiteral("7:30\u202FPM") << "19:30";
        QTest::newRow("blanks around") << " 7:30 "
                                       << "07:30";
        // An empty time stays empty, and the load is still Complete.
        QTest::newRow("empty") << ""
                               << "";
    }
    // The time is written inside quotes with LF line ends, so blanks and the no-break space stay
    // part of the field.
    void spreadsheetTimesLoad() {
        QFETCH(QString, written);
        QFETCH(QString, loaded);
        const QString file = path(QStringLiteral("time-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n\"" +
                                     written.toUtf8() + "\",#####,1,1,1,1,1,0,0,x\n"));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY(tableFile.load(file));
        QCOMPARE(tableFile.lastLoadOutcome(), SpreadFile::LoadOutcome::Complete);
        QCOMPARE(table.cell(1, TimeCol).text, loaded);
    }

    void spreadsheetTicksLoad_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("digits") << QByteArray("1,0,1,0,1,0,1") << "1010101";
        QTest::newRow("booleans") << QByteArray("TRUE,FALSE,true,false,True,False,TRUE")
                                  << "1010101";
        // Empty or blank tick cells count as 0.
        QTest::newRow("empty cells") << QByteArray(",1,,1, ,1,") << "0101010";
        QTest::newRow("blanks around") << QByteArray(" 1 ,0 , TRUE ,1,1,1,1") << "1011111";
    }
    void spreadsheetTicksLoad() {
        QFETCH(QByteArray, written);
        QFETCH(QString, loaded);
        const QString file = path(QStringLiteral("ticks-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY(
            writeBytes(file, "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n08:00,#####," +
                                 written + ",x\r\n"));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY(tableFile.load(file));
        QCOMPARE(tableFile.lastLoadOutcome(), SpreadFile::LoadOutcome::Complete);
        // Joins the seven day texts of row 1 into one string such as "1010101" to compare with the
        // expected ticks.
        QCOMPARE(rowTexts(table, 1).mid(FirstDayCol - 1, 7).join(QString()), loaded);
    }

    // The same two rows as a spreadsheet program may write them: the table they give
    // is the same, and saving it writes the program's own format.
    void spreadsheetLayoutsLoadAlike_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("own format")
            << QByteArray("TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                          "00:00,#####,1,0,0,0,0,0,1,\"Night, \"\"late\"\"; shift\"\r\n"
                          "12:30,15 SEC,1,1,1,1,1,0,0,\"two\nlines\"\r\n");
        // Quoted header texts, 12:00:00 AM for midnight and LF line ends; the quoted AM and PM
        // times still load as times.
        QTest::newRow("quoted texts, AM and PM, LF") << QByteArray(
            "\"TIME\",\"Alarm\",\"Mon\",\"Tue\",\"Wed\",\"Thr\",\"Fri\",\"Sat\",\"Sun\","
            "\"DESCRIPTION\"\n"
            "12:00:00 AM,\"#####\",1,0,0,0,0,0,1,\"Night, \"\"late\"\"; shift\"\n"
            "12:30:00 PM,\"15 SEC\",1,1,1,1,1,0,0,\"two\nlines\"\n");
        // The separator is taken from the header line. The description keeps its semicolon because
        // it is quoted.
        QTest::newRow("semicolons")
            << QByteArray("TIME;Alarm;Mon;Tue;Wed;Thr;Fri;Sat;Sun;DESCRIPTION\n"
                          "00:00:00;#####;1;0;0;0;0;0;1;\"Night, \"\"late\"\"; shift\"\n"
                          "12:30:00;15 SEC;1;1;1;1;1;0;0;\"two\nlines\"\n");
        // Every field quoted, a UTF-8 mark, booleans for ticks and a trailing all-empty line,
        // which adds no row.
        QTest::newRow("semicolons, mark, CRLF, booleans, every field quoted") << QByteArray(
            "\xEF\xBB\xBF\"TIME\";\"Alarm\";\"Mon\";\"Tue\";\"Wed\";\"Thr\";\"Fri\";\"Sat\";"
            "\"Sun\";\"DESCRIPTION\"\r\n"
            "\"12:00 AM\";\"#####\";\"TRUE\";\"FALSE\";\"FALSE\";\"FALSE\";\"FALSE\";\"FALSE\";"
            "\"TRUE\";\"Night, \"\"late\"\"; shift\"\r\n"
            "\"12:30 PM\";\"15 SEC\";\"TRUE\";\"TRUE\";\"TRUE\";\"TRUE\";\"TRUE\";\"FALSE\";"
            "\"FALSE\";\"two\nlines\"\r\n"
            ";;;;;;;;;\r\n");
    }
    // All four layouts must give the same header row, the same two rows, and the same saved bytes.
    void spreadsheetLayoutsLoadAlike() {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("layout-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, bytes));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY2(tableFile.load(file), qPrintable(tableFile.lastError()));
        QCOMPARE(tableFile.lastLoadOutcome(), SpreadFile::LoadOutcome::Complete);
        QCOMPARE(table.maxRows(), 2);
        QCOMPARE(rowTexts(table, 0), scheduleHeaders(ScheduleKind::Buzzer));
        QCOMPARE(rowTexts(table, 1), (QStringList{"00:00", "#####", "1", "0", "0", "0", "0", "0",
                                                  "1", "Night, \"late\"; shift"}));
        QCOMPARE(rowTexts(table, 2),
                 (QStringList{"12:30", "15 SEC", "1", "1", "1", "1", "1", "0", "0", "two\nlines"}));

        // Holds the table to the two loaded rows so the expected bytes have no empty rows after
        // them.
        table.setMaxRows(2);
        const QString saved = path(QStringLiteral("saved-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY(tableFile.save(saved));
        // Saving always writes the own format: commas, CRLF after each row, no mark, and the LF
        // inside the description kept as LF.
        QCOMPARE(readBytes(saved),
                 QByteArray("TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                            "00:00,#####,1,0,0,0,0,0,1,\"Night, \"\"late\"\"; "
                            "shift\"\r\n"
                            "12:30,15 SEC,1,1,1,1,1,0,0,\"two\nlines\"\r\n"));
    }

    void saveAfterIncompleteLoadKeepsTheFileOnce() {
        QTemporaryDir own;
        const QString file = own.filePath("ALARM.DAT");
        const QByteArray typed = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n"
                                 "08:00,#####,1,1,1,1,1,0,0,kept\n"
                                 "8 o'clock,#####,1,1,1,1,1,0,0,typed by hand\n";
        QVERIFY(writeBytes(file, typed));
        // The copy's name carries this clock's date and time to the second, so the test can build
        // it in advance.
        qm::TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(7, 29, 55)));
        qm::ScopedClock useClock(clock);
        const QString kept = file + ".unread-20261214-072955";
        // That name is taken beforehand, so the save must pick the next free one, which ends in
        // "-2".
        QVERIFY(writeBytes(kept, "an earlier one"));

        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY(tableFile.load(file));
        // The save writes only the row that was read, in the own format, while the copy beside it
        // keeps the typed text.
        QVERIFY(tableFile.save(file));
        // The name in use is not overwritten.
        QCOMPARE(readBytes(kept), QByteArray("an earlier one"));
        QCOMPARE(readBytes(kept + "-2"), typed);
        QVERIFY(readBytes(file).contains("08:00,#####,1,1,1,1,1,0,0,kept\r\n"));
        QVERIFY(!readBytes(file).contains("typed by hand"));

        // Once saved, the file is the table's own: the next save keeps nothing more.
        clock.advanceMs(5000);
        // The second save, five seconds later, would get a new name if it kept a copy. The three
        // files are ALARM.DAT and the two copies, so it keeps none.
        QVERIFY(tableFile.save(file));
        QCOMPARE(QDir(own.path()).entryList(QDir::Files).size(), 3);
    }

    // Every field here uses a spreadsheet form that the reader accepts, so the load is Complete
    // and clears a keep mark set earlier.
    void completeLoadKeepsNothing() {
        QTemporaryDir own;
        const QString file = own.filePath("ALARM.DAT");
        QVERIFY(writeBytes(file, "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\n"
                                 "7:30 AM,#####,TRUE,1,1,1,1,0,,spreadsheet forms\n"));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        // A file that was not read once, read completely now, is not kept either.
        tableFile.setKeepBeforeSave(file, true);
        QVERIFY(tableFile.load(file));
        QVERIFY(!tableFile.keepsBeforeSave(file));
        QVERIFY(tableFile.save(file));
        QCOMPARE(QDir(own.path()).entryList(QDir::Files), QStringList{"ALARM.DAT"});
    }

    // A missing file gives Missing rather than Refused, leaves the table unchanged, and sets no
    // keep mark, since there is nothing on disk to keep.
    void missingFileLeavesTableUnchanged() {
        ScheduleTable table(ScheduleKind::Aux);
        SpreadFile tableFile(table);
        putRow(table, 1, "10:00", "ON", "1100110", "keep me");
        const auto before = tableDump(table);
        QVERIFY(!tableFile.load(path("nowhere.csv")));
        QVERIFY(!tableFile.lastError().isEmpty());
        QCOMPARE(tableFile.lastLoadOutcome(), SpreadFile::LoadOutcome::Missing);
        QCOMPARE(tableDump(table), before);
        QVERIFY(!tableFile.keepsBeforeSave(path("nowhere.csv")));
    }

    // Saving does not create missing folders, and a failed save leaves none behind.
    void saveIntoMissingFolderFailsWithoutMakingIt() {
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        const QString missing = path("no-such-folder");
        QVERIFY(!tableFile.save(missing + "/ALARM.DAT"));
        QVERIFY(!tableFile.lastError().isEmpty());
        QVERIFY(!QFileInfo::exists(missing));
    }

    // Removes write permission for owner and group; the failed save must leave the old bytes in
    // place.
    void saveOverReadOnlyFileKeepsIt() {
        const QString file = path("readonly.csv");
        QVERIFY(writeBytes(file, "old contents\r\n"));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY(!tableFile.save(file));
        QVERIFY(!tableFile.lastError().isEmpty());
        QCOMPARE(readBytes(file), QByteArray("old contents\r\n"));
    }

    // A path that names a folder cannot be saved over, and the folder is left standing.
    void saveOntoFolderFails() {
        QVERIFY(QDir(folder.path()).mkpath("a-folder"));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY(!tableFile.save(path("a-folder")));
        QVERIFY(QFileInfo(path("a-folder")).isDir());
    }

    // The old 5000-byte file is longer than the empty table's output. No 'x' may remain, so the
    // whole file is replaced, not just written over from its start.
    void saveReplacesWholeFileAndLeavesNoTemporaries() {
        QTemporaryDir own;
        const QString file = own.filePath("ALARM.DAT");
        QVERIFY(writeBytes(file, QByteArray(5000, 'x')));
        ScheduleTable table(ScheduleKind::Buzzer);
        SpreadFile tableFile(table);
        QVERIFY(tableFile.save(file));
        QVERIFY(tableFile.lastError().isEmpty());
        QVERIFY(!readBytes(file).contains('x'));
        // Hidden files are listed too, so a leftover temporary file with a dot name would also
        // fail the check.
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ALARM.DAT"});
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestScheduleFiles)
#include "tst_schedule_files.moc"
