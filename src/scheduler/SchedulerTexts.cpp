#include "SchedulerTexts.h"

#include "CommandLetters.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {
const QString WeekdayTable = QStringLiteral("   MONTUEWEDTHUFRISATSUN");
} // namespace

int dayColumnForName(const QString& dayName) {
    const QString name = dayName.toUpper();
    // An empty name would be found at the very start; it is not a day.
    const qsizetype p = name.isEmpty() ? 0 : WeekdayTable.indexOf(name) + 1;
    return int(roundHalfEven(double(p - 1) / 3.0 + 2.0));
}

int dayColumn(const QDate& date) {
    if (!date.isValid())
        return dayColumnForName({});
    return dayColumnForName(QLocale::c().dayName(date.dayOfWeek(), QLocale::ShortFormat));
}

QString formatCommandCount(double count) {
    if (!std::isfinite(count))
        return QStringLiteral("0");
    const double whole = roundHalfEven(std::fabs(count));
    QString digits = QString::number(whole, 'f', 0);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return count < 0 && whole != 0 ? u'-' + digits : digits;
}

QString alarmIdText(int row) {
    return QStringLiteral("ALARM #") + QString::number(row).rightJustified(2, u'0');
}

QString minuteText(const QDateTime& when) {
    return when.time().toString(QStringLiteral("HH:mm"));
}

bool isScheduleTime(const QString& text) {
    return text.size() == 5 && QTime::fromString(text, QStringLiteral("HH:mm")).isValid();
}
