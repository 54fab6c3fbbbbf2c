#include "SameMinuteRows.h"

#include "ScheduleKind.h"
#include "SpreadModel.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
constexpr int Days = 7;

bool ticked(const SpreadModel& table, int row, int day) {
    bool isNumber = false;
    const double value = table.cell(row, FirstDayCol + day).text.trimmed().toDouble(&isNumber);
    return isNumber && std::fabs(value) == 1.0;
}
} // namespace

QList<SameMinutePair> sameMinuteRows(const SpreadModel& table) {
    // The rows of each minute, in row order.
    QMap<QString, QList<int>> rowsByTime;
    for (int row = 1; row <= table.maxRows(); ++row) {
        const QString time = table.cell(row, TimeCol).text.trimmed();
        if (!time.isEmpty())
            rowsByTime[time].append(row);
    }
    QList<SameMinutePair> pairs;
    for (auto it = rowsByTime.cbegin(); it != rowsByTime.cend(); ++it) {
        if (it->size() < 2)
            continue;
        for (int day = 0; day < Days; ++day) {
            int first = 0;
            for (int row : *it) {
                if (!ticked(table, row, day))
                    continue;
                if (first == 0) {
                    first = row;
                    continue;
                }
                const SameMinutePair key{first, row, it.key(), {}};
                auto known = std::find_if(pairs.begin(), pairs.end(),
                                          [&](const auto& pair) { return pair.sameRows(key); });
                if (known == pairs.end())
                    known = pairs.insert(pairs.end(), key);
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
    static const QStringList names{"Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
    QStringList named;
    for (int day : days)
        named << names.value(day);
    return named.join(QStringLiteral(", "));
}
