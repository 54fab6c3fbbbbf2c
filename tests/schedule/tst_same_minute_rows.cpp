/*
 * Checks sameMinuteRows, which reports each pair of rows that hold the same time text and share at
 * least one ticked day, with the shared time and the shared days as indices from 0 (Monday). A
 * later row is paired with the first row ticked on each day it shares, so one row can appear in
 * several pairs. Each data row builds a fresh table through tableOf, and the whole list of pairs
 * is compared. Two further tests cover how tick texts are read and how day indices become header
 * names.
 */
#include "schedule/SameMinuteRows.h"
#include "schedule/ScheduleKind.h"
#include "schedule/SpreadModel.h"

#include <QtTest>

// Lets QList<SameMinutePair> serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(QList<SameMinutePair>)

// Which rows of a table fall in one minute on a day ticked in both, and which of
// them sounds.
class TestSameMinuteRows : public QObject {
    Q_OBJECT

    // Rows as "time,days" ("06:00,1111100"), row 1 first; "" leaves a row empty.
    static std::unique_ptr<SpreadModel> tableOf(const QStringList& rows) {
        auto table = std::make_unique<SpreadModel>(ScheduleRows, ScheduleCols);
        for (int row = 1; row <= rows.size(); ++row) {
            const QStringList fields = rows.at(row - 1).split(QLatin1Char(','));
            table->setCellText(row, TimeCol, fields.value(0));
            // An empty time leaves the action cell empty as well, so the empty-time case has
            // wholly blank rows apart from the boxes.
            table->setCellText(row, ActionCol, fields.value(0).isEmpty() ? "" : "#####");
            // A text with no comma gets all seven boxes unticked; for example "" splits to one
            // empty field, so its days default to "0000000".
            const QString days = fields.value(1, "0000000");
            // Each character fills one day column from FirstDayCol on, so "1111100" ticks indices
            // 0 to 4.
            for (int day = 0; day < 7; ++day)
                table->setCellText(row, FirstDayCol + day, days.mid(day, 1));
        }
        return table;
    }

private slots:
    void pairsOfATable_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<SameMinutePair>>("pairs");
        const QList<int> weekdays{0, 1, 2, 3, 4};
        QTest::newRow("different minutes")
            << QStringList{"06:00,1111111", "06:01,1111111"} << QList<SameMinutePair>{};
        QTest::newRow("same minute, same days")
            << QStringList{"05:00,1111100", "05:30,1111100", "06:00,1111100", "06:00,1111100"}
            << QList<SameMinutePair>{{3, 4, "06:00", weekdays}};
        QTest::newRow("Saturday's own pattern: no day in common")
            << QStringList{"06:00,1111100", "06:00,0000010"} << QList<SameMinutePair>{};
        // Only index 4 is ticked in both "1111100" and "0000110", so the pair carries Friday
        // alone.
        QTest::newRow("one day in common") << QStringList{"06:00,1111100", "06:00,0000110"}
                                           << QList<SameMinutePair>{{1, 2, "06:00", {4}}};
        QTest::newRow("three rows: the first sounds")
            << QStringList{"06:00,1111111", "06:00,1111111", "06:00,1111111"}
            << QList<SameMinutePair>{{1, 2, "06:00", {0, 1, 2, 3, 4, 5, 6}},
                                     {1, 3, "06:00", {0, 1, 2, 3, 4, 5, 6}}};
        // Row 3 shares weekdays with row 1 and the weekend with row 2, so it is paired with each
        // for the days where that row comes first.
        QTest::newRow("the first ticked for the day sounds")
            << QStringList{"06:00,1111100", "06:00,0000011", "06:00,1111111"}
            << QList<SameMinutePair>{{1, 3, "06:00", weekdays}, {2, 3, "06:00", {5, 6}}};
        // Row 2 sits between the two 06:00 rows and does not stop them from pairing.
        QTest::newRow("rows apart, as a file out of order has them")
            << QStringList{"06:00,1000000", "07:00,1000000", "06:00,1000000"}
            << QList<SameMinutePair>{{1, 3, "06:00", {0}}};
        QTest::newRow("two minutes, two pairs")
            << QStringList{"06:00,0000001", "06:00,0000001", "12:00,0100000", "12:00,0100000"}
            << QList<SameMinutePair>{{1, 2, "06:00", {6}}, {3, 4, "12:00", {1}}};
        QTest::newRow("no box ticked")
            << QStringList{"06:00,0000000", "06:00,0000000"} << QList<SameMinutePair>{};
        QTest::newRow("empty times are never due")
            << QStringList{",1111111", ",1111111"} << QList<SameMinutePair>{};
        // The dispatch takes a time as the table holds it: " 06:00" and "6:00" never
        // fall due, so they share a minute with no row.
        QTest::newRow("times the dispatch never takes")
            << QStringList{"06:00,1111111", " 06:00,1111111", "6:00,1111111", "6:00,1111111"}
            << QList<SameMinutePair>{};
    }
    void pairsOfATable() {
        QFETCH(QStringList, rows);
        QFETCH(QList<SameMinutePair>, pairs);
        // QList equality depends on order, so the pairs and their days must come out in the listed
        // order.
        QCOMPARE(sameMinuteRows(*tableOf(rows)), pairs);
    }

    // A box counts as ticked as the dispatch reads it: a number of size 1.
    void ticksAreReadAsTheDispatchReadsThem() {
        auto table = tableOf({"06:00,0000000", "06:00,0000000"});
        table->setCellText(1, FirstDayCol, "-1");
        table->setCellText(2, FirstDayCol, "1.0");
        table->setCellText(1, FirstDayCol + 1, "1");
        table->setCellText(2, FirstDayCol + 1, "2");
        // Monday pairs because "-1" and "1.0" both count as ticked; Tuesday does not, because row
        // 2's "2" is not a tick.
        QCOMPARE(sameMinuteRows(*table), (QList<SameMinutePair>{{1, 2, "06:00", {0}}}));
    }

    void dayNamesFollowTheHeaders() {
        QCOMPARE(dayNames({0, 3, 6}), QStringLiteral("Mon, Thr, Sun"));
    }
};

// Runs on a QCoreApplication, because only SpreadModel and free functions are used and no widget
// is needed.
QTEST_GUILESS_MAIN(TestSameMinuteRows)
#include "tst_same_minute_rows.moc"
