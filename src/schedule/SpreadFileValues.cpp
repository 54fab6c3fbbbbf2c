/*
 * Turns the values a grid file holds into the texts cells keep, each function answering a Reading:
 * the normalized text with an empty reason, or a null text with a reason built by refused. time
 * parses by pattern and converts the 12-hour clock, tick maps the usual truth words to "1" or "0",
 * and date relies on normalizeDate.
 */
#include "SpreadFileValues.h"

#include "SpreadCell.h"

#include <QRegularExpression>

namespace SpreadFileValues {

namespace {

Reading refused(const QString& why) {
    return {QString(), why};
}

} // namespace

Reading time(const QString& value, bool withSeconds) {
    const QString trimmed = value.trimmed();
    // An empty or all-blank value reads as an empty but non-null text with no reason, which counts
    // as read.
    if (trimmed.isEmpty())
        return {QStringLiteral(""), {}};
    // \s also takes the no-break spaces some locales put before AM and PM; the
    // digits stay ASCII, as toInt() reads them.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})(?::([0-9]{1,2}))?(?::([0-9]{1,2}))?(?:\\s+([AP])M)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto match = pattern.match(trimmed);
    const QString notATime = QStringLiteral("\"%1\" is not a time of day").arg(value);
    if (!match.hasMatch())
        return refused(notATime);
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    const QString half = match.captured(4).toUpper();
    if (!half.isEmpty()) {
        // The 12-hour clock runs 12, 1, ..., 11: 12 AM is midnight, 12 PM noon.
        if (hour < 1 || hour > 12)
            return refused(notATime);
        // Example: "7:05 PM" gives 7 % 12 + 12 = 19, so "19:05"; "12:00 AM" gives 12 % 12 = 0, so
        // "00:00"; "13:00 PM" was refused above.
        hour = hour % 12 + (half == QLatin1String("P") ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return refused(notATime);
    // "07:30:00" still passes a cell without seconds and becomes "07:30"; "07:30:15" is refused.
    if (!withSeconds && second != 0)
        return refused(
            QStringLiteral("\"%1\" has seconds; the table keeps hours and minutes").arg(value));
    QString text = QStringLiteral("%1:%2")
                       .arg(hour, 2, 10, QLatin1Char('0'))
                       .arg(minute, 2, 10, QLatin1Char('0'));
    if (withSeconds)
        text += QStringLiteral(":%1").arg(second, 2, 10, QLatin1Char('0'));
    return {text, {}};
}

Reading tick(const QString& value) {
    const QString trimmed = value.trimmed();
    if (trimmed == QLatin1String("1") ||
        trimmed.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("1"), {}};
    if (trimmed.isEmpty() || trimmed == QLatin1String("0") ||
        trimmed.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("0"), {}};
    // Any other text, such as "yes" or "2", is refused.
    return refused(
        QStringLiteral("\"%1\" is not a tick (1 or 0, TRUE or FALSE, or empty)").arg(value));
}

Reading date(const QString& value) {
    const QString text = normalizeDate(value);
    if (text.isNull())
        return refused(QStringLiteral("\"%1\" is not a date (YYYY-MM-DD)").arg(value));
    return {text, {}};
}

} // namespace SpreadFileValues
