/*
 * Finds rows that collide in one minute by replaying the dispatch's own rules. For each distinct
 * time it takes the due rows and judges them separately for each weekday column. It then merges
 * every SameMinute outcome into one entry per sounding and silenced row, collecting the days.
 */
#include "SameMinuteRows.h"

#include "DispatchRules.h"
#include "ScheduleKind.h"
#include "SpreadTable.h"

#include <QStringList>
#include <algorithm>

namespace {
constexpr int Days = 7;
} // namespace

QList<SameMinutePair> sameMinuteRows(const SpreadTable& table) {
    // The rows of each minute as the dispatch takes them, judged for each weekday as
    // the dispatch judges them.
    QList<SameMinutePair> pairs;
    for (const QString& time : scheduleTimes(table)) {
        const QList<DueRow> rows = rowsDueAt(table, time);
        // A single due row cannot collide, so its minute is skipped before the seven-day judging.
        if (rows.size() < 2)
            continue;
        for (int day = 0; day < Days; ++day) {
            // Day 0 to 6 maps to the columns from FirstDayCol onward.
            for (const JudgedRow& j : judgeMinute(rows, FirstDayCol + day, std::nullopt)) {
                if (j.outcome != RowOutcome::SameMinute)
                    continue;
                const SameMinutePair key{j.goingRow, j.due.row, time, {}};
                auto known = std::find_if(pairs.begin(), pairs.end(),
                                          [&](const auto& pair) { return pair.sameRows(key); });
                if (known == pairs.end())
                    known = pairs.insert(pairs.end(), key);
                // A pair met on Monday and Saturday ends with days {0, 5}, appended in day order.
                known->days.append(day);
            }
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const SameMinutePair& a, const SameMinutePair& b) {
        return std::pair(a.sounding, a.silenced) < std::pair(b.sounding, b.silenced);
    });
    return pairs;
}

QString dayNames(const QList<int>& days) {
    QStringList named;
    for (int day : days)
        named << weekdayHeaders().value(day);
    return named.join(QStringLiteral(", "));
}
