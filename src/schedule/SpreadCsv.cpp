#include "SpreadCsv.h"

#include <QStringDecoder>

#include <algorithm>

namespace SpreadCsv {

namespace {

const QChar Quote = QLatin1Char('"');
const QChar CR = QLatin1Char('\r');
const QChar LF = QLatin1Char('\n');

bool needsQuotes(const QString& field) {
    if (field.isEmpty())
        return false;
    // A leading byte-order mark, bare at the start of the file, would be read back
    // as the file's own mark and dropped.
    return field.contains(QLatin1Char(',')) || field.contains(Quote) || field.contains(LF) ||
           field.contains(CR) || field.front().isSpace() || field.back().isSpace() ||
           field.front() == QChar(0xFEFF);
}

QString quoted(const QString& field) {
    QString escaped = field;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return Quote + escaped + Quote;
}

// A line with nothing in it, or only separators, as spreadsheet programs leave
// after the last row they were given.
bool isBlankRecord(const SpreadCsv::Record& record) {
    return record.ok() && std::all_of(record.fields.begin(), record.fields.end(),
                                      [](const QString& f) { return f.isEmpty(); });
}

// Control characters other than tab and line breaks do not occur in text files.
bool holdsBinary(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != CR && c != LF;
    });
}

// The text of a file, or an empty string with `error` set when it is not text.
QString decodedText(const QByteArray& bytes, QString& error) {
    if (bytes.contains('\0')) {
        error = QStringLiteral("the file holds NUL bytes (not a text file)");
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        error = QStringLiteral("the file is not valid UTF-8 text");
        return {};
    }
    if (holdsBinary(text)) {
        error = QStringLiteral("the file holds control characters (not a text file)");
        return {};
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Semicolons when the first line has more of them than commas, outside quotes.
QChar separatorOf(const QString& text) {
    int commas = 0, semicolons = 0;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == Quote)
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == CR || c == LF))
            break;
        else if (!inQuotes && c == QLatin1Char(','))
            ++commas;
        else if (!inQuotes && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

// Walks the text record by record, counting lines.
class Reader {
public:
    Reader(const QString& text, QChar separator) : text(text), separator(separator) {}

    bool atEnd() const { return at >= text.size(); }

    Record next() {
        Record record;
        record.line = line;
        QString field;
        while (!atEnd()) {
            const QChar c = text.at(at);
            if (c == Quote && field.isEmpty()) {
                if (!readQuoted(field, record))
                    return record;
                continue;
            }
            if (c == Quote) {
                record.problem =
                    QStringLiteral("a quote inside an unquoted field on line %1").arg(line);
                skipRestOfLine();
                return record;
            }
            if (c == separator) {
                record.fields.append(field);
                field.clear();
                ++at;
                continue;
            }
            if (c == CR || c == LF) {
                passLineBreak();
                break;
            }
            field += c;
            ++at;
        }
        record.fields.append(field);
        return record;
    }

private:
    // Reads the quoted field starting at `at` into `field`; false when the record
    // broke down, with its problem set and reading moved on to a later line.
    bool readQuoted(QString& field, Record& record) {
        const qsizetype opening = at;
        const int openingLine = line;
        ++at;
        while (!atEnd()) {
            const QChar q = text.at(at);
            if (q == Quote) {
                if (at + 1 < text.size() && text.at(at + 1) == Quote) {
                    field += Quote;
                    at += 2;
                    continue;
                }
                ++at;
                if (!atEnd() && text.at(at) != separator && text.at(at) != CR &&
                    text.at(at) != LF) {
                    record.problem =
                        QStringLiteral("text follows a closing quote on line %1").arg(line);
                    skipRestOfLine();
                    return false;
                }
                return true;
            }
            if (endsLine(at))
                ++line;
            field += q;
            ++at;
        }
        // The quote runs to the end of the file: what follows its own line is read
        // again as records of their own.
        record.problem =
            QStringLiteral("a quoted field opened on line %1 is never closed").arg(openingLine);
        at = opening;
        line = openingLine;
        skipRestOfLine();
        return false;
    }

    // CRLF, LF, and a lone CR each end one line.
    bool endsLine(qsizetype pos) const {
        const QChar c = text.at(pos);
        return c == LF || (c == CR && (pos + 1 >= text.size() || text.at(pos + 1) != LF));
    }

    void passLineBreak() {
        if (text.at(at) == CR && at + 1 < text.size() && text.at(at + 1) == LF)
            ++at;
        ++at;
        ++line;
    }

    void skipRestOfLine() {
        while (!atEnd() && text.at(at) != CR && text.at(at) != LF)
            ++at;
        if (!atEnd())
            passLineBreak();
    }

    const QString& text;
    const QChar separator;
    qsizetype at = 0;
    int line = 1;
};

Parsed parseText(const QString& text, QChar separator) {
    Parsed result;
    result.separator = separator;
    Reader reader(text, separator);
    while (!reader.atEnd())
        result.records.append(reader.next());
    while (!result.records.isEmpty() && isBlankRecord(result.records.back()))
        result.records.removeLast();
    return result;
}

} // namespace

QByteArray write(const QList<QStringList>& records) {
    QString text;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QStringList& record = records.at(r);
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            // The first line's semicolons outside quotes decide the separator on
            // reading, so a header text holding them goes in quotes there.
            const bool quote =
                needsQuotes(record.at(i)) || (r == 0 && record.at(i).contains(QLatin1Char(';')));
            text += quote ? quoted(record.at(i)) : record.at(i);
        }
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

Parsed parse(const QByteArray& bytes) {
    Parsed result;
    const QString text = decodedText(bytes, result.error);
    return result.ok() ? parseText(text, separatorOf(text)) : result;
}

Parsed parse(const QByteArray& bytes, QChar separator) {
    Parsed result;
    const QString text = decodedText(bytes, result.error);
    return result.ok() ? parseText(text, separator) : result;
}

} // namespace SpreadCsv
