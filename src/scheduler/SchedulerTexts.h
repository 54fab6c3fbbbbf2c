#pragma once

#include <QDate>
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
