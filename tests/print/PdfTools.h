#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Reads printed PDF files with poppler's command-line tools (pdftotext, pdfinfo,
// pdftoppm), so tests check what a reader of the printout would see.

// The text of pages first..last (0 for all), laid out as on the page.
QString pdfText(const QString& path, int first = 0, int last = 0);
int pdfPageCount(const QString& path);
// One page as an image at `dpi`.
QImage pdfPageImage(const QString& path, int page, int dpi = 50);
// The row numbers printed at the start of the table's lines, in order.
QList<int> printedRowNumbers(const QString& text);
