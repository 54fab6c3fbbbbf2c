#include "ScheduleTestSupport.h"
#include "SchedulerFixture.h"
#include "schedule/ScheduleBook.h"

#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The operator's round trip through a real spreadsheet program: schedule files
// saved by Quellmark, opened in LibreOffice Calc and saved again as CSV, load into
// the tables unchanged and send the same letters through a whole week.
class TestSpreadsheetRoundTrip : public QObject {
    Q_OBJECT

    struct Item {
        bool buzzer;
        QString time, action, days, description;
    };

    // Times at the edges of the 12-hour clock, every kind of action, and
    // descriptions that need quoting in either separator.
    static QList<Item> items() {
        return {
            {true, "00:00", "#####", "1111111", "Night shift, \"late\" start"},
            {true, "07:00", "3 SEC", "1111100", "Early; short"},
            {true, "11:59", "##-##", "1111100", "Two\nlines"},
            {true, "12:00", "#-#-#", "1111110", "Noon"},
            {true, "12:30", "15 SEC", "1111100", ""},
            {true, "16:00", "#####", "0000011", "Weekend"},
            {true, "23:59", "1 SEC", "1010101", "Last minute"},
            {false, "06:00", "ON", "1111100", "Fan"},
            {false, "12:00", "ALA", "1010100", "Sequence A"},
            {false, "18:00", "OFF", "1111100", ""},
            {false, "20:00", "ALB", "0000001", "Sequence B"},
        };
    }

    QTemporaryDir work;
    QString soffice;
    QStringList expectedSends; // what the original tables send through the week
    QList<QStringList> originalBuzzer, originalAux;

    QString drive(const QString& letter) const { return work.filePath("drive_" + letter); }

    static QList<QStringList> texts(const SpreadModel& table) {
        QList<QStringList> rows;
        for (int row = 0; row <= table.maxRows(); ++row)
            rows << rowTexts(table, row);
        return rows;
    }

    // One week from just before Monday, ticking as Timer1 does; every letter with its
    // minute.
    static QStringList weekOfSends(SchedulerRig& rig) {
        rig.scheduler.activate();
        rig.tickUntil(at(21, "00:00:00"));
        QStringList sends;
        for (const auto& s : rig.sent)
            sends << s.when.toString("ddd dd HH:mm ") + s.text;
        return sends;
    }

    // Opens both files of the source drive in Calc and saves them as CSV into
    // `outDir`, as LibreOffice names them (ALARM.csv, ALARMAUX.csv).
    bool convert(const QString& importOptions, const QString& exportOptions,
                 const QString& outDir) {
        const QString filter = QStringLiteral("Text - txt - csv (StarCalc)");
        QProcess calc;
        calc.setProcessChannelMode(QProcess::MergedChannels);
        calc.start(
            soffice,
            {"-env:UserInstallation=" + QUrl::fromLocalFile(work.filePath("profile")).toString(),
             "--headless", "--norestore", "--infilter=" + filter + ':' + importOptions,
             "--convert-to", "csv:" + filter + ':' + exportOptions, "--outdir", outDir,
             drive("s") + "/QUELMARK/ALARM.DAT", drive("s") + "/QUELMARK/ALARMAUX.DAT"});
        // A first start sets up the profile; on a busy machine that takes a while.
        if (!calc.waitForFinished(300000)) {
            calc.kill();
            calc.waitForFinished();
            qWarning() << "soffice did not finish:" << calc.readAll();
            return false;
        }
        const QByteArray output = calc.readAll();
        if (calc.exitStatus() != QProcess::NormalExit || calc.exitCode() != 0)
            qWarning() << "soffice failed:" << output;
        return QFile::exists(outDir + "/ALARM.csv") && QFile::exists(outDir + "/ALARMAUX.csv");
    }

private slots:
    void initTestCase() {
        QVERIFY(work.isValid());
        // A week of dispatch lines would bury what matters.
        QLoggingCategory::setFilterRules("quellmark.scheduler.info=false");
        soffice = QStandardPaths::findExecutable("soffice");
        QVERIFY2(!soffice.isEmpty(), "soffice not found: install libreoffice-calc-nogui "
                                     "(./test installs it)");

        SchedulerRig rig(at(13, "23:59:50"));
        ScheduleBook book("S:");
        SpreadModel& Grid = book.table(ScheduleKind::Buzzer);
        SpreadModel& AGrid = book.table(ScheduleKind::Aux);
        rig.followTables(Grid, AGrid);
        int buzzerRow = 0, auxRow = 0;
        for (const Item& item : items())
            putRow(item.buzzer ? Grid : AGrid, item.buzzer ? ++buzzerRow : ++auxRow, item.time,
                   item.action, item.days, item.description);
        QVERIFY(QDir().mkpath(drive("s") + "/QUELMARK"));
        qputenv("QUELLMARK_DRIVE_S", drive("s").toLocal8Bit());
        QVERIFY(book.save().allSaved());
        originalBuzzer = texts(Grid);
        originalAux = texts(AGrid);

        expectedSends = weekOfSends(rig);
        // Every item sends on its ticked days; the aux sequences send several letters.
        QVERIFY(expectedSends.contains("Mon 14 00:00 a"));
        QVERIFY(expectedSends.contains("Sun 20 20:00 B"));
        QVERIFY(expectedSends.contains("Sun 20 23:59 d"));
        QVERIFY(!expectedSends.contains("Mon 14 16:00 a"));
    }

    // The import detects special numbers, so the times become time cells as when
    // the operator opens the file in Calc; the export saves the cells as shown,
    // Calc's default. The first case also quotes every text cell and runs in
    // English (United States), whose times read "06:00:00 AM"; the second writes
    // semicolons, as Calc does in many European locales, here German.
    void calcSaveAsLoadsAndSendsTheSame_data() {
        QTest::addColumn<QString>("importOptions");
        QTest::addColumn<QString>("exportOptions");
        QTest::addColumn<QStringList>("spreadsheetForms"); // in the converted buzzer file
        QTest::newRow("commas, quoted texts, 12-hour clock")
            << "44,34,76,1,,1033,false,true"
            << "44,34,76,1,,1033,true,,true"
            << QStringList{"\"TIME\",\"Alarm\",\"Mon\"", "12:00:00 AM,\"#####\",1,1,1,1,1,1,1,",
                           "12:00:00 PM,\"#-#-#\"", "11:59:00 PM,\"1 SEC\"",
                           "\"Night shift, \"\"late\"\" start\""};
        QTest::newRow("semicolons")
            << "44,34,76,1,,1031,false,true"
            << "59,34,76,1,,1031,false,,true"
            << QStringList{"TIME;Alarm;Mon;", "00:00:00;#####;1;1;1;1;1;1;1;", "07:00:00;3 SEC;",
                           "\"Early; short\""};
    }
    void calcSaveAsLoadsAndSendsTheSame() {
        QFETCH(QString, importOptions);
        QFETCH(QString, exportOptions);
        QFETCH(QStringList, spreadsheetForms);
        const QString out = work.filePath(QStringLiteral("calc-%1").arg(QTest::currentDataTag()));
        QVERIFY(convert(importOptions, exportOptions, out));

        // The files really are in the spreadsheet's forms, not the program's own.
        const QByteArray converted = readBytes(out + "/ALARM.csv");
        for (const QString& form : spreadsheetForms)
            QVERIFY2(converted.contains(form.toUtf8()),
                     qPrintable(form + " not in:\n" + QString::fromUtf8(converted)));
        QVERIFY(converted != readBytes(scheduleFilePath("S:", ScheduleKind::Buzzer)));

        // The operator puts them back as the schedule files; the program starts on them.
        QVERIFY(QDir().mkpath(drive("l") + "/QUELMARK"));
        qputenv("QUELLMARK_DRIVE_L", drive("l").toLocal8Bit());
        for (ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
            const QString target = scheduleFilePath("L:", kind);
            QFile::remove(target);
            QVERIFY(QFile::copy(
                out + (kind == ScheduleKind::Buzzer ? "/ALARM.csv" : "/ALARMAUX.csv"), target));
        }
        SchedulerRig rig(at(13, "23:59:50"));
        ScheduleBook book("L:");
        const SpreadModel& Grid = book.table(ScheduleKind::Buzzer);
        const SpreadModel& AGrid = book.table(ScheduleKind::Aux);
        rig.followTables(Grid, AGrid);
        const ScheduleLoadReport report = book.loadAtStartUp();
        QVERIFY2(report.complete(), qPrintable(report.displayText({})));
        QCOMPARE(texts(Grid), originalBuzzer);
        QCOMPARE(texts(AGrid), originalAux);
        QCOMPARE(weekOfSends(rig), expectedSends);
    }
};

QTEST_MAIN(TestSpreadsheetRoundTrip)
#include "tst_spreadsheet_roundtrip.moc"
