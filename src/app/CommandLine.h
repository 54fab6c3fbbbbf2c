#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: a leading serial port number, a drive letter with
// its colon, and the words "PANEL" and "HIDE", in any order ('1 C: PANEL HIDE').
// All tests are case-sensitive and find a word anywhere in the text.
namespace CommandLine {

// The whole argument text after the program's name, as the program reads it. Where
// the system keeps the raw command-line text (`rawCommandLine`, on Windows: a
// shortcut's target as typed), that text after the program's name, unchanged;
// elsewhere the arguments joined with single blanks.
QString commandText(const QStringList& argumentsAfterProgram,
                    const std::optional<QString>& rawCommandLine);

// The arguments joined with single blanks, so that `quellmark 1 C:` and
// `quellmark '1 C:'` mean the same.
QString fromArguments(const QStringList& argumentsAfterProgram);

// The raw command-line text after the program's name and the blanks that follow it.
// The name runs to its closing double quote when it starts with one, else to the
// first blank or tab, as Windows reads it.
QString afterProgramName(const QString& rawCommandLine);

// The number that begins `text`, read as a classic leading-number reader does:
// leading blanks skipped, blanks inside the number ignored, an optional sign, digits,
// an optional decimal part and exponent; reading stops at the first character that
// cannot continue the number; no number reads 0.
double leadingNumber(const QString& text);

// The port number: the leading number to the nearest whole number, halves to even.
// Throws qm::RunTimeError (Overflow) when it does not fit a 16-bit signed integer.
qint16 portNumber(const QString& text);

// The two characters from one place before the first ":" ("C:"), or "F:" without
// any ":". Throws qm::RunTimeError when the text starts with ":".
QString dataDrive(const QString& text);

bool hasWord(const QString& text, const QString& word);

} // namespace CommandLine
