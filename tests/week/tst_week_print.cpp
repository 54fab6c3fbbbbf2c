/*
 * Prints a WeekView to a PDF file and reads the file back through helper tools: page count,
 * extracted text, a rendered page image and the pdfimages listing. One test fills a plant's week,
 * including holidays and a run-as day. It checks that every item, description and legend entry
 * appears as text on a single landscape page without the red time-of-day line. The other test
 * fills two 120-row tables and checks that all items still fit on one page. Both tests require
 * that the page holds no raster images, so the week must be drawn as text and shapes.
 */
#include "../print/PdfTools.h"
#include "../scheduler/SchedulerFixture.h"
#include "DenseWeek.h"
#include "app/WeekPrint.h"
#include "schedule/HolidayCalendar.h"
#include "week/WeekView.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// What `pdfimages -list` lists: two lines of heading, then a line per picture.
QStringList picturesIn(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // A failed or hung run returns a one-line list, so the comparison with an empty list fails and
    // names the cause instead of passing.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("pdfimages failed")};
    QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Dropping the two heading lines leaves one line per embedded image; an empty list means none.
    return lines.mid(2);
}

bool hasRed(const QImage& page) {
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // These thresholds catch strong red, such as the view's (220, 0, 0) time-of-day line,
            // while greys and dark text edges fall outside them.
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

// "08:30 #####" as pdftotext gives it, blanks between the words as they come.
QRegularExpression itemText(const QString& time, const QString& action) {
    // Both parts are escaped and joined by \s+, so any run of blanks between the columns of the
    // extracted text still matches.
    return QRegularExpression(QRegularExpression::escape(time) + QStringLiteral("\\s+") +
                              QRegularExpression::escape(action));
}
} // namespace

// The printed week, read back from the PDF file as a reader of the page would.
class TestWeekPrint : public QObject {
    Q_OBJECT

    // Tuesday 2026-12-22 in the week before Christmas; the now-line would be at 10:00.
    qm::TestClock clock{QDateTime(QDate(2026, 12, 22), QTime(10, 0))};
    // Declared after clock, because members are built in declaration order and this one takes
    // clock by reference.
    qm::ScopedClock useClock{clock};
    QTemporaryDir dir;

    QString print(const WeekView& view) {
        // Naming the file after the current test function keeps each test's output apart in the
        // one temporary folder.
        const QString pdf =
            dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
        // The variable is set only around printWeek and removed at once, so no later test prints
        // to this file.
        qputenv("QUELLMARK_PRINT_PDF", pdf.toLocal8Bit());
        printWeek(view);
        qunsetenv("QUELLMARK_PRINT_PDF");
        return pdf;
    }

private slots:
    // Fails at once if the temporary folder could not be made, before any test writes into it.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // A plant's week: shifts, breaks 15 minutes apart, the relay on through the day,
    // a pattern on Friday, Christmas Eve and Day off, a stocktaking day on Wednesday.
    void plantWeekPrintsAsTextWithEveryItem() {
        const auto buzzer = makeScheduleTable();
        const auto aux = makeScheduleTable();
        const QList<std::tuple<QString, QString, QString>> buzzerItems{
            {"06:00", "#####", "1111100"}, {"08:30", "##-##", "1111100"},
            {"08:45", "3 SEC", "1111100"}, {"10:00", "#####", "1111110"},
            {"12:00", "##-##", "1111100"}, {"12:30", "5 SEC", "1111100"},
            {"14:00", "#####", "1111100"}, {"14:15", "##-##", "1111110"},
            {"22:00", "#####", "1111100"}};
        // Rows count from 1 in list order, so the nine buzzer items take rows 1 to 9.
        int row = 1;
        for (const auto& [time, action, days] : buzzerItems)
            putItem(*buzzer, row++, time, action, days);
        putItem(*aux, 1, "05:55", "ON", "1111100");
        putItem(*aux, 2, "12:00", "ALA", "0000100");
        putItem(*aux, 3, "22:05", "OFF", "1111100");
        SpreadModel calendar{HolidayRows, HolidayCols};
        const QList<QStringList> days{{"2026-12-23", "", "0", "1", "1", "Sat", "Stocktaking"},
                                      {"2026-12-24", "", "1", "1", "1", "", "Christmas Eve"},
                                      {"2026-12-25", "", "1", "1", "1", "", "Christmas Day"}};
        // Calendar cells are addressed from 1, so list entry r goes to row r + 1 and field c to
        // column c + 1.
        for (int r = 0; r < days.size(); ++r)
            for (int col = 1; col <= days.at(r).size(); ++col)
                calendar.setCellText(r + 1, col, days.at(r).at(col - 1));

        // The fixed clock makes Tuesday 22 December today, so the printed week is the one starting
        // Monday the 21st.
        WeekView view(*buzzer, *aux, &calendar);
        const QString pdf = print(view);
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains("Week of 2026-12-21"));
        QVERIFY(text.contains("Monday 21 December 2026 to Sunday 27 December 2026"));
        for (const auto& [time, action, days] : buzzerItems)
            QVERIFY2(text.contains(itemText(time, action)), qPrintable(time + " " + action));
        for (const auto& [time, action] :
             {std::pair("05:55", "ON"), std::pair("12:00", "ALA"), std::pair("22:05", "OFF")})
            QVERIFY2(text.contains(itemText(time, action)), qPrintable(time));
        for (const QString description : {"Stocktaking", "Christmas Eve", "Christmas Day"})
            QVERIFY2(text.contains(description), qPrintable(description));
        for (const QString legend : {"buzzer item", "relay on", "holiday: nothing sent",
                                     "special day: runs as another weekday"})
            QVERIFY2(text.contains(legend), qPrintable(legend));
        // An empty listing means no embedded images, so every item and label is real text that the
        // search above could find.
        QCOMPARE(picturesIn(pdf), QStringList{});
        const QImage page = pdfPageImage(pdf, 1);
        QVERIFY2(page.width() > page.height(), "not landscape");
        QVERIFY2(!hasRed(page), "the time of day is on the paper");
    }

    // Two full tables of 120 rows each: still one page, and every item's time and
    // action on it, in the picture or in the list beside it.
    void denseWeekListsItsItemsOnOnePage() {
        const auto buzzer = makeScheduleTable();
        const auto aux = makeScheduleTable();
        QStringList expected;
        for (int row = 1; row <= 120; ++row) {
            const QString time = qmtest::denseWeekTime(row);
            // Odd rows get "#####" on the buzzer and rows not divisible by 3 get "ALA" on the aux,
            // so each table mixes two actions.
            putItem(*buzzer, row, time, row % 2 ? "#####" : "5 SEC", "1111110");
            putItem(*aux, row, time, row % 3 ? "ALA" : "ALB", "1111100");
            expected << time + (row % 2 ? " #####" : " 5 SEC")
                     << time + (row % 3 ? " ALA" : " ALB");
        }
        // With no calendar, nothing is shaded or run-as; the page holds only the 240 items.
        WeekView view(*buzzer, *aux, nullptr);
        const QString pdf = print(view);
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString text = pdfText(pdf);
        for (const QString& item : std::as_const(expected)) {
            // The time is the first word and the rest is the action, so "5 SEC" is joined back
            // together with its blank.
            const QStringList parts = item.split(u' ');
            QVERIFY2(text.contains(itemText(parts.at(0), parts.mid(1).join(u' '))),
                     qPrintable(item));
        }
        QCOMPARE(picturesIn(pdf), QStringList{});
    }
};

QTEST_MAIN(TestWeekPrint)
#include "tst_week_print.moc"
