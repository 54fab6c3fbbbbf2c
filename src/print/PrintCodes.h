#pragma once

#include <QFont>
#include <QList>
#include <QString>

// A font as the header and footer codes describe it.
struct PrintFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    QFont toFont() const;
    bool operator==(const PrintFont&) const = default;
};

// One piece of header or footer text with the font and zone it prints in.
struct PrintRun {
    enum Zone { Left, Center, Right };
    QString text;
    PrintFont font;
    Zone zone = Left;
    int line = 0; // counts from 0; /n starts the next line

    bool operator==(const PrintRun&) const = default;
};

// Sizes outside this range are taken as the nearest size inside it.
constexpr double MinCodeFontSize = 1.0;
constexpr double MaxCodeFontSize = 144.0;

// Turns a header or footer text in the grid's inline code language into runs:
//   /fn"name" font family      /fz"n" size in points   /fb1 /fi1 /fu1 /fk1 (0 off)
//   /fsN stores the font as N  /fN uses stored font N  (N one digit)
//   /l /c /r left, centred or right zone for the text that follows
//   /p the page number         /n a new line
// Codes are lower case. A "/" that starts no valid code (an unknown letter, an
// unterminated quote, a size that is no number, a "/" at the end) prints as text.
QList<PrintRun> renderPrintCodes(const QString& codes, int page, const PrintFont& base = {});

// The text of the runs, zones joined by one blank and lines by "\n"; for logs and tests.
QString plainText(const QList<PrintRun>& runs);
