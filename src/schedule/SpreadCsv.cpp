#include "SpreadCsv.h"

#include <QStringDecoder>

#include <algorithm>

namespace SpreadCsv {

namespace {

bool needsQuotes(const QString& field) {
    if (field.isEmpty())
        return false;
    // A leading byte-order mark, bare at the start of the file, would be read back
    // as the file's own mark and dropped.
    return field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
           field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
           field.front().isSpace() || field.back().isSpace() || field.front() == QChar(0xFEFF);
}

QString quoted(const QString& field) {
    QString escaped = field;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A line with nothing in it, or only separators, as spreadsheet programs leave
// after the last row they were given.
bool isBlankRecord(const QStringList& record) {
    return std::all_of(record.begin(), record.end(), [](const QString& f) { return f.isEmpty(); });
}

// Control characters other than tab and line breaks do not occur in text files.
bool holdsBinary(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
               c != QLatin1Char('\n');
    });
}

} // namespace

QByteArray write(const QList<QStringList>& records) {
    QString text;
    for (const QStringList& record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += needsQuotes(record.at(i)) ? quoted(record.at(i)) : record.at(i);
        }
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

Parsed parse(const QByteArray& bytes) {
    Parsed result;
    if (bytes.contains('\0')) {
        result.error = QStringLiteral("the file holds NUL bytes (not a text file)");
        return result;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.error = QStringLiteral("the file is not valid UTF-8 text");
        return result;
    }
    if (holdsBinary(text)) {
        result.error = QStringLiteral("the file holds control characters (not a text file)");
        return result;
    }

    qsizetype at = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    const qsizetype end = text.size();
    int line = 1;
    QStringList record;
    QString field;
    bool fieldStarted = false; // something of the current record has been read
    while (at < end) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quoted field runs to the next quote that is not doubled.
            const int startLine = line;
            ++at;
            bool closed = false;
            while (at < end) {
                const QChar q = text.at(at);
                if (q == QLatin1Char('"')) {
                    if (at + 1 < end && text.at(at + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        at += 2;
                        continue;
                    }
                    closed = true;
                    ++at;
                    break;
                }
                if (q == QLatin1Char('\n'))
                    ++line;
                field += q;
                ++at;
            }
            if (!closed) {
                result.error = QStringLiteral("a quoted field opened on line %1 is never closed")
                                   .arg(startLine);
                return result;
            }
            if (at < end && text.at(at) != QLatin1Char(',') && text.at(at) != QLatin1Char('\r') &&
                text.at(at) != QLatin1Char('\n')) {
                result.error = QStringLiteral("text follows a closing quote on line %1").arg(line);
                return result;
            }
            fieldStarted = true;
            continue;
        }
        if (c == QLatin1Char('"')) {
            result.error = QStringLiteral("a quote inside an unquoted field on line %1").arg(line);
            return result;
        }
        if (c == QLatin1Char(',')) {
            record.append(field);
            field.clear();
            fieldStarted = true;
            ++at;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && at + 1 < end && text.at(at + 1) == QLatin1Char('\n'))
                ++at;
            ++at;
            ++line;
            record.append(field);
            result.records.append(record);
            record.clear();
            field.clear();
            fieldStarted = false;
            continue;
        }
        field += c;
        fieldStarted = true;
        ++at;
    }
    if (fieldStarted || !field.isEmpty()) {
        record.append(field);
        result.records.append(record);
    }
    while (!result.records.isEmpty() && isBlankRecord(result.records.back()))
        result.records.removeLast();
    return result;
}

} // namespace SpreadCsv
