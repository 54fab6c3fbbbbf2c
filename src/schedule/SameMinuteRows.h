#pragma once

#include <QList>
#include <QString>

class SpreadTable;

// Rows of one schedule table that fall due in the same minute on a day ticked in
// both. The circuit plays one pattern at a time, so on such a day only the first of
// them in row order sounds. Rows of one minute with no ticked day in common never
// meet and are no such pair. Reads the table data only.
struct SameMinutePair {
    int sounding = 0; // the row that sounds on the shared days
    int silenced = 0; // a later row of the same minute that does not
    QString time;     // their "HH:MM"
    QList<int> days;  // the days on which `silenced` gives way, 0 Monday to 6 Sunday

    bool operator==(const SameMinutePair&) const = default;
    // The same two rows, whatever their time and days.
    bool sameRows(const SameMinutePair& other) const {
        return sounding == other.sounding && silenced == other.silenced;
    }
};

// Every such pair of `table`, by sounding row, then silenced row. For each day, the
// first row of a minute ticked that day sounds and each other row of that minute
// ticked that day is paired with it. The rows of a minute and their boxes are read
// by the dispatch's own rules (DispatchRules.h): only a well-formed "HH:MM" falls
// due, and a box is ticked when it reads as a number of size 1.
QList<SameMinutePair> sameMinuteRows(const SpreadTable& table);

// "Mon, Tue, Sat": the days of a pair, for the log.
QString dayNames(const QList<int>& days);
