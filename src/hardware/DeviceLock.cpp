#include "DeviceLock.h"

#include "common/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
QString lockFileName(const QString& resolvedDevice) {
    // Every character that could not stand in a file name is escaped, so that no two
    // devices share a lock ("/dev/tty_S0" and "/dev/tty/S0").
    return QStringLiteral("quellmark-%1.lock")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(resolvedDevice)));
}
} // namespace

DeviceLock::DeviceLock(const QString& device, const QString& folder)
    : resolved(resolvedDevice(device)), path(QDir(folder).filePath(lockFileName(resolved))),
      lock(path) {
    // Only a dead holder makes a lock stale, never its age: the holder keeps it for
    // months.
    lock.setStaleLockTime(0);
}

QString DeviceLock::defaultFolder() {
    return qm::runtimeFolder();
}

QString DeviceLock::resolvedDevice(const QString& device) {
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

DeviceLock::Claim DeviceLock::claim() {
    holder = 0;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A second try covers a holder that left between the try and the reading.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock.tryLock(0))
            return Claim::Held;
        if (lock.error() != QLockFile::LockFailedError)
            return Claim::Unavailable;
        QString hostName;
        QString appName;
        if (lock.getLockInfo(&holder, &hostName, &appName))
            return Claim::HeldElsewhere;
    }
    return Claim::HeldElsewhere;
}

QString DeviceLock::problem() const {
    switch (lock.error()) {
    case QLockFile::PermissionError:
        return QStringLiteral("no permission to write %1").arg(QDir::toNativeSeparators(path));
    case QLockFile::UnknownError:
        return QStringLiteral("%1 cannot be written").arg(QDir::toNativeSeparators(path));
    default:
        return {};
    }
}
