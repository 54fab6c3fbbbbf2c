#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One line of the history of what was sent: a due item's outcome or a button's
// write. Kept as CSV, one line each, under the header HistoryHeader.
struct HistoryEntry {
    QDateTime time;  // local time
    QString table;   // "buzzer", "aux" or "manual"
    int row = 0;     // the item's row; 0 for manual lines
    QString action;  // the item's pattern, seconds or relay action; the button
    QString letters; // the command letters meant for the circuit
    QString outcome; // one of the words of common/ItemOutcome.h: sent, not ticked, ...
    QString detail;  // why, in words (a holiday's description, a write error)

    bool operator==(const HistoryEntry&) const = default;
};

namespace history {

inline const QString Header = QStringLiteral("TIME,TABLE,ROW,ACTION,LETTERS,OUTCOME,DETAIL");

// The outcomes of a normal day, that the History tab may hide: sent, not ticked,
// holiday. Every other outcome asks for a look.
bool isRoutine(const QString& outcome);
// "YYYY-MM-DD HH:MM:SS.mmm"
QString timeText(const QDateTime& time);
// The entry as one CSV line, without its line end. Line breaks inside a field
// become spaces, so that every entry stays one line of its file.
QString toCsvLine(const HistoryEntry& entry);
// A line as toCsvLine() writes it; nothing for the header or a line that does not read.
std::optional<HistoryEntry> fromCsvLine(const QString& line);
// The month file's name, "YYYY-MM.csv".
QString fileName(const QDate& month);

} // namespace history
