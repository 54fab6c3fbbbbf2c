#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// CSV as RFC 4180 describes it, in UTF-8: the grid's file format.
namespace SpreadCsv {

// Records joined by CRLF, the last one ended too; a field is quoted when it holds a
// comma, a quote, a line break or blanks at either end.
QByteArray write(const QList<QStringList>& records);

struct Parsed {
    QList<QStringList> records;
    QString error; // empty when the text parsed
    bool ok() const { return error.isEmpty(); }
};

// Reads a whole file's bytes. Takes a UTF-8 byte-order mark and CRLF or LF line
// ends, as spreadsheet programs write them; blank lines and lines of bare
// separators at the very end are dropped. Refuses text that is not UTF-8, ends
// inside a quoted field, or holds NUL bytes or other control characters than tab
// and line breaks (a binary file).
Parsed parse(const QByteArray& bytes);

} // namespace SpreadCsv
