#include "HolidayRows.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadModel.h"

#include <QtTest>

// Which days the holidays table silences, for which table. Rows are written as
// "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION".
class TestHolidayCalendar : public QObject {
    Q_OBJECT
private slots:
    void matches_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("aux"); // the table asked about: aux, else buzzer
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("holiday"); // the description found; empty: none

        const QStringList mayDay{"2027-05-01,,0,1,1,May Day"};
        QTest::newRow("single day") << mayDay << false << QDate(2027, 5, 1) << "May Day";
        QTest::newRow("single day, day before") << mayDay << false << QDate(2027, 4, 30) << "";
        QTest::newRow("single day, day after") << mayDay << false << QDate(2027, 5, 2) << "";
        QTest::newRow("single day, next year") << mayDay << false << QDate(2028, 5, 1) << "";

        const QStringList shutdown{"2027-08-02,2027-08-13,0,1,1,Shutdown"};
        QTest::newRow("range, first day") << shutdown << false << QDate(2027, 8, 2) << "Shutdown";
        QTest::newRow("range, inside") << shutdown << true << QDate(2027, 8, 7) << "Shutdown";
        QTest::newRow("range, last day") << shutdown << false << QDate(2027, 8, 13) << "Shutdown";
        QTest::newRow("range, after") << shutdown << false << QDate(2027, 8, 14) << "";
        QTest::newRow("range, before") << shutdown << false << QDate(2027, 8, 1) << "";

        const QStringList newYear{"2026-12-30,2027-01-02,0,1,1,New Year"};
        QTest::newRow("range across the new year, December")
            << newYear << false << QDate(2026, 12, 31) << "New Year";
        QTest::newRow("range across the new year, January")
            << newYear << false << QDate(2027, 1, 2) << "New Year";
        QTest::newRow("range across the new year, a year on")
            << newYear << false << QDate(2027, 12, 31) << "";

        const QStringList christmas{"2026-12-24,2027-01-02,1,1,1,Christmas"};
        QTest::newRow("yearly across the new year, its own year")
            << christmas << false << QDate(2026, 12, 24) << "Christmas";
        QTest::newRow("yearly across the new year, later December")
            << christmas << false << QDate(2031, 12, 27) << "Christmas";
        QTest::newRow("yearly across the new year, later January")
            << christmas << false << QDate(2031, 1, 2) << "Christmas";
        QTest::newRow("yearly across the new year, an earlier year")
            << christmas << false << QDate(2020, 1, 1) << "Christmas";
        QTest::newRow("yearly across the new year, outside")
            << christmas << false << QDate(2031, 1, 3) << "";
        QTest::newRow("yearly across the new year, day before")
            << christmas << false << QDate(2031, 12, 23) << "";

        const QStringList yearlyDay{"2026-07-14,,1,1,1,Founders"};
        QTest::newRow("yearly day") << yearlyDay << false << QDate(2029, 7, 14) << "Founders";
        QTest::newRow("yearly day, next day") << yearlyDay << false << QDate(2029, 7, 15) << "";

        const QStringList leap{"2028-02-29,,1,1,1,Leap"};
        QTest::newRow("yearly 02-29 in 2028") << leap << false << QDate(2028, 2, 29) << "Leap";
        QTest::newRow("yearly 02-29 in 2027, 02-28") << leap << false << QDate(2027, 2, 28) << "";
        QTest::newRow("yearly 02-29 in 2027, 03-01") << leap << false << QDate(2027, 3, 1) << "";
        QTest::newRow("yearly 02-29 in 2032") << leap << false << QDate(2032, 2, 29) << "Leap";

        const QStringList backwards{"2027-05-10,2027-05-01,0,1,1,Backwards"};
        QTest::newRow("TO before FROM, between") << backwards << false << QDate(2027, 5, 5) << "";
        QTest::newRow("TO before FROM, on FROM") << backwards << false << QDate(2027, 5, 10) << "";
        const QStringList backwardsYearly{"2027-05-10,2027-05-01,1,1,1,Backwards"};
        QTest::newRow("TO before FROM, yearly")
            << backwardsYearly << false << QDate(2028, 5, 20) << "";
        QTest::newRow("no FROM") << QStringList{",2027-05-01,0,1,1,Nothing"} << false
                                 << QDate(2027, 5, 1) << "";

        const QStringList buzzerOnly{"2027-05-01,,0,1,0,Buzzer off"};
        QTest::newRow("buzzer-only row, buzzer")
            << buzzerOnly << false << QDate(2027, 5, 1) << "Buzzer off";
        QTest::newRow("buzzer-only row, aux") << buzzerOnly << true << QDate(2027, 5, 1) << "";
        const QStringList auxOnly{"2027-05-01,,0,0,1,Relay off"};
        QTest::newRow("aux-only row, aux") << auxOnly << true << QDate(2027, 5, 1) << "Relay off";
        QTest::newRow("aux-only row, buzzer") << auxOnly << false << QDate(2027, 5, 1) << "";
        QTest::newRow("row silencing neither")
            << QStringList{"2027-05-01,,0,0,0,Reminder"} << false << QDate(2027, 5, 1) << "";

        const QStringList overlapping{"2027-08-02,2027-08-13,0,0,1,Relay service",
                                      "2027-08-05,,0,1,0,Open day",
                                      "2027-08-01,2027-08-31,0,1,1,Summer"};
        QTest::newRow("overlapping, first row that silences the table")
            << overlapping << false << QDate(2027, 8, 5) << "Open day";
        QTest::newRow("overlapping, a later row silences what an earlier one leaves")
            << overlapping << false << QDate(2027, 8, 3) << "Summer";
        QTest::newRow("overlapping, aux")
            << overlapping << true << QDate(2027, 8, 5) << "Relay service";
        QTest::newRow("overlapping, only the wide row")
            << overlapping << true << QDate(2027, 8, 20) << "Summer";
    }

    void matches() {
        QFETCH(QStringList, rows);
        QFETCH(bool, aux);
        QFETCH(QDate, day);
        QFETCH(QString, holiday);
        const auto table = holidayTableOf(rows);
        const auto found = holidayFor(*table, aux ? ScheduleKind::Aux : ScheduleKind::Buzzer, day);
        QCOMPARE(found ? found->description : QString(), holiday);
    }

    void rowsWithToBeforeFromAreNamed() {
        const auto table = holidayTableOf(
            {"2027-05-01,2027-05-03,0,1,1,Fine", "2027-05-10,2027-05-01,0,1,1,Backwards",
             ",,0,1,1,Empty", "2027-06-01,,1,1,1,One day", "2027-12-24,2027-01-02,1,1,1,X"});
        QCOMPARE(invalidHolidayRows(*table), (QList<int>{2, 5}));
    }
};

QTEST_GUILESS_MAIN(TestHolidayCalendar)
#include "tst_holiday_calendar.moc"
