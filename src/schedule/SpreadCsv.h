#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// CSV as RFC 4180 describes it, in UTF-8: the grid's file format. The reader also
// takes what spreadsheet programs write: semicolons between fields, a byte-order
// mark, CRLF or LF.
namespace SpreadCsv {

// Records joined by CRLF, the last one ended too, fields separated by commas; a
// field is quoted when it holds a comma, a quote, a line break or blanks at either end.
QByteArray write(const QList<QStringList>& records);

// One record of a file: its fields, or why its line could not be cut into fields.
struct Record {
    int line = 0; // the line of the file it starts on, counting from 1
    QStringList fields;
    QString problem; // empty when the fields were read
    bool ok() const { return problem.isEmpty(); }
};

struct Parsed {
    QList<Record> records;
    QChar separator = QLatin1Char(',');
    QString error; // empty when the text could be read at all
    bool ok() const { return error.isEmpty(); }
};

// Reads a whole file's bytes, with the separator the first line uses (a semicolon
// when it has more semicolons than commas outside quotes, else a comma). Takes a
// UTF-8 byte-order mark and CRLF or LF line ends; blank lines and lines of bare
// separators at the very end are dropped. Refuses the whole text when it is not
// UTF-8 or holds NUL bytes or control characters other than tab and line breaks (a
// binary file). A record whose quotes do not pair up is kept with its problem, and
// reading goes on at the next line, so one bad line costs only itself.
Parsed parse(const QByteArray& bytes);
// The same with a given separator.
Parsed parse(const QByteArray& bytes, QChar separator);

} // namespace SpreadCsv
