/*
 * Translates the program's Windows-style port numbers, drive letters and backslash paths into
 * local device names and folders, with each platform's branch chosen at compile time. Off Windows,
 * an environment variable named after the port or letter overrides the default, and dataPath
 * builds on driveFolder.
 */
#include "PlatformPaths.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace qm {

QString serialDeviceName(int portNumber) {
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    const QByteArray mapped = qgetenv(QStringLiteral("QUELLMARK_COM%1").arg(portNumber).toLatin1());
    if (!mapped.isEmpty())
        return QString::fromLocal8Bit(mapped);
    // With no QUELLMARK_COM3 set, port 3 becomes /dev/ttyS2, as Unix serial devices count from
    // zero.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

QString driveFolder(const QString& drive) {
    if (drive.isEmpty())
        return {};
    // Only the first character is used, so "C:" and "C:\DATA" name the same folder.
    const QChar letter = drive.at(0);
#ifdef Q_OS_WIN
    return QString(letter) + QStringLiteral(":/");
#else
    const QByteArray mapped =
        qgetenv(QStringLiteral("QUELLMARK_DRIVE_%1").arg(letter.toUpper()).toLocal8Bit());
    if (!mapped.isEmpty())
        return QString::fromLocal8Bit(mapped);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(base).filePath(QStringLiteral("drive_%1").arg(letter.toLower()));
#endif
}

QString dataPath(const QString& drive, const QString& backslashPath) {
    QString relative = backslashPath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading slashes are stripped so that filePath joins the rest under the drive folder; "C:"
    // with "\QUELMARK\ALARM.DAT" becomes driveFolder("C:")/QUELMARK/ALARM.DAT.
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return QDir::cleanPath(QDir(driveFolder(drive)).filePath(relative));
}

QString runtimeFolder() {
#ifdef Q_OS_WIN
    // Windows' runtime location is the home folder itself.
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

std::optional<QString> rawCommandLine() {
#ifdef Q_OS_WIN
    return QString::fromWCharArray(GetCommandLineW());
#else
    return std::nullopt;
#endif
}

} // namespace qm
