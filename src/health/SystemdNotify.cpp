// Platform file: systemd's notification protocol through its own library
// (libsystemd, Debian's libsystemd-dev), linked only on Linux and only where found
// (QM_HAVE_LIBSYSTEMD).
#include "SystemdNotify.h"

#ifdef QM_HAVE_LIBSYSTEMD
#include <cstring>
#include <systemd/sd-daemon.h>
#endif

namespace qm::systemd {

#ifdef QM_HAVE_LIBSYSTEMD

bool available() {
    return true;
}

bool notify(const QByteArray& state, QByteArray* error) {
    const int result = sd_notify(0, state.constData());
    if (result < 0 && error)
        *error = std::strerror(-result);
    return result > 0;
}

quint64 watchdogUsec() {
    uint64_t usec = 0;
    return sd_watchdog_enabled(0, &usec) > 0 ? quint64(usec) : 0;
}

#else

bool available() {
    return false;
}

bool notify(const QByteArray&, QByteArray*) {
    return false;
}

quint64 watchdogUsec() {
    return 0;
}

#endif

} // namespace qm::systemd
