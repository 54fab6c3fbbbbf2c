#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The weekday column of both schedule tables for a day name: the position p of the
// upper-cased three-letter name in "   MONTUEWEDTHUFRISATSUN", then (p - 1) / 3 + 2
// taken to the nearest whole number. MON 3 ... SUN 9; a name not in the table
// gives p = 0 and so column 2.
int dayColumnForName(const QString& dayName);
// The weekday column for a date, from its English day name whatever the locale.
int dayColumn(const QDate& date);

// The dispatch count as the AC label shows it: digits grouped by thousands with
// commas, at least one digit ("7", "1,000", "12,345,678").
QString formatCommandCount(double count);

// "ALARM #" with the row number in at least two digits: ALARM #01, ALARM #120.
QString alarmIdText(int row);

// Times of day as the scheduler compares them: "HH:MM" on the 24-hour clock.
QString minuteText(const QDateTime& when);
// True for a well-formed "HH:MM" time, the only form that can fall due.
bool isScheduleTime(const QString& text);

// A local date and minute as the dispatch keeps it, "yyyy-MM-dd HH:mm": ordered as
// text, free of time zones, so a minute that a clock change repeats is still the
// same minute.
QString minuteKey(const QDate& date, const QString& minute);
QString minuteKey(const QDateTime& when);
// The key of the minute after `key` (over midnight to the next day).
QString nextMinuteKey(const QString& key);
// A key's date and its "HH:MM"; an invalid date for a text that is no key.
QDate keyDate(const QString& key);
QString keyMinute(const QString& key);
// True for a text minuteKey() makes.
bool isMinuteKey(const QString& text);
// The local moment of a wall-clock minute. A minute that a clock change skips does
// not exist that day: it takes the first minute after it that does, the moment the
// clock skipped to.
QDateTime localMinute(const QDate& date, const QString& minute);
