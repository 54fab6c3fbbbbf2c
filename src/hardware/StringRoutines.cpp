/*
 * Implements the two reply-cutting routines. Each first turns the comparison mode into a Qt case
 * sensitivity through sensitivityOf, then checks its own argument, so any invalid input throws
 * before the text is touched.
 */
#include "StringRoutines.h"

#include "common/RunTimeError.h"

namespace StringRoutines {

namespace {

// Only modes 0 and 1 are accepted; any other value throws, with the calling routine's name as the
// error's source.
Qt::CaseSensitivity sensitivityOf(int compareMode, const char* routine) {
    switch (compareMode) {
    case 0:
        return Qt::CaseSensitive;
    case 1:
        return Qt::CaseInsensitive;
    default:
        throw qm::RunTimeError(InvalidArgument,
                               QStringLiteral("Invalid procedure call or argument"),
                               QString::fromLatin1(routine));
    }
}

} // namespace

QString TakeToken(QString& text, const QString& delimiter, int compareMode) {
    const Qt::CaseSensitivity cs = sensitivityOf(compareMode, "TakeToken");
    if (delimiter.isEmpty())
        throw qm::RunTimeError(InvalidArgument,
                               QStringLiteral("Invalid procedure call or argument"),
                               QStringLiteral("TakeToken"));
    const qsizetype at = text.indexOf(delimiter, 0, cs);
    if (at < 0) {
        QString whole;
        whole.swap(text);
        return whole;
    }
    QString token = text.left(at);
    // Example: text "v1.v2." with delimiter "." gives at 2, returns "v1" and leaves "v2.".
    text.remove(0, at + delimiter.size());
    return token;
}

QString RemoveChar(const QString& text, const QString& character, int compareMode) {
    const Qt::CaseSensitivity cs = sensitivityOf(compareMode, "RemoveChar");
    if (character.size() != 1)
        throw qm::RunTimeError(InvalidArgument,
                               QStringLiteral("Invalid procedure call or argument"),
                               QStringLiteral("RemoveChar"));
    QString result = text;
    // Removing by one QChar drops every occurrence, with case folded under mode 1.
    result.remove(character.at(0), cs);
    return result;
}

} // namespace StringRoutines
