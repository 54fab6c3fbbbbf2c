#pragma once

#include <QString>
#include <QStringList>

// What loading the schedule book's files found.
struct ScheduleLoadReport {
    // The files that are there but did not load completely ("ALARM.DAT",
    // "ALARMAUX.DAT", "HOLIDAY.DAT"), or, for HOLIDAY.DAT, hold a row whose TO is
    // before its FROM; a missing file is a first start, not a problem.
    QStringList problemFiles;
    // The schedule files whose table has rows that share a minute and a ticked day.
    QStringList sameMinuteFiles;

    bool complete() const { return problemFiles.isEmpty(); }
    // What `Display` shows after the load, given what it shows now:
    // "SCHEDULE FILE PROBLEM: ALARM.DAT" (every such file named) when a file has a
    // problem; else "SAME-MINUTE ROWS: ALARM.DAT" when a table has such rows;
    // "READY." in place of an earlier one of these once the files are clear; else
    // the text it shows.
    QString displayText(const QString& shown) const;
};

// What a save of the book's files did: which were written.
struct ScheduleSaveReport {
    bool buzzerSaved = false;
    bool auxSaved = false;
    bool holidaysSaved = false;

    bool allSaved() const { return buzzerSaved && auxSaved && holidaysSaved; }
};
