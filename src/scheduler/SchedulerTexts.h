#pragma once

#include "schedule/DispatchRules.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The dispatch count as the AC label shows it: digits grouped by thousands with
// commas, at least one digit ("7", "1,000", "12,345,678").
QString formatCommandCount(double count);

// "ALARM #" with the row number in at least two digits: ALARM #01, ALARM #120.
QString alarmIdText(int row);

// Times of day as the scheduler compares them: "HH:MM" on the 24-hour clock. Which
// of them can fall due says isScheduleTime() (schedule/DispatchRules.h).
QString minuteText(const QDateTime& when);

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

// What Display shows on a day that runs as another weekday: "RUNS AS SATURDAY:
// Inventory", the weekday in full and upper case, once for each calendar row that
// makes one of the tables' `days` run as another weekday, joined by " / "; empty
// when none does.
QString runsAsAnnouncement(const QList<TableDay>& days);
