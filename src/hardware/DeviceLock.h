#pragma once

#include <QLockFile>
#include <QString>

// One program per serial device. Two copies on one port (the session's autostart
// and the service both enabled) would fight over the line; the second learns of the
// first from a lock file in the user's runtime folder, named after the device's
// resolved path (so two names of one device meet), before it opens the port. The
// lock is held while this object lives; one whose holder has died (a crash, a
// kill) is taken over.
class DeviceLock {
public:
    enum class Claim {
        Held,          // this program holds the device
        HeldElsewhere, // a living program does: holderPid()
        Unavailable,   // the lock file cannot be made; nothing is known
    };

    // `device` as the port maps it (a link, a /dev name, "COM1"); the lock file goes
    // into `folder`.
    explicit DeviceLock(const QString& device, const QString& folder = defaultFolder());
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Tries once, without waiting.
    Claim claim();
    // The process that holds the device, after HeldElsewhere.
    qint64 holderPid() const { return holder; }
    // The device's canonical path, or the name as given when it does not exist.
    const QString& device() const { return resolved; }
    QString lockPath() const { return path; }
    // Why the lock could not be made, after Unavailable.
    QString problem() const;

    // The user's runtime folder (XDG_RUNTIME_DIR on Linux; see qm::runtimeFolder).
    static QString defaultFolder();
    static QString resolvedDevice(const QString& device);

private:
    QString resolved;
    QString path;
    QLockFile lock;
    qint64 holder = 0;
};
