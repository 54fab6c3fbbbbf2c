#include "ScheduleTestSupport.h"
#include "ScriptedPresenter.h"
#include "TestGrid.h"
#include "common/AlarmCode.h"
#include "schedule/ScheduleBook.h"
#include "schedule/ScheduleEditing.h"
#include "schedule/ScheduleSave.h"
#include "schedule/SpreadFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The quellmark.schedule lines logged while it lives.
class ScheduleLog {
public:
    ScheduleLog() {
        lines().clear();
        previous = qInstallMessageHandler(&ScheduleLog::handle);
        chained() = previous;
    }
    ~ScheduleLog() { qInstallMessageHandler(previous); }
    ScheduleLog(const ScheduleLog&) = delete;
    ScheduleLog& operator=(const ScheduleLog&) = delete;

    static QStringList& lines() {
        static QStringList logged;
        return logged;
    }
    qsizetype count(const QString& line) const { return lines().count(line); }

private:
    static QtMessageHandler& chained() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category) == QLatin1String("quellmark.schedule"))
            lines() << text;
        if (chained())
            chained()(type, context, text);
    }
    QtMessageHandler previous = nullptr;
};
} // namespace

// Loading schedule files as start-up and the refresh code load them, from real files
// on disk: a file in any row order is put in time order (as leaving the table puts
// it) and said so once, rows that share a minute and a ticked day are named, and the
// box on leaving the table names them to the operator.
class TestScheduleLoad : public QObject {
    Q_OBJECT

    QTemporaryDir drive;
    const QString DataDrive = QStringLiteral("L:");
    ScriptedPresenter boxes;
    std::unique_ptr<qm::ScopedPresenter> presenterGuard;

    QString fileOf(ScheduleKind kind) const { return scheduleFilePath(DataDrive, kind); }
    static QByteArray header(ScheduleKind kind) {
        return kind == ScheduleKind::Buzzer
                   ? "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                   : "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n";
    }
    static QString sortedLine(const QString& path) {
        return path + QStringLiteral(": rows were not in time order; sorted on load");
    }

    // The book as the program makes it, with its two schedule tables by their
    // grids' names.
    struct Tables {
        ScheduleBook book{QStringLiteral("L:")};
        SpreadModel& Grid = book.table(ScheduleKind::Buzzer);
        SpreadModel& AGrid = book.table(ScheduleKind::Aux);
        SpreadModel& of(ScheduleKind kind) { return book.table(kind); }
    };
    // The tables as the window's grids show them.
    struct Grids {
        TestGrid Grid;
        TestGrid AGrid;
        Grids() {
            setUpScheduleTable(Grid.cells(), ScheduleKind::Buzzer);
            setUpScheduleTable(AGrid.cells(), ScheduleKind::Aux);
        }
        SpreadGrid& of(ScheduleKind kind) { return kind == ScheduleKind::Buzzer ? Grid : AGrid; }
    };

    static QStringList times(const SpreadModel& table, int rows) {
        QStringList texts;
        for (int row = 1; row <= rows; ++row)
            texts << table.cell(row, TimeCol).text;
        return texts;
    }
    // The TIME field of the first `rows` data lines of a saved file.
    static QStringList savedTimes(const QString& path, int rows) {
        const QList<QByteArray> lines = readBytes(path).split('\n');
        QStringList texts;
        for (int line = 1; line <= rows && line < lines.size(); ++line)
            texts << QString::fromUtf8(lines.at(line).split(',').value(0));
        return texts;
    }

private slots:
    void initTestCase() {
        QVERIFY(drive.isValid());
        qputenv("QUELLMARK_DRIVE_L", drive.path().toLocal8Bit());
        presenterGuard = std::make_unique<qm::ScopedPresenter>(boxes);
    }
    void init() {
        boxes.boxes.clear();
        QDir(drive.path()).mkpath("QUELMARK");
        QFile::remove(fileOf(ScheduleKind::Buzzer));
        QFile::remove(fileOf(ScheduleKind::Aux));
    }

    void loadSortsReportsAndTells_data() {
        QTest::addColumn<ScheduleKind>("kind");
        QTest::addColumn<QStringList>("lines"); // the file's data lines
        QTest::addColumn<QStringList>("times"); // TIME of the rows after the load
        QTest::addColumn<bool>("sorted");       // "sorted on load" in the log
        QTest::addColumn<QString>("display");   // Display after the load
        QTest::addColumn<QString>("box");       // shown on leaving the table; "" none
        const auto B = ScheduleKind::Buzzer;
        const auto X = ScheduleKind::Aux;
        const QString week = QStringLiteral(",1,1,1,1,1,0,0,");

        QTest::newRow("in order") << B
                                  << QStringList{"06:00,#####" + week + "start",
                                                 "12:00,##-##" + week + "lunch"}
                                  << QStringList{"06:00", "12:00", ""} << false << "READY."
                                  << "";
        QTest::newRow("a row added at the bottom")
            << X << QStringList{"12:00,ON" + week + "fan", "10:15,OFF" + week + "added"}
            << QStringList{"10:15", "12:00", ""} << true << "READY."
            << "";
        QTest::newRow("an empty row in between goes last")
            << B
            << QStringList{"06:00,#####" + week + "a", ",,1,1,1,1,1,1,1,", "05:00,3 SEC" + week}
            << QStringList{"05:00", "06:00", ""} << true << "READY."
            << "";
        QTest::newRow("a description without a time goes last")
            << B << QStringList{",,1,1,1,1,1,1,1,note", "06:00,#####" + week}
            << QStringList{"06:00", ""} << true << "READY."
            << "";
        QTest::newRow("same minute, same days")
            << B
            << QStringList{"05:00,1 SEC" + week, "05:30,2 SEC" + week, "06:00,#####" + week,
                           "06:00,##-##" + week}
            << QStringList{"05:00", "05:30", "06:00", "06:00"} << false
            << "SAME-MINUTE ROWS: ALARM.DAT"
            << "Rows 3 And 4 Fall In The Same Minute. Only Row 3 Sounds.";
        QTest::newRow("Saturday's own pattern in the same minute")
            << B << QStringList{"06:00,#####" + week, "06:00,##-##,0,0,0,0,0,1,0,"}
            << QStringList{"06:00", "06:00", ""} << false << "READY."
            << "";
        QTest::newRow("out of order and in the same minute")
            << X << QStringList{"07:00,OFF" + week, "06:00,ON" + week, "06:00,ALA" + week}
            << QStringList{"06:00", "06:00", "07:00"} << true << "SAME-MINUTE ROWS: ALARMAUX.DAT"
            << "Rows 1 And 2 Fall In The Same Minute. Only Row 1 Sounds.";
        QTest::newRow("two pairs, one box")
            << B
            << QStringList{"06:00,#####" + week, "06:00,3 SEC" + week, "12:00,#####" + week,
                           "12:00,##-##" + week}
            << QStringList{"06:00", "06:00", "12:00", "12:00"} << false
            << "SAME-MINUTE ROWS: ALARM.DAT"
            << "Rows 1 And 2 Fall In The Same Minute. Only Row 1 Sounds.\r\n"
               "Rows 3 And 4 Fall In The Same Minute. Only Row 3 Sounds.";
    }
    void loadSortsReportsAndTells() {
        QFETCH(ScheduleKind, kind);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, times);
        QFETCH(bool, sorted);
        QFETCH(QString, display);
        QFETCH(QString, box);
        const QString path = fileOf(kind);
        QVERIFY(writeBytes(path, header(kind) + lines.join("\r\n").toUtf8() + "\r\n"));

        Tables loaded;
        ScheduleLog log;
        const ScheduleLoadReport report = loaded.book.loadAtStartUp();
        QCOMPARE(log.count(sortedLine(path)), sorted ? 1 : 0);
        QCOMPARE(TestScheduleLoad::times(loaded.of(kind), int(times.size())), times);
        QCOMPARE(report.displayText("READY."), display);
        QCOMPARE(log.lines().filter("fall in the same minute").isEmpty(), box.isEmpty());
        QVERIFY(boxes.boxes.isEmpty()); // loading never asks

        // The order is the one leaving the table gives.
        Grids left;
        QVERIFY(SpreadFile(left.of(kind).cells()).load(path));
        left.of(kind).setMaxRows(ScheduleRows);
        sortAndCountSchedule(left.of(kind));
        QCOMPARE(tableDump(loaded.of(kind)), tableDump(left.of(kind)));

        // Leaving the table tells the operator, once.
        QList<SameMinutePair> told;
        tellSameMinuteRows(loaded.of(kind), told);
        tellSameMinuteRows(loaded.of(kind), told);
        QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        if (!box.isEmpty())
            QCOMPARE(boxes.boxes.front().style, qm::BoxStyle::Critical);

        // Save writes what the table shows: the sorted order.
        boxes.boxes.clear();
        QVERIFY(saveSchedules(loaded.book));
        QCOMPARE(savedTimes(path, int(times.size())), times);
    }

    // A file that is in order, as every file the program saved is, loads exactly as
    // it stands and saves back byte for byte, without a word in the log.
    void fileInOrderLoadsAsItStands() {
        Tables saved;
        putRow(saved.Grid, 1, "06:00", "#####", "1111100", "Day shift");
        putRow(saved.Grid, 2, "06:00", "##-##", "0000010", "Saturday");
        putRow(saved.Grid, 3, "12:00", "5 SEC", "1111100", "Lunch, \"canteen\"");
        putRow(saved.Grid, 6, "", "", "1111111", "a note on its own row");
        QVERIFY(SpreadFile(saved.Grid).save(fileOf(ScheduleKind::Buzzer)));
        const QByteArray bytes = readBytes(fileOf(ScheduleKind::Buzzer));

        Tables loaded;
        ScheduleLog log;
        loaded.book.loadAtStartUp();
        QCOMPARE(tableDump(loaded.Grid), tableDump(saved.Grid));
        QCOMPARE(log.lines().filter("sorted on load"), QStringList{});
        QVERIFY(SpreadFile(loaded.Grid).save(fileOf(ScheduleKind::Buzzer)));
        QCOMPARE(readBytes(fileOf(ScheduleKind::Buzzer)), bytes);
    }

    // The refresh code loads as start-up does, and names each file once.
    void refreshSortsBothFilesOnceEach() {
        const QByteArray row = ",1,1,1,1,1,1,1,\r\n";
        QVERIFY(writeBytes(fileOf(ScheduleKind::Buzzer), header(ScheduleKind::Buzzer) +
                                                             "09:00,#####" + row + "08:00,#####" +
                                                             row + "07:00,#####" + row));
        QVERIFY(writeBytes(fileOf(ScheduleKind::Aux),
                           header(ScheduleKind::Aux) + "18:00,OFF" + row + "06:00,ON" + row));
        Tables t;
        ScheduleLog log;
        t.book.reload();
        QCOMPARE(log.count(sortedLine(fileOf(ScheduleKind::Buzzer))), 1);
        QCOMPARE(log.count(sortedLine(fileOf(ScheduleKind::Aux))), 1);
        QCOMPARE(times(t.Grid, 3), (QStringList{"07:00", "08:00", "09:00"}));
        QCOMPARE(times(t.AGrid, 2), (QStringList{"06:00", "18:00"}));
    }

    // The box names the pairs again only when one is new: kept on purpose, it is not
    // asked at every leave; gone and back, it is told again.
    void leavingTellsANewPairOnly() {
        Tables t;
        putRow(t.Grid, 1, "06:00", "#####", "1111100", "");
        putRow(t.Grid, 2, "06:00", "##-##", "1111100", "");
        QList<SameMinutePair> told;
        QVERIFY(tellSameMinuteRows(t.Grid, told));
        QVERIFY(!tellSameMinuteRows(t.Grid, told)); // nothing changed
        putRow(t.Grid, 3, "12:00", "#####", "1111100", "");
        putRow(t.Grid, 4, "12:00", "1 SEC", "0000100", "");
        QVERIFY(tellSameMinuteRows(t.Grid, told)); // a new pair: both named
        QCOMPARE(boxes.texts().last(),
                 QStringLiteral("Rows 1 And 2 Fall In The Same Minute. Only Row 1 Sounds.\r\n"
                                "Rows 3 And 4 Fall In The Same Minute. Only Row 3 Sounds."));
        t.Grid.setCellText(4, TimeCol, "12:01");
        QVERIFY(!tellSameMinuteRows(t.Grid, told)); // one mended, no news
        t.Grid.setCellText(2, TimeCol, "06:01");
        QVERIFY(!tellSameMinuteRows(t.Grid, told));
        t.Grid.setCellText(2, TimeCol, "06:00");
        QVERIFY(tellSameMinuteRows(t.Grid, told)); // back again
        QCOMPARE(boxes.boxes.size(), 3);
    }
};

QTEST_MAIN(TestScheduleLoad)
#include "tst_schedule_load.moc"
