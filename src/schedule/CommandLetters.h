#pragma once

#include "common/CircuitLetters.h"

#include <QList>
#include <QString>
#include <optional>

// The circuit's letters (common/CircuitLetters.h) worked out from the action texts
// of the two schedule tables. Pure functions: no grid, no port, no clock.

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2).
double roundHalfEven(double value);

// The number a text starts with: leading blanks are skipped, then an optional
// sign, digits, a decimal point with digits and an exponent are read as far as
// they go. "5 sec" reads 5, "2.5" reads 2.5, a text without a number reads 0.
double leadingNumber(const QString& text);

// The buzzer letter for a ring pattern (the column-2 text in lower case):
// "#####" -> "a", "##-##" -> "b", "#-#-#" -> "c"; a text whose leading number n is
// above 0 gives the character with code n + 99 ("1 sec" -> "d" ... "15 sec" -> "r");
// any other text, the empty one included, is sent as it stands. A number whose code
// would pass 255, or fall below "d" (under half a second), gives no letter at all
// (std::nullopt): sending the text itself would put stray letters such as the
// relay's "C" on the line, and a code below "d" is a ring pattern's letter.
std::optional<QString> buzzerLetter(const QString& pattern);

// The relay letter for an aux action (upper case): "ON" and "C" (close) switch the
// relay on with "B", "OFF" and "O" (open) switch it off with "C"; any other text
// is sent as it stands.
QString relayLetter(const QString& action);

// Whether an aux action (upper case) leaves the relay on: "ON" and "C" do; "OFF",
// "O" and the sequences "ALA" and "ALB", which end with the relay off, do not. Any
// other text sets no known state (std::nullopt).
std::optional<bool> relayLeftOn(const QString& action);

using CircuitLetters::RelayStep;

// The schedule's timed sequences of the aux actions "ALA" and "ALB" (relay patterns A
// and B as the schedule plays them). Empty for any other action.
QList<RelayStep> relaySequence(const QString& action);
