/*
 * Turns the action texts of the schedule tables into circuit letters. leadingNumber reads the
 * number a text starts with, and roundHalfEven rounds a seconds value plus an offset to a
 * character code. Those two feed buzzerLetter, which also maps the three fixed ring patterns. The
 * relay functions compare the exact upper-case action texts; for "ALA" and "ALB" they give a step
 * sequence instead of a letter.
 */
#include "CommandLetters.h"

#include <cmath>

double roundHalfEven(double value) {
    const double nearest = std::round(value); // halves away from zero
    // A value exactly halfway between two numbers goes to the even neighbour. 2.5 gives 2 ×
    // round(1.25) = 2, 3.5 gives 2 × round(1.75) = 4, and -2.5 gives -2.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return nearest;
}

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces and tabs are skipped; any other leading character ends the number at once and
    // gives 0.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const auto digitsFrom = [&](qsizetype at) {
        qsizetype end = at;
        // Only ASCII digits count; isDigit alone would also accept digits of other scripts.
        while (end < n && text[end].isDigit() && text[end].unicode() < 128)
            ++end;
        return end;
    };
    qsizetype end = digitsFrom(i);
    bool anyDigit = end > i;
    // "5." and ".5" both read as numbers. A lone "." or a lone sign has no digit, so it reads 0.
    if (end < n && text[end] == u'.') {
        const qsizetype fractionEnd = digitsFrom(end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!anyDigit)
        return 0.0;
    // "5e3" reads 5000. "5e" and "5e+" stop before the "e" and read 5.
    if (end < n && (text[end] == u'e' || text[end] == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < n && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        const qsizetype exponentEnd = digitsFrom(exponent);
        if (exponentEnd > exponent)
            end = exponentEnd; // only a complete exponent counts
    }
    // Out of range still counts: infinity for too large, zero for too small.
    return text.mid(start, end - start).toDouble();
}

std::optional<QString> buzzerLetter(const QString& pattern) {
    using namespace CircuitLetters;
    if (pattern == QLatin1String("#####"))
        return RingA;
    if (pattern == QLatin1String("##-##"))
        return RingB;
    if (pattern == QLatin1String("#-#-#"))
        return RingC;
    const double seconds = leadingNumber(pattern);
    // Zero, a negative number or no number at all skips the seconds code, and the pattern is
    // returned as it stands, the empty text included.
    if (seconds > 0.0) {
        const double code = roundHalfEven(seconds + SecondsCodeOffset);
        // Below "d" the codes are the ring patterns' letters ("0.2 sec" would ring
        // "#-#-#"); above 255 there is no single character.
        if (!(code >= LowestSecondsCode && code <= HighestCode))
            return std::nullopt;
        return QString(QChar(char16_t(code)));
    }
    return pattern;
}

QString relayLetter(const QString& action) {
    // The comparisons are exact and case-sensitive, so " ON" or "on" is returned unchanged.
    if (action == QLatin1String("ON") || action == QLatin1String("C"))
        return CircuitLetters::RelayOn;
    if (action == QLatin1String("OFF") || action == QLatin1String("O"))
        return CircuitLetters::RelayOff;
    return action;
}

std::optional<bool> relayLeftOn(const QString& action) {
    if (action == QLatin1String("ON") || action == QLatin1String("C"))
        return true;
    if (action == QLatin1String("OFF") || action == QLatin1String("O") ||
        action == QLatin1String("ALA") || action == QLatin1String("ALB"))
        return false;
    return std::nullopt;
}

QList<RelayStep> relaySequence(const QString& action) {
    // Both sequences are built by stepsOf for the schedule's player. Every other action, the relay
    // switches included, gives an empty list.
    if (action == QLatin1String("ALA"))
        return stepsOf(CircuitLetters::PatternA, CircuitLetters::Player::Schedule);
    if (action == QLatin1String("ALB"))
        return stepsOf(CircuitLetters::PatternB, CircuitLetters::Player::Schedule);
    return {};
}
