#include "FindControl.h"
#include "ScriptedPresenter.h"
#include "StartedProgram.h"
#include "app/AlarmApplication.h"
#include "common/Clock.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleBook.h"
#include "schedule/SpreadGrid.h"
#include "scheduler/Scheduler.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// The application object owns the schedule book: the window's grids show its
// tables, and the scheduler reads them, from the files loaded at start-up to the
// last edit.
class TestAlarmApplication : public QObject {
    Q_OBJECT

    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5))}; // a Monday
    ScriptedPresenter boxes;
    QTemporaryDir drive;

    QString fileOf(const QString& name) const {
        return QDir(drive.filePath(QStringLiteral("QUELMARK"))).filePath(name);
    }
    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    static void putItem(SpreadModel& table, int row, const QString& time, const QString& action) {
        table.setCellText(row, TimeCol, time);
        table.setCellText(row, ActionCol, action);
    }

private slots:
    void initTestCase() {
        QVERIFY(drive.isValid());
        qputenv("QUELLMARK_DRIVE_C", drive.path().toLocal8Bit());
    }
    void init() {
        QDir(drive.filePath(QStringLiteral("QUELMARK"))).removeRecursively();
        QVERIFY(QDir(drive.path()).mkdir(QStringLiteral("QUELMARK")));
        boxes = ScriptedPresenter();
        qm::setClock(&clock);
        qm::setPresenter(&boxes);
    }
    void cleanup() {
        qm::setClock(nullptr);
        qm::setPresenter(nullptr);
    }

    void gridsShowTheBooksTables() {
        AlarmApplication app(QStringLiteral("0 C:"), InWindowThread);
        QCOMPARE(app.start(), AlarmApplication::StartResult::Running);
        ScheduleBook& book = app.book();
        QCOMPARE(&control<SpreadGrid>(app.window(), "Grid").cells(),
                 &book.table(ScheduleKind::Buzzer));
        QCOMPARE(&control<SpreadGrid>(app.window(), "AGrid").cells(),
                 &book.table(ScheduleKind::Aux));
        QCOMPARE(&control<SpreadGrid>(app.window(), "HGrid").cells(), &book.holidays());
        QCOMPARE(book.dataDrive(), QStringLiteral("C:"));
    }

    // The way of an item: from the file through the book to the scheduler's search;
    // an edit of the book's table (as the grid makes it) is what the next search
    // sees.
    void schedulerSearchesTheBooksTables() {
        QVERIFY(writeFile(fileOf("ALARM.DAT"),
                          "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                          "12:00,##-##,1,1,1,1,1,0,0,lunch\r\n"));
        AlarmApplication app(QStringLiteral("0 C:"), InWindowThread);
        QCOMPARE(app.start(), AlarmApplication::StartResult::Running);
        app.show();
        const auto& Alarm = control<QLabel>(app.window(), "Alarm");
        QCOMPARE(Alarm.text(), QStringLiteral("12:00:00"));

        putItem(app.book().table(ScheduleKind::Buzzer), 2, "09:30", "#####");
        Scheduler& scheduler = control<Scheduler>(app.engine());
        QCOMPARE(scheduler.GetNextAlarm(), QStringLiteral("12:00")); // rows in file order
        app.book().table(ScheduleKind::Buzzer).sortRows(1, ScheduleRows, TimeCol, true);
        QCOMPARE(scheduler.GetNextAlarm(), QStringLiteral("09:30"));
        QCOMPARE(scheduler.AlarmRow(), 1);
    }

    // The holidays the dispatch holds items back on are the book's: loaded from
    // HOLIDAY.DAT at start-up, and a row typed in later counts at once.
    void dispatchHoldsBackOnTheBooksHolidays() {
        QVERIFY(writeFile(fileOf("ALARMAUX.DAT"),
                          "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                          "09:01,ON,1,1,1,1,1,0,0,fan\r\n"));
        QVERIFY(writeFile(fileOf("HOLIDAY.DAT"), "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n"
                                                 "2026-12-14,,0,0,1,Stocktaking\r\n"));
        AlarmApplication app(QStringLiteral("0 C:"), InWindowThread);
        QCOMPARE(app.start(), AlarmApplication::StartResult::Running);
        app.show();
        putItem(app.book().table(ScheduleKind::Buzzer), 1, "09:01", "#####");
        app.book().holidays().setCellText(2, HolidayFromCol, "2026-12-14");
        app.book().holidays().setCellText(2, HolidayAuxCol, "0");
        app.book().holidays().setCellText(2, HolidayDescriptionCol, "Inventory");
        Scheduler& scheduler = control<Scheduler>(app.engine());
        scheduler.activate();

        QStringList outcomes;
        connect(&scheduler, &Scheduler::itemHandled, this,
                [&](const QDateTime&, ScheduleKind kind, int, const QString&, const QString&,
                    const QString& outcome, const QString& detail) {
                    outcomes << scheduleLogName(kind) + QLatin1Char(' ') + outcome +
                                    QLatin1Char(' ') + detail;
                });
        clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 1, 0)));
        scheduler.Timer1_Timer();
        QCOMPARE(outcomes, (QStringList{"buzzer holiday Inventory", "aux holiday Stocktaking"}));
    }

    // A day HOLIDAY.DAT runs as another weekday is told on the window's Display once
    // the program has started, over what the load showed, and a dispatch that day
    // shows COMMAND SENT as always.
    void runAsDayIsToldOnTheWindowsDisplay() {
        clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5)));
        QVERIFY(writeFile(fileOf("ALARM.DAT"),
                          "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n"
                          "09:01,#####,0,0,0,0,0,1,0,Saturday start\r\n"));
        QVERIFY(writeFile(fileOf("HOLIDAY.DAT"), "FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION\r\n"
                                                 "2026-12-14,,0,1,1,Sat,Inventory\r\n"));
        AlarmApplication app(QStringLiteral("0 C:"), InWindowThread);
        QCOMPARE(app.start(), AlarmApplication::StartResult::Running);
        app.show();
        const auto& Display = control<QLabel>(app.window(), "Display");
        QCOMPARE(Display.text(), QStringLiteral("RUNS AS SATURDAY: Inventory"));
        clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 1, 0)));
        control<Scheduler>(app.engine()).Timer1_Timer();
        QCOMPARE(Display.text(), QStringLiteral("COMMAND SENT"));
    }
};

QTEST_MAIN(TestAlarmApplication)
#include "tst_alarm_application.moc"
