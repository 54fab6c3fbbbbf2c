/*
 * Gives a history line to each due item that the live dispatch does not report itself, and moves
 * the ledger's accounted-before mark forward so the next start knows where to begin. At start-up,
 * accountDowntime takes one start key per table from the previous run and accounts up to the
 * minute after now; accountStartUpGap then covers, once, the minutes up to the first activation.
 * accountSpan lists the due minutes, judges their rows for their own day and writes missed or
 * kept-back lines through account. recordSeen moves the mark up to the last clock reading.
 */
#include "ItemAccounting.h"

#include "DispatchLedger.h"
#include "SchedulerTexts.h"

#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/Logging.h"
#include "schedule/SpreadTable.h"

#include <algorithm>

namespace {
// A computer that slept for weeks, or a program stopped for a month, lists the
// items of the last seven days, not every item since.
constexpr int LongestAccountedDays = 7;
} // namespace

// Emits the line, then notes it in the ledger. With no ledger, the line still leaves, but nothing
// is kept across runs.
void ItemAccounting::account(ScheduleKind kind, const QString& dueKey, const QDateTime& when,
                             int row, const QString& action, const QString& letters,
                             const QString& outcome, const QString& detail) {
    emit itemHandled(when, kind, row, action, letters, outcome, detail);
    if (ledger)
        ledger->noteItem(kind, dueKey);
}

void ItemAccounting::save() {
    if (ledger)
        ledger->save();
}

// Rows that go out are skipped here, because their line comes from the send itself. A live line
// takes a fresh clock reading for each row; a caught-up line takes the due minute `when`.
void ItemAccounting::accountRowsKeptBack(ScheduleKind kind, const QList<JudgedRow>& judged,
                                         const TableDay& day, const QString& dueKey,
                                         const QDateTime& when, Why why) {
    const std::optional<HolidayRow> holiday = day.holiday();
    const bool live = why == Why::Live;
    bool holidayShown = false;
    for (const JudgedRow& j : judged) {
        const QString action = heldAction(kind, j.due.action);
        const QDateTime at = live ? qm::clock().now() : when;
        switch (j.outcome) {
        case RowOutcome::GoesOut:
            break;
        case RowOutcome::NotTicked:
            qCInfo(lcScheduler).noquote()
                << QStringLiteral("%1 %2 row %3: not ticked for %4")
                       .arg(dueKey, scheduleLogName(kind))
                       .arg(j.due.row)
                       .arg(live ? QStringLiteral("today") : QStringLiteral("its day"));
            account(kind, dueKey, at, j.due.row, j.due.action, {}, qm::outcome::NotTicked,
                    day.detailWith({}));
            break;
        case RowOutcome::Holiday:
            qCInfo(lcScheduler).noquote()
                << QStringLiteral("%1 %2 row %3 \"%4\": held back: holiday %5")
                       .arg(dueKey, scheduleLogName(kind))
                       .arg(j.due.row)
                       .arg(action, holiday->description);
            // holidayShown lasts one call, that is one minute's rows, so several held rows raise
            // heldForHoliday once; caught-up minutes never raise it.
            if (live && !holidayShown) {
                holidayShown = true;
                emit heldForHoliday(holiday->description);
            }
            account(kind, dueKey, at, j.due.row, j.due.action, {}, qm::outcome::Holiday,
                    holiday->description);
            break;
        case RowOutcome::SameMinute:
            // The circuit plays one pattern at a time: the first ticked row of the
            // minute goes out (or, for a minute that passed unseen, would have).
            qCWarning(lcScheduler).noquote()
                << QStringLiteral("%1 %2 row %3 \"%4\": not sent: same minute as row %5")
                       .arg(dueKey, scheduleLogName(kind))
                       .arg(j.due.row)
                       .arg(action)
                       .arg(j.goingRow);
            account(kind, dueKey, at, j.due.row, j.due.action, {}, qm::outcome::NotSent,
                    day.detailWith(qm::outcome::sameMinuteAs(j.goingRow)));
            break;
        }
    }
}

bool ItemAccounting::accountSpan(const DispatchTables& tables, const std::array<QString, 2>& first,
                                 const QString& end, Why why, const QString& nowKey) {
    // The cut-off keeps end's minute on the day seven days earlier: with end at 08:15 on day D,
    // oldest is 08:15 on D minus 7, and any earlier start key is moved up to it.
    const QString oldest = minuteKey(keyDate(end).addDays(-LongestAccountedDays), keyMinute(end));
    struct Due {
        QString key;
        ScheduleKind kind;
        QDate day;
        QString time;
    };
    QList<Due> dues;
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        QString from = first[int(kind)];
        const SpreadTable* cells = tables.table(kind);
        // A table with an empty start key, or no table loaded, adds no items.
        if (from.isEmpty() || !cells)
            continue;
        if (from < oldest) {
            qCWarning(lcScheduler).noquote()
                << QStringLiteral("%1 items due from %2 passed unseen; only those from %3 on "
                                  "are listed")
                       .arg(scheduleLogName(kind), from, oldest);
            from = oldest;
        }
        const QStringList times = scheduleTimes(*cells);
        // Whole days from the start key's day through end's day are walked, then the keys are
        // trimmed to [from, end): with from 23:50 on D, end 00:10 on D+1 and times 08:00 and
        // 23:55, only 23:55 on D stays.
        for (QDate day = keyDate(from); day.isValid() && day <= keyDate(end); day = day.addDays(1))
            for (const QString& time : times)
                if (const QString key = minuteKey(day, time); key >= from && key < end)
                    dues.append({key, kind, day, time});
    }
    // In time order, the buzzer before aux within a minute, as the dispatch goes: a
    // line's minute then tells the ledger that every item before it has its line.
    std::stable_sort(dues.begin(), dues.end(),
                     [](const Due& a, const Due& b) { return a.key < b.key; });

    bool auxMissed = false;
    for (const Due& due : dues) {
        // An aux item's wait, begun at its minute, ends on its own day: that day decides.
        const TableDay day = tableDay(tables.holidayTable(), due.kind, due.day);
        const QList<JudgedRow> judged =
            judgeMinute(rowsDueAt(*tables.table(due.kind), due.time), day);
        const QDateTime when = localMinute(due.day, due.time);
        for (const JudgedRow& j : judged) {
            // Only rows that would have gone out get the missed line; the rest get their
            // not-ticked, holiday or same-minute line from accountRowsKeptBack below.
            if (j.outcome != RowOutcome::GoesOut)
                continue;
            if (why == Why::ClockJumped)
                qCWarning(lcScheduler).noquote()
                    << QStringLiteral("%1 item of row %2 due %3 missed at %4; moving on")
                           .arg(scheduleLogName(due.kind))
                           .arg(j.due.row)
                           .arg(due.key, nowKey);
            else
                qCWarning(lcScheduler).noquote()
                    << QStringLiteral("%1 item of row %2 due %3 missed: the program was not "
                                      "running")
                           .arg(scheduleLogName(due.kind))
                           .arg(j.due.row)
                           .arg(due.key);
            account(due.kind, due.key, when, j.due.row, j.due.action, {}, qm::outcome::Missed,
                    day.detailWith(why == Why::ClockJumped ? qm::outcome::ClockJumped
                                                           : qm::outcome::ProgramNotRunning));
            auxMissed = auxMissed || due.kind == ScheduleKind::Aux;
        }
        accountRowsKeptBack(due.kind, judged, day, due.key, when, why);
    }
    // Saved once for the whole span: a week of items would otherwise wait on the
    // disk hundreds of times. A crash inside the span lists it again at the next
    // start.
    if (ledger && !dues.isEmpty())
        ledger->noteAccountedBefore(end);
    save();
    return auxMissed;
}

void ItemAccounting::accountDowntime(const DispatchTables& tables, const QString& nowKey) {
    // This is set before the ledger check, so accountStartUpGap still covers the gap when no
    // ledger is set.
    accountedAtStartUp = nowKey;
    if (!ledger)
        return;
    if (const auto& previous = ledger->previousRun()) {
        std::array<QString, 2> first;
        for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
            // Each table starts at the later of the previous run's mark and the minute after its
            // last item, compared as key text, so no item is listed twice.
            QString from = previous->accountedBefore;
            if (!previous->last(kind).isEmpty())
                from = std::max(from, nextMinuteKey(previous->last(kind)));
            first[int(kind)] = from;
        }
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("started at %1; accounting for the items due since the last run "
                              "(buzzer from %2, aux from %3)")
                   .arg(nowKey, first[0], first[1]);
        // This minute's items too: the first search passes them over.
        accountSpan(tables, first, nextMinuteKey(nowKey), Why::NotRunning, nowKey);
    } else {
        // Without a record the program cannot know when it last ran. From now on it can.
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("no record of an earlier run in %1; the items due before this "
                              "start are not accounted")
                   .arg(ledger->filePath());
    }
    // This is set whether or not a previous run was found, so a first run leaves a mark the next
    // start can begin from.
    ledger->noteAccountedBefore(nextMinuteKey(nowKey));
    ledger->save();
}

// Runs once, because the start-up minute is cleared. If the start-up accounted through 08:14 and
// activation comes at 08:16, the span 08:15 to 08:17 covers 08:15 and 08:16; an activation still
// in 08:14 lists nothing.
void ItemAccounting::accountStartUpGap(const DispatchTables& tables, const QString& nowKey) {
    if (accountedAtStartUp.isEmpty())
        return;
    const QString first = nextMinuteKey(accountedAtStartUp);
    accountedAtStartUp.clear();
    if (nowKey >= first)
        accountSpan(tables, {first, first}, nextMinuteKey(nowKey), Why::NotRunning, nowKey);
}

void ItemAccounting::recordSeen(const QDateTime& lastReading) {
    // An invalid reading, before any tick, leaves the mark where it is.
    if (!ledger || !lastReading.isValid())
        return;
    ledger->noteAccountedBefore(nextMinuteKey(minuteKey(lastReading)));
    ledger->save();
}
