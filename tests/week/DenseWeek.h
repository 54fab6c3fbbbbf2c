#pragma once
// The dense week the week tests share: row r of a full 120-row table is due at
// 05:00 plus 7·r minutes, so the items are 7 minutes apart through the day.
#include <QString>

namespace qmtest {

inline QString denseWeekTime(int row) {
    const int minute = 5 * 60 + row * 7;
    return QStringLiteral("%1:%2")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

} // namespace qmtest
