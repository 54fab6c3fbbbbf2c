/*
 * Reads the start-up settings from the command text: the raw line after the program's name when
 * the system gives one, else the joined arguments. From that text it takes a port number from the
 * leading number, a drive from around the first colon, and words by substring search. portNumber
 * throws qm::RunTimeError when the rounded number falls outside qint16, and dataDrive throws when
 * the text starts with a colon.
 */
#include "CommandLine.h"

#include "common/RunTimeError.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace CommandLine {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Collects the characters of the leading number, blanks dropped, in the form
// [sign]digits[.digits][(e|E|d|D)[sign]digits].
QString numberText(const QString& text) {
    QString number;
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    auto takeDigits = [&] {
        int taken = 0;
        // Only ASCII digits are taken, since isDigit also accepts digits of other scripts; blanks
        // between digits are skipped, so "1 2 C:" reads 12.
        for (skipBlanks(); i < n && text.at(i).isDigit() && text.at(i).unicode() < 128;
             skipBlanks()) {
            number += text.at(i++);
            ++taken;
        }
        return taken;
    };

    skipBlanks();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number += text.at(i++);
    int digits = takeDigits();
    if (i < n && text.at(i) == QLatin1Char('.')) {
        number += text.at(i++);
        digits += takeDigits();
    }
    // A sign or point without any digit is no number, so "C:" or "-." reads 0.
    if (digits == 0)
        return {};
    if (i < n && QStringLiteral("eEdD").contains(text.at(i))) {
        const int mark = i;
        const qsizetype kept = number.size();
        number += QLatin1Char('e');
        ++i;
        skipBlanks();
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            number += text.at(i++);
        if (takeDigits() == 0) { // not an exponent after all
            // Drops the e and any sign after it, so "1e+x" reads 1.
            number.truncate(kept);
            i = mark;
        }
    }
    return number;
}

} // namespace

QString commandText(const QStringList& argumentsAfterProgram,
                    const std::optional<QString>& rawCommandLine) {
    return rawCommandLine ? afterProgramName(*rawCommandLine)
                          : fromArguments(argumentsAfterProgram);
}

QString fromArguments(const QStringList& argumentsAfterProgram) {
    return argumentsAfterProgram.join(QLatin1Char(' '));
}

QString afterProgramName(const QString& rawCommandLine) {
    const qsizetype n = rawCommandLine.size();
    auto separatorAt = [&](qsizetype i) {
        return rawCommandLine.at(i) == QLatin1Char(' ') ||
               rawCommandLine.at(i) == QLatin1Char('\t');
    };
    qsizetype i = 0;
    // A quoted name runs past its blanks to the closing quote: "C:\Q\q.exe" 1 C: gives 1 C:. With
    // no closing quote the whole text is the name and nothing is left.
    if (n > 0 && rawCommandLine.at(0) == QLatin1Char('"')) {
        const qsizetype closing = rawCommandLine.indexOf(QLatin1Char('"'), 1);
        i = closing < 0 ? n : closing + 1;
    } else {
        while (i < n && !separatorAt(i))
            ++i;
    }
    while (i < n && separatorAt(i))
        ++i;
    return rawCommandLine.mid(i);
}

double leadingNumber(const QString& text) {
    const QString number = numberText(text);
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok)
        return value;
    // Out of double's range: keep the sign, so the port check reports an overflow.
    return number.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity();
}

qint16 portNumber(const QString& text) {
    const double value = leadingNumber(text);
    // Rounding is forced to nearest with ties to even, and the caller's mode is restored
    // afterward: 2.5 gives 2, 3.5 gives 4, and 32767.5 gives 32768, which throws.
    const int savedRounding = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(savedRounding);
    // An infinity that leadingNumber returns for an out-of-range number fails isfinite and throws
    // the same Overflow.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        throw qm::RunTimeError(qm::RunTimeError::Overflow, QStringLiteral("Overflow"),
                               QStringLiteral("Quellmark command line"));
    return static_cast<qint16>(rounded);
}

QString dataDrive(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QStringLiteral("F:");
    if (colon == 0)
        throw qm::RunTimeError(qm::RunTimeError::InvalidProcedureCall,
                               QStringLiteral("Invalid procedure call or argument"),
                               QStringLiteral("Quellmark command line"));
    // Takes the character before the colon, whatever it is: "1 C:" gives "C:" and "1 :" gives "
    // :".
    return text.mid(colon - 1, 2);
}

bool hasWord(const QString& text, const QString& word) {
    // A plain substring test, so "PANELS" also holds "PANEL".
    return text.contains(word, Qt::CaseSensitive);
}

} // namespace CommandLine
