#pragma once

#include <QString>

namespace qm {

// The application's title: the program's name in the About window, the start of the
// main window's caption, and the title of a box that carries no date and time.
// (QCoreApplication::applicationName() is the executable's name, "quellmark", which
// names the program's folders.)
inline const QString ApplicationTitle = QStringLiteral("QUELLMARK");

} // namespace qm
