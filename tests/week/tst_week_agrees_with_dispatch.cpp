/*
 * Checks that the Week tab's planWeek draws an item the way the scheduler dispatches it.
 * SchedulerRig runs the real scheduler on Monday 14 December 2026 from 11:59:59 past noon and
 * records the letters sent and each recording line. The same grid cells and holiday table then go
 * to planWeek, and its marks, holidays and relay bars at Monday noon are reduced to a few words.
 * One table-driven test crosses action texts, Monday box contents and calendar rows; the other
 * checks that, of rows due in one minute, the dispatch, the Week tab's rank 0 mark and
 * sameMinuteRows pick the same row.
 */
#include "../scheduler/SchedulerFixture.h"
#include "HolidayRows.h"
#include "schedule/SameMinuteRows.h"
#include "schedule/ScheduleKind.h"
#include "week/WeekPlan.h"

#include <QtTest>

namespace {
const QString Monday12 = QStringLiteral("12:00");
// Noon as minutes since midnight, 720, the unit WeekPlan's minutes are compared in.
constexpr int Noon = 12 * 60;

// Row 1 of a table holds the item at 12:00 with `mondayBox` in its Monday box and
// every other box clear.
void putMondayItem(SpreadModel& table, const QString& action, const QString& mondayBox) {
    // All seven weekday boxes are cleared first, so only the Monday box set next can make the item
    // due.
    putItem(table, 1, Monday12, action, QStringLiteral("0000000"));
    table.setCellText(1, FirstDayCol, mondayBox);
}

// What the Week tab draws for row 1 of `kind` at Monday 12:00: "mark", "held" (a mark
// on its table's holiday), "on" (a relay bar starts), "off" (a relay bar ends).
QStringList drawnAtNoon(const WeekPlan& plan, ScheduleKind kind) {
    QStringList drawn;
    // Day 0 is Monday 14 December, the first day of the week planned below.
    const bool holiday =
        std::any_of(plan.holidays.cbegin(), plan.holidays.cend(),
                    [&](const WeekPlan::Holiday& h) { return h.day == 0 && h.kind == kind; });
    for (const WeekPlan::Mark& mark : plan.marks)
        if (mark.day == 0 && mark.minute == Noon && mark.kind == kind && mark.row == 1)
            drawn << (holiday ? "held" : "mark");
    // Only the aux table draws relay bars.
    if (kind == ScheduleKind::Aux)
        for (const WeekPlan::Bar& bar : plan.bars) {
            if (bar.day == 0 && bar.fromMinute == Noon && bar.row == 1)
                drawn << "on";
            // Any bar ending at noon counts as off, whichever row started it, since the bar from
            // 06:00 in row 2 ends at row 1's switch.
            if (bar.day == 0 && bar.toMinute == Noon)
                drawn << "off";
        }
    return drawn;
}
} // namespace

// The Week tab draws what the dispatch does: for each cell text, what the real
// scheduler puts on a recording line and what planWeek draws for the same item.
class TestWeekAgreesWithDispatch : public QObject {
    Q_OBJECT
private slots:
    void sameItemSameStory_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("mondayBox");
        QTest::addColumn<QString>("calendar"); // its one row; empty: none
        QTest::addColumn<QString>("letters");  // what the dispatch sends at 12:00
        QTest::addColumn<QStringList>("drawn");
        using L = QStringList;
        // One calendar row for the Monday under test, with no run-as weekday; the rows below
        // expect it to hold both tables.
        const QString Stocktaking = "2026-12-14,,0,1,1,Stocktaking";
        // The action cell, the box ticked.
        QTest::newRow("buzzer #####") << "buzzer"
                                      << "#####"
                                      << "1"
                                      << ""
                                      << "a" << L{"mark"};
        QTest::newRow("buzzer 5 SEC") << "buzzer"
                                      << "5 SEC"
                                      << "1"
                                      << ""
                                      << "h" << L{"mark"};
        QTest::newRow("buzzer x") << "buzzer"
                                  << "x"
                                  << "1"
                                  << ""
                                  << "x" << L{"mark"};
        QTest::newRow("buzzer empty") << "buzzer"
                                      << ""
                                      << "1"
                                      << ""
                                      << "" << L{};
        // An action of "0.2 sec" sends no letter and draws nothing, like an empty action.
        QTest::newRow("buzzer 0.2 sec: no letter") << "buzzer"
                                                   << "0.2 sec"
                                                   << "1"
                                                   << ""
                                                   << "" << L{};
        QTest::newRow("aux on") << "aux"
                                << "on"
                                << "1"
                                << ""
                                << "B" << L{"on"};
        QTest::newRow("aux ON") << "aux"
                                << "ON"
                                << "1"
                                << ""
                                << "B" << L{"on"};
        // Surrounding blanks make " ON " a text of its own: sent as those four characters and
        // drawn as a mark, not a relay switch.
        QTest::newRow("aux ' ON ': a text of its own") << "aux"
                                                       << " ON "
                                                       << "1"
                                                       << ""
                                                       << " ON " << L{"mark"};
        QTest::newRow("aux c") << "aux"
                               << "c"
                               << "1"
                               << ""
                               << "B" << L{"on"};
        QTest::newRow("aux C") << "aux"
                               << "C"
                               << "1"
                               << ""
                               << "B" << L{"on"};
        QTest::newRow("aux o") << "aux"
                               << "o"
                               << "1"
                               << ""
                               << "C" << L{"off"};
        QTest::newRow("aux off") << "aux"
                                 << "off"
                                 << "1"
                                 << ""
                                 << "C" << L{"off"};
        // A sequence ending with the relay off draws a mark and also ends a bar.
        QTest::newRow("aux ala") << "aux"
                                 << "ala"
                                 << "1"
                                 << ""
                                 << "BCCC" << L{"mark", "off"};
        QTest::newRow("aux ALB") << "aux"
                                 << "ALB"
                                 << "1"
                                 << ""
                                 << "BCBCCC" << L{"mark", "off"};
        QTest::newRow("aux x") << "aux"
                               << "x"
                               << "1"
                               << ""
                               << "X" << L{"mark"};
        QTest::newRow("aux empty") << "aux"
                                   << ""
                                   << "1"
                                   << ""
                                   << "" << L{};
        // The Monday box, read as a number of size 1.
        QTest::newRow("box 1.0") << "aux"
                                 << "ON"
                                 << "1.0"
                                 << ""
                                 << "B" << L{"on"};
        QTest::newRow("box -1") << "aux"
                                << "ON"
                                << "-1"
                                << ""
                                << "B" << L{"on"};
        QTest::newRow("box ' 1 '") << "aux"
                                   << "ON"
                                   << " 1 "
                                   << ""
                                   << "B" << L{"on"};
        // A box of 0, 2, empty text or a word leaves the item neither dispatched nor drawn, for
        // either table.
        QTest::newRow("box 0") << "aux"
                               << "ON"
                               << "0"
                               << ""
                               << "" << L{};
        QTest::newRow("box 2") << "aux"
                               << "ON"
                               << "2"
                               << ""
                               << "" << L{};
        QTest::newRow("box empty") << "aux"
                                   << "ON"
                                   << ""
                                   << ""
                                   << "" << L{};
        QTest::newRow("box yes") << "buzzer"
                                 << "#####"
                                 << "yes"
                                 << ""
                                 << "" << L{};
        QTest::newRow("box 1.0, buzzer") << "buzzer"
                                         << "#####"
                                         << "1.0"
                                         << ""
                                         << "a" << L{"mark"};
        // A holiday of the table holds the item back: its mark stands on the shaded
        // day, and the relay is not switched.
        QTest::newRow("holiday, buzzer") << "buzzer"
                                         << "#####"
                                         << "1" << Stocktaking << "" << L{"held"};
        // On the holiday aux ON draws nothing at all, while buzzer and ALA items draw a held mark;
        // no letter goes out in any of the three.
        QTest::newRow("holiday, aux ON") << "aux"
                                         << "ON"
                                         << "1" << Stocktaking << "" << L{};
        QTest::newRow("holiday, aux ALA") << "aux"
                                          << "ALA"
                                          << "1" << Stocktaking << "" << L{"held"};
        // On a day that runs as another weekday that weekday's box decides.
        const QString RunsAsSaturday = "2026-12-14,,0,1,1,Sat,Inventory";
        // A day that runs as Monday keeps the Monday box in charge, so the item goes out as on a
        // plain Monday.
        const QString RunsAsMonday = "2026-12-14,,0,1,1,Mon,Itself";
        // The Saturday box is clear, so nothing goes out and nothing is drawn.
        QTest::newRow("runs as Saturday, buzzer") << "buzzer"
                                                  << "#####"
                                                  << "1" << RunsAsSaturday << "" << L{};
        QTest::newRow("runs as Saturday, aux ON") << "aux"
                                                  << "ON"
                                                  << "1" << RunsAsSaturday << "" << L{};
        QTest::newRow("runs as Monday, buzzer") << "buzzer"
                                                << "#####"
                                                << "1" << RunsAsMonday << "a" << L{"mark"};
        QTest::newRow("runs as Monday, aux ALA")
            << "aux"
            << "ALA"
            << "1" << RunsAsMonday << "BCCC" << L{"mark", "off"};
    }
    void sameItemSameStory() {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QString, mondayBox);
        QFETCH(QString, calendar);
        QFETCH(QString, letters);
        QFETCH(QStringList, drawn);
        const ScheduleKind kind = table == "aux" ? ScheduleKind::Aux : ScheduleKind::Buzzer;
        // An empty calendar column gives holidayTableOf no rows.
        const auto holidays =
            holidayTableOf(calendar.isEmpty() ? QStringList{} : QStringList{calendar});

        // The dispatch, on Monday 14 December 2026.
        SchedulerRig rig(at(14, "11:59:59"));
        // AGrid is the aux table and Grid the buzzer table.
        SpreadModel& cells = kind == ScheduleKind::Aux ? *rig.AGrid : *rig.Grid;
        putMondayItem(cells, action, mondayBox);
        // The dispatch follows the same holiday table planWeek is given below.
        rig.followHolidays(*holidays);
        rig.scheduler.activate();
        rig.tickUntil(at(14, "12:01:00"));
        // All letters sent in the minute, joined; an empty string means nothing went out.
        QCOMPARE(rig.sentTexts().join(QString()), letters);

        // The Week tab, with the relay put off at 06:00 (row 2), where a switch on
        // starts a bar, and put on at 06:00, where a switch off ends one.
        QStringList got;
        for (const char* before : {"OFF", "ON"}) {
            // Row 2 is written after the dispatch has run, so it changes only the plans, not the
            // letters already compared.
            putItem(*rig.AGrid, 2, "06:00", before, "1000000");
            const WeekPlan plan =
                planWeek(QDate(2026, 12, 14), *rig.Grid, *rig.AGrid, &holidays->table());
            // Words from both plans are merged without duplicates and then sorted, so the expected
            // list does not depend on which setup drew a word.
            for (const QString& word : drawnAtNoon(plan, kind))
                if (!got.contains(word))
                    got << word;
        }
        got.sort();
        QCOMPARE(got, drawn);
        // Drawn as going out exactly when the dispatch sends something.
        QCOMPARE(got.contains("mark") || got.contains("on") || got.contains("off"),
                 !letters.isEmpty());
    }

    // Of rows of one minute the same row goes out for the dispatch, for the Week tab
    // (the mark of rank 0) and for the check that names rows sharing a minute.
    void sameRowGoesOut_data() {
        QTest::addColumn<QStringList>("rows"); // "action,Monday box", row 1 first
        QTest::addColumn<int>("going");
        // Each entry is "action,Monday box" for rows 1, 2, 3 in turn; going is the row expected to
        // take the minute, 0 for none.
        QTest::newRow("the first ticked") << QStringList{"#####,1", "##-##,1"} << 1;
        // Row 1's box is a word and does not tick; row 2's 1.0 does, so row 2 goes out ahead of
        // row 3's -1.
        QTest::newRow("a box that is no number passes")
            << QStringList{"#####,yes", "##-##,1.0", "3 sec,-1"} << 2;
        // The empty pattern in row 1 still takes the minute, with nothing sent, and row 2 gives
        // way.
        QTest::newRow("an empty pattern goes out, and sends nothing")
            << QStringList{",1", "#####,1"} << 1;
        QTest::newRow("none ticked") << QStringList{"#####,0", "##-##,2"} << 0;
    }
    void sameRowGoesOut() {
        QFETCH(QStringList, rows);
        QFETCH(int, going);
        SchedulerRig rig(at(14, "11:59:59"));
        for (int row = 1; row <= rows.size(); ++row) {
            // Each entry splits into the action and the Monday box text.
            const QStringList fields = rows.at(row - 1).split(u',');
            putItem(*rig.Grid, row, Monday12, fields.at(0), QStringLiteral("0000000"));
            rig.Grid->setCellText(row, FirstDayCol, fields.at(1));
        }
        rig.scheduler.activate();
        // Thirty seconds past noon is enough for the 12:00 minute to be dispatched.
        rig.tickUntil(at(14, "12:00:30"));

        int dispatched = 0;
        // The last line sent, or sent with nothing to send, names the row that took the minute; 0
        // if no row did.
        for (const SchedulerRig::Line& line : rig.lines)
            if (line.outcome == "sent" || line.outcome == "nothing to send")
                dispatched = line.row;
        QCOMPARE(dispatched, going);

        const WeekPlan plan = planWeek(QDate(2026, 12, 14), *rig.Grid, *rig.AGrid, nullptr);
        int drawnFirst = 0;
        // The rank 0 mark at Monday noon is the row the Week tab shows as sounding.
        for (const WeekPlan::Mark& mark : plan.marks)
            if (mark.day == 0 && mark.minute == Noon && mark.sameMinuteRank == 0)
                drawnFirst = mark.row;
        // A row that sends nothing draws no mark; the rows after it still give way.
        const bool sendsNothing = going > 0 && rows.at(going - 1).startsWith(u',');
        // For the empty-pattern case the expected rank 0 mark is 0: row 1 draws none, and row 2
        // still draws none of rank 0.
        QCOMPARE(drawnFirst, sendsNothing ? 0 : going);

        // Every same-minute pair that includes Monday must name the expected row as the one
        // sounding.
        for (const SameMinutePair& pair : sameMinuteRows(*rig.Grid))
            if (pair.days.contains(0))
                QCOMPARE(pair.sounding, going);
    }
};

QTEST_GUILESS_MAIN(TestWeekAgreesWithDispatch)
#include "tst_week_agrees_with_dispatch.moc"
