// The relay put back where the schedule says: after a restart, or a clock step that
// skipped an aux item, the relay may stand where the program left it, not where the
// items since would have put it. The latest aux item that would have gone out and
// leaves a known state decides; its letter is sent once. Patterns and buzzer items
// are never replayed.
#include "Scheduler.h"

#include "SchedulerTexts.h"

#include "common/CircuitLetters.h"
#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/LetterLine.h"
#include "common/Logging.h"
#include "schedule/SpreadModel.h"

#include <optional>

namespace {
constexpr int LongestLookBackDays = 7;
} // namespace

void Scheduler::restoreRelayAtStartUp() {
    restoreRelay(nextMinuteKey(minuteKey(qm::clock().now())), QStringLiteral("at start-up"));
}

void Scheduler::restoreRelay(const QString& beforeKey, const QString& occasion) {
    const SpreadModel* cells = table(ScheduleKind::Aux);
    if (!relayRestore || !cells)
        return;
    const QStringList times = scheduleTimes(*cells);
    const QDate lastDay = keyDate(beforeKey);
    const QString oldest = minuteKey(lastDay.addDays(-LongestLookBackDays), keyMinute(beforeKey));
    // Latest first: the item that would have gone out in each minute (ticked for its
    // day, not held back by a holiday); one with an action of no known state, such
    // as a letter typed in, is passed over for the one before it.
    std::optional<JudgedRow> latest;
    QString latestKey;
    bool leftOn = false;
    for (QDate day = lastDay; !latest && day >= lastDay.addDays(-LongestLookBackDays);
         day = day.addDays(-1)) {
        for (auto time = times.crbegin(); !latest && time != times.crend(); ++time) {
            const QString key = minuteKey(day, *time);
            if (key >= beforeKey || key < oldest)
                continue;
            for (const JudgedRow& j :
                 judgeMinute(rowsDueAt(*cells, *time), day, holidayOn(ScheduleKind::Aux, day))) {
                if (j.outcome != RowOutcome::GoesOut)
                    continue;
                if (const auto on = relayLeftOn(heldAction(ScheduleKind::Aux, j.due.action))) {
                    latest = j;
                    latestKey = key;
                    leftOn = *on;
                }
            }
        }
    }
    if (!latest) {
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("relay not restored %1: no aux item of the last %2 days left it "
                              "on or off")
                   .arg(occasion)
                   .arg(LongestLookBackDays);
        return;
    }

    const QString letter = leftOn ? CircuitLetters::RelayOn : CircuitLetters::RelayOff;
    QString outcome = qm::outcome::Sent;
    QString detail = qm::outcome::RelayRestored;
    if (!line.hasPort()) {
        outcome = qm::outcome::NoPort;
    } else if (const qm::WriteOutcome written = send(letter); !written.written) {
        outcome = qm::outcome::NotSent;
        detail = qm::outcome::relayNotRestored(written.reason);
    }
    qCInfo(lcScheduler).noquote()
        << QStringLiteral("relay restore %1: aux row %2 \"%3\" of %4 left it %5; letter "
                          "\"%6\" %7")
               .arg(occasion)
               .arg(latest->due.row)
               .arg(heldAction(ScheduleKind::Aux, latest->due.action), latestKey,
                    leftOn ? QStringLiteral("on") : QStringLiteral("off"), letter, outcome);
    // No item's line: the item it restores had its own.
    emit itemHandled(qm::clock().now(), ScheduleKind::Aux, latest->due.row, latest->due.action,
                     letter, outcome, detail);
}
