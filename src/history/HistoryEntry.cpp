/*
 * Converts history entries to and from CSV lines of seven fields: time, table, row, action,
 * letters, outcome and detail. toCsvLine quotes text fields only when needed. fromCsvLine splits
 * with the matching quoting rules and rejects a line with the wrong field count, an unparsable
 * time or a non-numeric row. The file also names the monthly file and tells which outcomes are
 * routine.
 */
#include "HistoryEntry.h"

#include "common/ItemOutcome.h"

#include <QStringList>

namespace {
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

QString field(QString text) {
    // Line breaks become blanks, because splitLine accepts none inside a field.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    // Text with a comma, a quote or surrounding blanks is quoted with inner quotes doubled: say
    // "hi" becomes "say ""hi""". Other text is written as is.
    if (!text.contains(u',') && !text.contains(u'"') && text.trimmed() == text)
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// Splits one CSV line (RFC 4180 quoting, no line breaks inside fields).
std::optional<QStringList> splitLine(const QString& line) {
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != u'"')
                current += c;
            else if (i + 1 < line.size() && line.at(i + 1) == u'"')
                current += line.at(++i);
            else
                quoted = false;
        } else if (c == u'"') {
            // A quote outside quotes opens quoting wherever it appears in the field; its own
            // character is not kept.
            quoted = true;
        } else if (c == u',') {
            fields.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // An unclosed quote makes the whole line invalid.
    if (quoted)
        return std::nullopt;
    fields.append(current);
    return fields;
}
} // namespace

namespace history {

bool isRoutine(const QString& outcome) {
    return outcome == qm::outcome::Sent || outcome == qm::outcome::NotTicked ||
           outcome == qm::outcome::Holiday;
}

QString timeText(const QDateTime& time) {
    return time.toString(TimeFormat);
}

QString toCsvLine(const HistoryEntry& entry) {
    return QStringList{timeText(entry.time), field(entry.table),   QString::number(entry.row),
                       field(entry.action),  field(entry.letters), field(entry.outcome),
                       field(entry.detail)}
        .join(u',');
}

std::optional<HistoryEntry> fromCsvLine(const QString& line) {
    QString text = line;
    // Drops the CR left over from CRLF line endings.
    if (text.endsWith(u'\r'))
        text.chop(1);
    const std::optional<QStringList> fields = splitLine(text);
    if (!fields || fields->size() != 7)
        return std::nullopt;
    HistoryEntry entry;
    entry.time = QDateTime::fromString(fields->at(0), TimeFormat);
    bool isNumber = false;
    entry.row = fields->at(2).toInt(&isNumber);
    // The time must match TimeFormat exactly, milliseconds included.
    if (!entry.time.isValid() || !isNumber)
        return std::nullopt;
    entry.table = fields->at(1);
    entry.action = fields->at(3);
    entry.letters = fields->at(4);
    entry.outcome = fields->at(5);
    entry.detail = fields->at(6);
    return entry;
}

QString fileName(const QDate& month) {
    // One file per month, named year-month with a .csv suffix.
    return month.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".csv");
}

} // namespace history
