#pragma once

#include <QString>

// The two string routines the reply handler cuts replies with.
//
// The last argument of each is the comparison mode: 0 compares characters exactly
// (case-sensitive), 1 ignores case. Any other mode, an empty delimiter or a
// character text that is not exactly one character raises qm::RunTimeError
// (InvalidArgument) and leaves every argument as it was.
namespace StringRoutines {

constexpr int InvalidArgument = 5; // "Invalid procedure call or argument"

// Returns the text in front of the first `delimiter` in `text` and takes that text
// and the delimiter off the front of `text`. Without a delimiter the whole text is
// returned and `text` becomes empty.
QString TakeToken(QString& text, const QString& delimiter, int compareMode = 0);

// Returns `text` without any occurrence of the one-character text `character`.
QString RemoveChar(const QString& text, const QString& character, int compareMode = 0);

} // namespace StringRoutines
