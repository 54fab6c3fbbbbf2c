#include "WeekPlan.h"

#include "schedule/DispatchRules.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadTable.h"

#include <QTime>
#include <algorithm>

namespace {
constexpr int DayMinutes = 24 * 60;
constexpr int DaysBack = 7;

int minuteOfDay(const QString& time) {
    const QTime t = QTime::fromString(time, QStringLiteral("HH:mm"));
    return t.hour() * 60 + t.minute();
}
} // namespace

WeekPlan planWeek(const QDate& day, const SpreadTable& buzzer, const SpreadTable& aux,
                  const SpreadTable* holidays) {
    WeekPlan plan;
    plan.monday = day.addDays(1 - day.dayOfWeek());
    int earliest = DayMinutes;
    int latest = -1;
    // Where the items of the days before left the relay when the week begins.
    const auto before =
        lastRelaySwitch(aux, holidays, plan.monday, QStringLiteral("00:00"), DaysBack);
    bool on = before && before->leftOn;
    int onSince = 0;
    int onRow = 0;
    for (int d = 0; d < 7; ++d) {
        const QDate date = plan.monday.addDays(d);
        for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
            const SpreadTable& table = kind == ScheduleKind::Buzzer ? buzzer : aux;
            // An aux item's wait, begun at its minute, ends on its own day: that day decides.
            const TableDay tday = tableDay(holidays, kind, date);
            if (tday.silenced())
                plan.holidays.append({d, kind, tday.row->description});
            else if (tday.runsAsAnotherDay())
                plan.runsAs.append({d, kind, tday.row->runAs, tday.row->description});
            for (const QString& time : scheduleTimes(table)) {
                const int minute = minuteOfDay(time);
                for (const JudgedRow& j : judgeMinute(rowsDueAt(table, time), tday)) {
                    if (j.outcome == RowOutcome::NotTicked)
                        continue;
                    earliest = std::min(earliest, minute);
                    latest = std::max(latest, minute);
                    const QString held = heldAction(kind, j.due.action);
                    // A mark for what puts letters on the line, also on a holiday (held
                    // back) and beside the row it gives way to; an aux item that switches
                    // the relay is a switch at the end of its bar.
                    const bool relaySwitch = kind == ScheduleKind::Aux && isRelaySwitch(held);
                    const QString label =
                        (kind == ScheduleKind::Buzzer ? j.due.action : held).trimmed();
                    if (!itemLetters(kind, held).isEmpty())
                        (relaySwitch ? plan.switches : plan.marks)
                            .append({d, minute, kind, j.due.row, label, j.tickedRank,
                                     j.outcome == RowOutcome::Holiday,
                                     j.due.cells.value(DescriptionCol - 1)});
                    if (kind != ScheduleKind::Aux || j.outcome != RowOutcome::GoesOut)
                        continue;
                    const std::optional<bool> leftOn = relayLeftOn(held);
                    if (leftOn == true && !on) {
                        on = true;
                        onSince = minute;
                        onRow = j.due.row;
                    } else if (leftOn == false && on) {
                        on = false;
                        plan.bars.append({d, onSince, minute, onRow});
                    }
                }
            }
        }
        if (on) { // carried into the next day
            plan.bars.append({d, onSince, DayMinutes, onRow});
            onSince = 0;
        }
    }
    for (QList<WeekPlan::Mark>* list : {&plan.marks, &plan.switches})
        std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
            return std::pair(a.day, a.minute) < std::pair(b.day, b.minute);
        });
    const bool carried = std::any_of(plan.bars.cbegin(), plan.bars.cend(), [](const auto& bar) {
        return bar.fromMinute == 0 || bar.toMinute == DayMinutes;
    });
    if (latest >= 0 && !carried) {
        plan.firstHour = std::max(0, earliest / 60 - 1);
        plan.lastHour = std::min(24, latest / 60 + 2);
    }
    return plan;
}
