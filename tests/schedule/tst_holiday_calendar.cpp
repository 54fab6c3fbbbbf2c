/*
 * Checks how the holiday calendar reads a day for the buzzer or aux table. Each case builds a
 * fresh holiday table from row strings through holidayTableOf, then asks holidayFor for the
 * silencing holiday, or tableDay for the deciding row, the day's column and the history note. The
 * data functions hold the dates and the expected answers. The test functions only fetch them,
 * build the table and compare, so no state passes between cases. runAsWeekday and runAsText are
 * checked as a pair, and invalidHolidayRows is checked for the row numbers it reports.
 */
#include "HolidayRows.h"
#include "schedule/DispatchRules.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadModel.h"

#include <QtTest>

// What the plant calendar makes of a day, for which table: which days it silences,
// which run as another weekday, and which row decides when several hold the day.
// Rows are written as "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION" (a holiday) or
// "FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION".
class TestHolidayCalendar : public QObject {
    Q_OBJECT
private slots:
    // An empty TO makes the row a single day. YEARLY 1 repeats the FROM-to-TO span every year by
    // month and day, while 0 ties the row to the dates written.
    void matches_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("aux"); // the table asked about: aux, else buzzer
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("holiday"); // the description found; empty: none

        // A one-off single day matches only that exact date, so the same month and day a year
        // later gives nothing.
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

        // A one-off span across the year end covers only 2026-12-30 to 2027-01-02, so 2027-12-31
        // falls in no span.
        const QStringList newYear{"2026-12-30,2027-01-02,0,1,1,New Year"};
        QTest::newRow("range across the new year, December")
            << newYear << false << QDate(2026, 12, 31) << "New Year";
        QTest::newRow("range across the new year, January")
            << newYear << false << QDate(2027, 1, 2) << "New Year";
        QTest::newRow("range across the new year, a year on")
            << newYear << false << QDate(2027, 12, 31) << "";

        // Yearly across the year end, the span wraps: any year's 24 December to 2 January matches,
        // even a January before the row's FROM year, as 2020-01-01 shows. The 3 January and 23
        // December fall outside.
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

        // A yearly 29 February matches only in leap years, and a common year gets no substitute
        // day on 28 February or 1 March.
        const QStringList leap{"2028-02-29,,1,1,1,Leap"};
        QTest::newRow("yearly 02-29 in 2028") << leap << false << QDate(2028, 2, 29) << "Leap";
        QTest::newRow("yearly 02-29 in 2027, 02-28") << leap << false << QDate(2027, 2, 28) << "";
        QTest::newRow("yearly 02-29 in 2027, 03-01") << leap << false << QDate(2027, 3, 1) << "";
        QTest::newRow("yearly 02-29 in 2032") << leap << false << QDate(2032, 2, 29) << "Leap";

        // A TO earlier than FROM matches no day, not even FROM itself, whether the row is one-off
        // or yearly. A row without FROM matches nothing either.
        const QStringList backwards{"2027-05-10,2027-05-01,0,1,1,Backwards"};
        QTest::newRow("TO before FROM, between") << backwards << false << QDate(2027, 5, 5) << "";
        QTest::newRow("TO before FROM, on FROM") << backwards << false << QDate(2027, 5, 10) << "";
        const QStringList backwardsYearly{"2027-05-10,2027-05-01,1,1,1,Backwards"};
        QTest::newRow("TO before FROM, yearly")
            << backwardsYearly << false << QDate(2028, 5, 20) << "";
        QTest::newRow("no FROM") << QStringList{",2027-05-01,0,1,1,Nothing"} << false
                                 << QDate(2027, 5, 1) << "";

        // BUZZER and AUX say which table a row silences, and a row with both at 0 silences
        // neither.
        const QStringList buzzerOnly{"2027-05-01,,0,1,0,Buzzer off"};
        QTest::newRow("buzzer-only row, buzzer")
            << buzzerOnly << false << QDate(2027, 5, 1) << "Buzzer off";
        QTest::newRow("buzzer-only row, aux") << buzzerOnly << true << QDate(2027, 5, 1) << "";
        const QStringList auxOnly{"2027-05-01,,0,0,1,Relay off"};
        QTest::newRow("aux-only row, aux") << auxOnly << true << QDate(2027, 5, 1) << "Relay off";
        QTest::newRow("aux-only row, buzzer") << auxOnly << false << QDate(2027, 5, 1) << "";
        QTest::newRow("row silencing neither")
            << QStringList{"2027-05-01,,0,0,0,Reminder"} << false << QDate(2027, 5, 1) << "";

        // Worked: on 2027-08-05 for the buzzer, row 1 silences only aux, so row 2, Open day,
        // decides. On 08-03 row 2 does not hold the day and row 3, Summer, does. For aux on 08-05,
        // row 1 already decides.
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
        // A missing result compares as an empty description, so the empty expected strings mean no
        // holiday.
        QCOMPARE(found ? found->description : QString(), holiday);
    }

    // The one rule of which row decides a day for a table: a one-off row before a
    // yearly one, among rows alike the first from the top, whether a row silences or
    // runs as another weekday. The day's boxes are then those of the date's own
    // weekday or of the weekday it runs as.
    void decidingRow_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("aux"); // the table asked about: aux, else buzzer
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("decides"); // "silenced: D", "runs as Sat: D"; empty: plain
        QTest::addColumn<int>("dayColumn");   // Monday 3 ... Sunday 9

        // Columns follow the table's header, so Friday 2027-12-24 is column 7. A silenced day
        // keeps the column of its own weekday.
        const QDate friday(2027, 12, 24);
        QTest::newRow("no row: the date's own weekday")
            << QStringList{} << false << friday << "" << 7;
        // In seven fields the sixth, RUN AS, names the weekday whose boxes the day uses. An empty
        // RUN AS silences the table instead.
        QTest::newRow("one-off run as Saturday")
            << QStringList{"2027-12-24,,0,1,1,Sat,Short day"} << false << friday
            << "runs as Sat: Short day" << 8;
        QTest::newRow("run as its own weekday") << QStringList{"2027-12-24,,0,1,1,Fri,Normal day"}
                                                << true << friday << "runs as Fri: Normal day" << 7;
        QTest::newRow("run as Thursday") << QStringList{"2027-12-24,,0,1,1,Thr,Moved"} << false
                                         << friday << "runs as Thr: Moved" << 6;
        // A run-as row obeys BUZZER and AUX too: with AUX 0 the aux table keeps Friday's own
        // column 7.
        QTest::newRow("a row for the buzzer only, buzzer")
            << QStringList{"2027-12-24,,0,1,0,Sun,Inventory"} << false << friday
            << "runs as Sun: Inventory" << 9;
        QTest::newRow("a row for the buzzer only, aux")
            << QStringList{"2027-12-24,,0,1,0,Sun,Inventory"} << true << friday << "" << 7;
        QTest::newRow("a row for neither table decides nothing")
            << QStringList{"2027-12-24,,0,0,0,Sat,Note"} << false << friday << "" << 7;

        // Worked: 2027-12-27 is a Monday inside the yearly Christmas span, yet the one-off
        // Inventory row below it decides, giving column 3. 2027-12-28, a Tuesday, falls back to
        // Christmas and is silenced in its own column 4.
        const QStringList christmasAndInventory{"2026-12-24,2027-01-01,1,1,1,,Christmas",
                                                "2027-12-27,,0,1,1,Mon,Inventory"};
        QTest::newRow("a one-off row below a yearly holiday wins")
            << christmasAndInventory << false << QDate(2027, 12, 27) << "runs as Mon: Inventory"
            << 3;
        QTest::newRow("the yearly holiday keeps its other days")
            << christmasAndInventory << true << QDate(2027, 12, 28) << "silenced: Christmas" << 4;
        QTest::newRow("a one-off holiday below a yearly run-as row wins")
            << QStringList{"2020-12-24,,1,1,1,Sat,Short day", "2027-12-24,,0,1,1,,Closed"} << false
            << friday << "silenced: Closed" << 7;
        QTest::newRow("a one-off holiday below a yearly holiday wins")
            << QStringList{"2026-12-24,2027-01-01,1,1,1,Christmas",
                           "2027-12-24,2027-12-31,0,1,1,Shutdown"}
            << false << friday << "silenced: Shutdown" << 7;

        // Both rows are yearly, so order alone decides. The buzzer gets the Short day row on top.
        // For aux, that row has AUX 0, which leaves Christmas. Swapping the rows lets Christmas
        // decide for the buzzer too.
        const QStringList yearlyRunAsFirst{"2026-12-24,,1,1,0,Sat,Short day",
                                           "2026-12-24,2027-01-01,1,1,1,,Christmas"};
        QTest::newRow("two yearly rows: the first from the top, buzzer")
            << yearlyRunAsFirst << false << friday << "runs as Sat: Short day" << 8;
        QTest::newRow("two yearly rows: the aux table's own row")
            << yearlyRunAsFirst << true << friday << "silenced: Christmas" << 7;
        QTest::newRow("two yearly rows the other way round")
            << QStringList{yearlyRunAsFirst.at(1), yearlyRunAsFirst.at(0)} << false << friday
            << "silenced: Christmas" << 7;

        // Both rows are one-off. On 2027-06-04 the Inventory row on top wins. On 06-05, a
        // Saturday, only Shutdown holds the day, so the column is 8.
        const QStringList inventoryInShutdown{"2027-06-04,,0,1,1,Sun,Inventory",
                                              "2027-06-01,2027-06-30,0,1,1,,Shutdown"};
        QTest::newRow("two one-off rows: the first from the top")
            << inventoryInShutdown << false << QDate(2027, 6, 4) << "runs as Sun: Inventory" << 9;
        QTest::newRow("two one-off rows: the other's days")
            << inventoryInShutdown << false << QDate(2027, 6, 5) << "silenced: Shutdown" << 8;
        QTest::newRow("two one-off rows the other way round")
            << QStringList{inventoryInShutdown.at(1), inventoryInShutdown.at(0)} << false
            << QDate(2027, 6, 4) << "silenced: Shutdown" << 7;
        // The backward one-off row holds no day, so the yearly row below it decides 2027-06-01, a
        // Tuesday, column 4.
        QTest::newRow("a run-as row given backwards matches nothing")
            << QStringList{"2027-06-04,2027-06-01,0,1,1,Sat,Typo", "2027-06-01,,1,1,1,,Yearly"}
            << false << QDate(2027, 6, 1) << "silenced: Yearly" << 4;
    }

    void decidingRow() {
        QFETCH(QStringList, rows);
        QFETCH(bool, aux);
        QFETCH(QDate, day);
        QFETCH(QString, decides);
        QFETCH(int, dayColumn);
        const auto table = holidayTableOf(rows);
        const ScheduleKind kind = aux ? ScheduleKind::Aux : ScheduleKind::Buzzer;
        // tday.row is read only after silenced() or runsAsAnotherDay() has said that a row decided
        // the day.
        const TableDay tday = tableDay(&table->table(), kind, day);
        QString found;
        if (tday.silenced())
            found = QStringLiteral("silenced: ") + tday.row->description;
        else if (tday.runsAsAnotherDay())
            found = QStringLiteral("runs as %1: %2")
                        .arg(runAsText(tday.row->runAs), tday.row->description);
        QCOMPARE(found, decides);
        // The note expected next is the decides text with "runs as" turned into "run as", for
        // example "run as Sat: Short day". It is empty for silenced and plain days.
        QCOMPARE(tday.dayColumn(), dayColumn);
        // The history's note of the day, and the holiday the dispatch holds back for.
        QCOMPARE(tday.note(),
                 tday.runsAsAnotherDay()
                     ? QString(decides).replace(QLatin1String("runs as"), QLatin1String("run as"))
                     : QString());
        // Only a silencing row counts as a holiday, so a day run as another weekday gives nothing
        // from holidayFor or holiday().
        QCOMPARE(holidayFor(*table, kind, day).has_value(), tday.silenced());
        QCOMPARE(tday.holiday().has_value(), tday.silenced());
    }

    // Weekdays run from Monday 1 to Sunday 7. A value of 0 is the empty RUN AS, which silences,
    // and value_or(-1) turns a refused text into -1.
    void runAsTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weekday"); // -1: not a weekday to run as
        // Reading trims blanks, ignores case and takes exactly the three-letter forms, with
        // Thursday as both Thr and thu. Full names, two letters and digits are refused.
        QTest::newRow("header") << "Sat" << 6;
        QTest::newRow("lower case") << "mon" << 1;
        QTest::newRow("upper case, blanks around") << " SUN " << 7;
        QTest::newRow("Thursday as the headers write it") << "Thr" << 4;
        QTest::newRow("Thursday as a calendar writes it") << "thu" << 4;
        QTest::newRow("empty: silences") << "" << 0;
        QTest::newRow("blanks: silences") << "  " << 0;
        QTest::newRow("the whole name") << "Saturday" << -1;
        QTest::newRow("two letters") << "Sa" << -1;
        QTest::newRow("a number") << "6" << -1;
    }
    void runAsTexts() {
        QFETCH(QString, text);
        QFETCH(int, weekday);
        // runAsText writes the header form, so "thu" read and written back becomes "Thr", which
        // reads as the same weekday 4.
        const std::optional<int> read = runAsWeekday(text);
        QCOMPARE(read.value_or(-1), weekday);
        if (weekday > 0) // written back in the headers' form
            QCOMPARE(runAsWeekday(runAsText(weekday)), read);
    }

    // invalidHolidayRows names table rows, counted from 1, whose TO is before FROM. That is row 2,
    // and row 5 even though it is yearly, because 2027-01-02 precedes 2027-12-24. Neither the row
    // with empty FROM and TO nor the row with no TO is named.
    void rowsWithToBeforeFromAreNamed() {
        const auto table = holidayTableOf(
            {"2027-05-01,2027-05-03,0,1,1,Fine", "2027-05-10,2027-05-01,0,1,1,Backwards",
             ",,0,1,1,Empty", "2027-06-01,,1,1,1,One day", "2027-12-24,2027-01-02,1,1,1,X"});
        QCOMPARE(invalidHolidayRows(*table), (QList<int>{2, 5}));
    }
};

// This runs without a GUI application, since these checks create no widgets.
QTEST_GUILESS_MAIN(TestHolidayCalendar)
#include "tst_holiday_calendar.moc"
