#pragma once

#include "common/ApplicationTitle.h"

#include <QDateTime>
#include <QString>

// The texts that start-up writes.
namespace StartupTexts {

inline const QString VersionText = QStringLiteral("2.5020613");
inline const QString ProgramName = qm::ApplicationTitle;
inline const QString ManualAddress = QStringLiteral("https://quellmark.example.com/manual");

// "QUELLMARK  | Drive=C: | Port=1   | V2.5020613 | 12-06.14:05 | Orrindale Limited"
QString windowCaption(const QString& dataDrive, int portNumber, const QString& version,
                      const QDateTime& started);

// The box shown when the command line is empty (with its "~" error prefix).
QString refusalMessage(const QString& newLine);

// The box shown when another copy of the program holds the port's device: "~Quellmark
// Is Already Running On Port 1 (/dev/ttyUSB0), Process 1234." and what to do.
QString alreadyRunningMessage(int portNumber, const QString& device, qint64 holderPid,
                              const QString& newLine);

} // namespace StartupTexts
