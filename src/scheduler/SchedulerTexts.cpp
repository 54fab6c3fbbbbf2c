/*
 * Turns the scheduler's clock values into the texts it compares and shows: minute keys "yyyy-MM-dd
 * HH:mm" built from a date and an "HH:mm" minute, split back, checked and stepped forward; the
 * local moment of a wall-clock minute; and the display texts for the dispatch count, an alarm row
 * and the runs-as notice. The key helpers rest on one fixed layout: the date in the first ten
 * characters, a space at index 10, the minute from index 11.
 */
#include "SchedulerTexts.h"

#include "schedule/CommandLetters.h"
#include "schedule/DispatchRules.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

QString formatCommandCount(double count) {
    // NaN or an infinite count shows as "0".
    if (!std::isfinite(count))
        return QStringLiteral("0");
    const double whole = roundHalfEven(std::fabs(count));
    QString digits = QString::number(whole, 'f', 0);
    // Commas go in from the right every three digits: "12345678" takes one at 5, then at 2, giving
    // "12,345,678".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    // A count whose magnitude rounds to zero shows "0", never "-0".
    return count < 0 && whole != 0 ? u'-' + digits : digits;
}

QString alarmIdText(int row) {
    // Padding only widens, so row 120 stays "ALARM #120".
    return QStringLiteral("ALARM #") + QString::number(row).rightJustified(2, u'0');
}

QString minuteText(const QDateTime& when) {
    return when.time().toString(QStringLiteral("HH:mm"));
}

QString minuteKey(const QDate& date, const QString& minute) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + minute;
}

QString minuteKey(const QDateTime& when) {
    return minuteKey(when.date(), minuteText(when));
}

QDate keyDate(const QString& key) {
    return QDate::fromString(key.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString keyMinute(const QString& key) {
    return key.mid(11);
}

bool isMinuteKey(const QString& text) {
    // Exactly 16 characters: ten of date, a space, five of minute; which minutes pass is
    // isScheduleTime()'s rule.
    return text.size() == 16 && text.at(10) == u' ' && keyDate(text).isValid() &&
           isScheduleTime(keyMinute(text));
}

QString nextMinuteKey(const QString& key) {
    const QDate date = keyDate(key);
    const QTime time = QTime::fromString(keyMinute(key), QStringLiteral("HH:mm"));
    // A text that does not parse as a key comes back unchanged.
    if (!date.isValid() || !time.isValid())
        return key;
    // QTime wraps at midnight but the date would not, so 23:59 moves to 00:00 of the next day
    // here.
    if (time.hour() == 23 && time.minute() == 59)
        return minuteKey(date.addDays(1), QStringLiteral("00:00"));
    return minuteKey(date, time.addSecs(60).toString(QStringLiteral("HH:mm")));
}

QDateTime localMinute(const QDate& date, const QString& minute) {
    const QTime time = QTime::fromString(minute, QStringLiteral("HH:mm"));
    // The minute of the day, e.g. "02:30" gives 150; an unreadable minute starts the search at
    // midnight.
    const int first = time.isValid() ? time.msecsSinceStartOfDay() / 60'000 : 0;
    // A clock change skips an hour or so; a whole skipped day (a zone that moved
    // over the date line) is the longest gap there is.
    for (int later = 0; later <= 2 * 24 * 60; ++later) {
        const int minutes = first + later;
        // Whole days carry into the date and the rest becomes the time, so 150 + 40 = 190 is 03:10
        // on the same date; a moment inside a skipped local hour is invalid, so the first valid
        // one is where the clock jumped to.
        const QDateTime moment(date.addDays(minutes / (24 * 60)),
                               QTime(0, 0).addSecs(60 * (minutes % (24 * 60))));
        if (moment.isValid())
            return moment;
    }
    // Used only if no valid moment turns up within two days.
    return QDateTime(date, time);
}

QString runsAsAnnouncement(const QList<TableDay>& days) {
    QStringList texts;
    QList<int> rows;
    for (const TableDay& day : days) {
        // Rows already announced are skipped, so a calendar row behind both tables' days shows
        // once.
        if (!day.runsAsAnotherDay() || rows.contains(day.row->row))
            continue;
        rows.append(day.row->row);
        texts << QStringLiteral("RUNS AS %1: %2")
                     .arg(QLocale::c().dayName(day.row->runAs, QLocale::LongFormat).toUpper(),
                          day.row->description);
    }
    return texts.join(QStringLiteral(" / "));
}
