#pragma once

#include <QString>

// The hidden key codes typed on the main window, each four characters of 5s and 6s.
// The run of code digits is not cleared after a match: it keeps growing with further
// 5s and 6s and matches nothing more until another character empties it.
enum class KeyCodeMatch { None, Quit, FullHeight, Refresh };

inline const QString QuitCode = QStringLiteral("5655");
inline const QString FullHeightCode = QStringLiteral("5566");
inline const QString RefreshCode = QStringLiteral("5556");

// Feeds one typed character into `run` and tells which code, if any, it completed.
KeyCodeMatch feedKeySequence(QString& run, QChar typed);
