#include "ScheduleTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The grid's own file format: CSV in UTF-8, saved atomically, loaded all or nothing.
class TestScheduleFiles : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

    static void fillEveryCellKind(SpreadGrid& grid, ScheduleKind kind) {
        const bool buzzer = kind == ScheduleKind::Buzzer;
        putRow(grid, 1, "06:00", buzzer ? "#####" : "ON", "1111100", "Start, \"early\" shift");
        // rows 2 and 3 stay empty between filled rows
        putRow(grid, 4, "07:05", buzzer ? "7 SEC" : "ALB", "0000000", "Line one\r\nLine two");
        putRow(grid, 5, "09:30", "typed action", "1010101",
               QStringLiteral("Kaffeepause – Grüße, 休憩"));
        putRow(grid, 6, "", "", "0110110", "no time, only a note\nwith LF");
        putRow(grid, 7, "12:00", buzzer ? "15 SEC" : "OFF", "1111111", " padded ");
        putRow(grid, ScheduleRows, "23:59", buzzer ? "#-#-#" : "ALA", "0000001",
               "\"quoted\",\"twice\"");
    }

private slots:
    void initTestCase() { QVERIFY(folder.isValid()); }

    void roundTripKeepsEveryCell_data() {
        QTest::addColumn<ScheduleKind>("kind");
        QTest::newRow("buzzer") << ScheduleKind::Buzzer;
        QTest::newRow("aux") << ScheduleKind::Aux;
    }
    void roundTripKeepsEveryCell() {
        QFETCH(ScheduleKind, kind);
        SpreadGrid saved;
        setUpScheduleTable(saved, kind);
        fillEveryCellKind(saved, kind);
        const QString file = path(QStringLiteral("roundtrip-%1.csv").arg(int(kind)));
        QVERIFY2(saved.SaveToFile(file, true), qPrintable(saved.lastFileError()));

        SpreadGrid loaded;
        setUpScheduleTable(loaded, kind);
        loaded.cells().setCellText(2, DescriptionCol, "to be replaced");
        QVERIFY2(loaded.LoadFromFile(file), qPrintable(loaded.lastFileError()));
        QCOMPARE(loaded.MaxRows(), ScheduleRows);
        QCOMPARE(tableDump(loaded), tableDump(saved));

        // Plain enough to read in any spreadsheet program.
        const QByteArray bytes = readBytes(file);
        const QString header = kind == ScheduleKind::Buzzer
                                   ? "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                                   : "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n";
        QVERIFY(bytes.startsWith(header.toUtf8()));
        QVERIFY(bytes.contains(",1,1,1,1,1,0,0,\"Start, \"\"early\"\" shift\"\r\n"));
        QVERIFY(bytes.contains(QStringLiteral("Kaffeepause – Grüße, 休憩").toUtf8()));
        QCOMPARE(bytes.count("\r\n") - bytes.count("Line one\r\n"), ScheduleRows + 1);
    }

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
        SpreadGrid grid;
        setUpScheduleTable(grid, ScheduleKind::Buzzer);
        QVERIFY2(grid.LoadFromFile(file), qPrintable(grid.lastFileError()));
        QCOMPARE(grid.MaxRows(), 3);
        QCOMPARE(rowTexts(grid, 1), (QStringList{"07:30", "##-##", "1", "1", "1", "1", "1", "0",
                                                 "0", "Break, short"}));
        QCOMPARE(rowTexts(grid, 2), (QStringList{"", "", "0", "0", "0", "0", "0", "0", "0", ""}));
        QCOMPARE(rowTexts(grid, 3), (QStringList{"16:45", "3 SEC", "1", "0", "1", "0", "1", "0",
                                                 "1", "two\r\nlines"}));
        // The rows the caller adds back are fresh schedule rows.
        grid.setMaxRows(ScheduleRows);
        QCOMPARE(rowTexts(grid, ScheduleRows),
                 (QStringList{"", "", "1", "1", "1", "1", "1", "1", "1", ""}));
        QCOMPARE(grid.cells().cell(ScheduleRows, TimeCol).format.kind, CellKind::Time);
    }

    void byteOrderMarkInFirstCellSurvivesRoundTrip() {
        // A file that went through a tool adding its own mark carries a second one in
        // its first header cell; saving and loading must keep that text as it is.
        SpreadGrid saved;
        setUpScheduleTable(saved, ScheduleKind::Buzzer);
        const QString marked = QChar(0xFEFF) + QStringLiteral("TIME");
        saved.cells().setCellText(0, TimeCol, marked);
        const QString file = path("marked.csv");
        QVERIFY2(saved.SaveToFile(file), qPrintable(saved.lastFileError()));
        SpreadGrid loaded;
        setUpScheduleTable(loaded, ScheduleKind::Buzzer);
        QVERIFY2(loaded.LoadFromFile(file), qPrintable(loaded.lastFileError()));
        QCOMPARE(loaded.cellText(0, TimeCol), marked);
    }

    void badFileLeavesTableUnchanged_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray header = "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n";
        const QByteArray good = "08:00,#####,1,1,1,1,1,0,0,ok\r\n";
        QTest::newRow("unterminated quote")
            << header + good + "09:00,#####,1,1,1,1,1,0,0,\"cut off in the mid";
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0\0",
                                              11) +
                                       header;
        QTest::newRow("control characters")
            << header + "08:00,#####,1,1,1,1,1,0,0,\x01\x02\x03\r\n";
        QTest::newRow("not utf-8") << header + "08:00,#####,1,1,1,1,1,0,0,caf\xe9\r\n";
        QByteArray big = header;
        while (big.size() <= 1024 * 1024)
            big += good;
        QTest::newRow("oversized") << big;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank row inside") << header + ",,,,,,,,,\r\n" + good;
        QTest::newRow("too few columns") << header + "08:00,#####,1,1,1\r\n";
        QTest::newRow("too many columns") << header + "08:00,#####,1,1,1,1,1,0,0,ok,extra\r\n";
        QTest::newRow("short header") << QByteArray("TIME,Alarm\r\n") + good;
        QTest::newRow("not a time") << header + "25:00,#####,1,1,1,1,1,0,0,late\r\n";
        QTest::newRow("words for a time") << header + "noon,#####,1,1,1,1,1,0,0,late\r\n";
        QTest::newRow("not a tick") << header + "08:00,#####,1,1,2,1,1,0,0,two\r\n";
        QTest::newRow("text after quote") << header + "08:00,\"#####\"x,1,1,1,1,1,0,0,ok\r\n";
        QTest::newRow("stray quote") << header + "08:00,##\"##,1,1,1,1,1,0,0,ok\r\n";
    }
    void badFileLeavesTableUnchanged() {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("bad-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, bytes));
        SpreadGrid grid;
        setUpScheduleTable(grid, ScheduleKind::Buzzer);
        putRow(grid, 3, "10:00", "#####", "1100110", "keep me");
        const auto before = tableDump(grid);
        QVERIFY(!grid.LoadFromFile(file));
        QVERIFY(!grid.lastFileError().isEmpty());
        QCOMPARE(tableDump(grid), before);
    }

    void missingFileLeavesTableUnchanged() {
        SpreadGrid grid;
        setUpScheduleTable(grid, ScheduleKind::Aux);
        putRow(grid, 1, "10:00", "ON", "1100110", "keep me");
        const auto before = tableDump(grid);
        QVERIFY(!grid.LoadFromFile(path("nowhere.csv")));
        QVERIFY(!grid.lastFileError().isEmpty());
        QCOMPARE(tableDump(grid), before);
    }

    void saveIntoMissingFolderFailsWithoutMakingIt() {
        SpreadGrid grid;
        setUpScheduleTable(grid, ScheduleKind::Buzzer);
        const QString missing = path("no-such-folder");
        QVERIFY(!grid.SaveToFile(missing + "/ALARM.DAT", true));
        QVERIFY(!grid.lastFileError().isEmpty());
        QVERIFY(!QFileInfo::exists(missing));
    }

    void saveOverReadOnlyFileKeepsIt() {
        const QString file = path("readonly.csv");
        QVERIFY(writeBytes(file, "old contents\r\n"));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        SpreadGrid grid;
        setUpScheduleTable(grid, ScheduleKind::Buzzer);
        QVERIFY(!grid.SaveToFile(file, true));
        QVERIFY(!grid.lastFileError().isEmpty());
        QCOMPARE(readBytes(file), QByteArray("old contents\r\n"));
    }

    void saveOntoFolderFails() {
        QVERIFY(QDir(folder.path()).mkpath("a-folder"));
        SpreadGrid grid;
        QVERIFY(!grid.SaveToFile(path("a-folder"), true));
        QVERIFY(QFileInfo(path("a-folder")).isDir());
    }

    void saveReplacesWholeFileAndLeavesNoTemporaries() {
        QTemporaryDir own;
        const QString file = own.filePath("ALARM.DAT");
        QVERIFY(writeBytes(file, QByteArray(5000, 'x')));
        SpreadGrid grid;
        setUpScheduleTable(grid, ScheduleKind::Buzzer);
        QVERIFY(grid.SaveToFile(file, true));
        QVERIFY(grid.lastFileError().isEmpty());
        QVERIFY(!readBytes(file).contains('x'));
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ALARM.DAT"});
    }
};

QTEST_MAIN(TestScheduleFiles)
#include "tst_schedule_files.moc"
