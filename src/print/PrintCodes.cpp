/*
 * Turns header and footer text in the code language into runs of text, each tagged with a font, a
 * zone and a line, and turns runs back into plain text. CodeReader walks the string once, left to
 * right, holding the current font, zone, line and the stored fonts. A "/" that starts a valid code
 * changes that state or inserts the page number. Every other character, including a "/" whose code
 * fails, is added to the runs with the current state. Neighbouring text of equal font, zone and
 * line is merged into one run.
 */
#include "PrintCodes.h"

#include <QMap>
#include <algorithm>

// Each field of the description is set on the QFont in turn.
QFont PrintFont::toFont() const {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

namespace {

// Reads the code language left to right and collects the runs.
class CodeReader {
public:
    CodeReader(const QString& codes, int page, const PrintFont& base)
        : text(codes), page(page), font(base) {}

    QList<PrintRun> read() {
        // readCode() puts pos back when it fails, so the "/" is printed as text and the characters
        // after it are read again as usual.
        while (pos < text.size()) {
            if (text.at(pos) == QLatin1Char('/') && readCode())
                continue;
            append(text.at(pos));
            ++pos;
        }
        return runs;
    }

private:
    // Reads the code at `pos` ("/" included). False, with `pos` unchanged, when
    // there is no valid code here.
    bool readCode() {
        const qsizetype start = pos;
        ++pos;
        if (pos >= text.size())
            return fail(start);
        // pos already stands past the code letter, so each case reads what follows; fail(start)
        // puts pos back to the "/".
        const QChar code = text.at(pos++);
        switch (code.unicode()) {
        case 'c':
            zone = PrintRun::Center;
            return true;
        case 'l':
            zone = PrintRun::Left;
            return true;
        case 'r':
            zone = PrintRun::Right;
            return true;
        case 'n':
            // No run is made until text comes, so /n/n with nothing between leaves a gap of two
            // lines.
            ++line;
            return true;
        case 'p':
            // The page number is plain text in the current font, and it merges with the text
            // around it.
            append(QString::number(page));
            return true;
        case 'f':
            // Any failure inside the font code sends the whole code, from its "/", back to be
            // printed.
            return readFontCode() || fail(start);
        default:
            return fail(start);
        }
    }

    bool readFontCode() {
        if (pos >= text.size())
            return false;
        const QChar code = text.at(pos++);
        // /fN with no font stored as N keeps the current font, but the code is still taken as
        // valid.
        if (code.isDigit()) {
            const auto stored = fonts.constFind(code.digitValue());
            if (stored != fonts.constEnd())
                font = *stored;
            return true;
        }
        switch (code.unicode()) {
        case 'n': {
            QString name;
            // A blank family name fails the code.
            if (!readQuoted(name) || name.trimmed().isEmpty())
                return false;
            font.family = name;
            return true;
        }
        case 'z': {
            QString number;
            if (!readQuoted(number))
                return false;
            bool ok = false;
            const double size = number.trimmed().toDouble(&ok);
            // Zero, a negative size or a text that is no number fails. Otherwise the size is
            // clamped: "200" gives 144 and "0.5" gives 1.
            if (!ok || !(size > 0))
                return false;
            font.pointSize = std::clamp(size, MinCodeFontSize, MaxCodeFontSize);
            return true;
        }
        case 'b':
            return readSwitch(font.bold);
        case 'i':
            return readSwitch(font.italic);
        case 'u':
            return readSwitch(font.underline);
        case 'k':
            return readSwitch(font.strikeOut);
        case 's': {
            // A copy of the current font is stored; a second /fs with the same digit replaces it.
            if (pos >= text.size() || !text.at(pos).isDigit())
                return false;
            fonts.insert(text.at(pos++).digitValue(), font);
            return true;
        }
        default:
            return false;
        }
    }

    bool readQuoted(QString& out) {
        if (pos >= text.size() || text.at(pos) != QLatin1Char('"'))
            return false;
        // There is no escape for quotes, so the value ends at the next quote; a missing closing
        // quote fails.
        const qsizetype close = text.indexOf(QLatin1Char('"'), pos + 1);
        if (close < 0)
            return false;
        out = text.mid(pos + 1, close - pos - 1);
        pos = close + 1;
        return true;
    }

    bool readSwitch(bool& flag) {
        if (pos >= text.size())
            return false;
        const QChar value = text.at(pos);
        // Only 0 or 1 is taken; any other character fails the code.
        if (value != QLatin1Char('0') && value != QLatin1Char('1'))
            return false;
        flag = value == QLatin1Char('1');
        ++pos;
        return true;
    }

    bool fail(qsizetype start) {
        pos = start;
        return false;
    }

    void append(const QString& piece) {
        if (!runs.isEmpty()) {
            PrintRun& last = runs.last();
            // Example: "a/fb0b" in a font that is not bold leaves the font equal, so "ab" stays
            // one run.
            if (last.font == font && last.zone == zone && last.line == line) {
                last.text += piece;
                return;
            }
        }
        runs.append({piece, font, zone, line});
    }
    void append(QChar c) { append(QString(c)); }

    // A reference to the caller's string, which lives for the whole call of renderPrintCodes().
    const QString& text;
    const int page;
    qsizetype pos = 0;
    PrintFont font;
    PrintRun::Zone zone = PrintRun::Left;
    int line = 0;
    QMap<int, PrintFont> fonts;
    QList<PrintRun> runs;
};

} // namespace

QList<PrintRun> renderPrintCodes(const QString& codes, int page, const PrintFont& base) {
    return CodeReader(codes, page, base).read();
}

QString plainText(const QList<PrintRun>& runs) {
    QString result;
    const PrintRun* previous = nullptr;
    for (const PrintRun& run : runs) {
        if (previous) {
            if (run.line != previous->line)
                result += QString(run.line - previous->line, QLatin1Char('\n'));
            else if (run.zone != previous->zone)
                result += QLatin1Char(' ');
        }
        result += run.text;
        previous = &run;
    }
    return result;
}
