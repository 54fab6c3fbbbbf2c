/*
 * Builds CellFormat values for each cell kind and turns typed time and date text into canonical
 * form. Failure gives a null string, which stays apart from the empty string a cleared cell gets.
 */
#include "SpreadCell.h"

#include <QDate>
#include <QRegularExpression>

CellFormat CellFormat::time(bool hour24, bool seconds) {
    CellFormat format;
    format.kind = CellKind::Time;
    format.time24Hour = hour24;
    format.timeSeconds = seconds;
    return format;
}

CellFormat CellFormat::choice(const QString& tabList, bool editable) {
    CellFormat format;
    format.kind = CellKind::Choice;
    // For example, "ON\tOFF\t" splits into "ON", "OFF" and "".
    format.choices = tabList.split(QLatin1Char('\t'));
    // Every choice is followed by a tab, so the last piece is the empty rest.
    if (!format.choices.isEmpty())
        format.choices.removeLast();
    format.choiceEditable = editable;
    return format;
}

CellFormat CellFormat::checkBox(bool centered) {
    CellFormat format;
    format.kind = CellKind::CheckBox;
    format.checkCentered = centered;
    return format;
}

CellFormat CellFormat::date() {
    CellFormat format;
    format.kind = CellKind::Date;
    return format;
}

QString normalizeTime(const QString& typed, bool withSeconds) {
    const QString trimmed = typed.trimmed();
    // A non-null empty string, which callers can tell apart from the null string returned for a
    // bad entry.
    if (trimmed.isEmpty())
        return QStringLiteral("");
    // Hour, then optional minute and optional second, each one or two digits. "7" alone matches
    // and gives "07:00".
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?$"));
    const auto match = pattern.match(trimmed);
    if (!match.hasMatch())
        return {};
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    // "24:00" or "7:60" fail this check and give a null string.
    if (hour > 23 || minute > 59 || second > 59)
        return {};
    QString result = QStringLiteral("%1:%2")
                         .arg(hour, 2, 10, QLatin1Char('0'))
                         .arg(minute, 2, 10, QLatin1Char('0'));
    // Without withSeconds the seconds are dropped, so "7:05:30" gives "07:05".
    if (withSeconds)
        result += QStringLiteral(":%1").arg(second, 2, 10, QLatin1Char('0'));
    return result;
}

QString normalizeDate(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("");
    // The fixed-width shape is checked first, so "2027-2-3" fails here before any date is parsed.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!pattern.match(trimmed).hasMatch())
        return {};
    // QDate refuses days a month does not have, 29 February of common years among them.
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    // A valid date returns the trimmed input unchanged.
    return date.isValid() ? trimmed : QString();
}
