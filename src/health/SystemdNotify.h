#pragma once

#include <QByteArray>
#include <QtGlobal>

// The service manager's notification protocol (sd_notify), where the program was
// built with systemd's library (Linux). Elsewhere, and without NOTIFY_SOCKET,
// nothing is sent.
namespace qm::systemd {

// Whether this build can tell systemd anything at all.
bool available();
// Sends `state` (such as "READY=1") to the service manager. False when the program
// was not started by one (no NOTIFY_SOCKET), or the message could not be sent
// (`error` then says why).
bool notify(const QByteArray& state, QByteArray* error = nullptr);
// The watchdog interval the service manager asks of this process (WATCHDOG_USEC,
// when WATCHDOG_PID is unset or names this process), in microseconds; 0: none.
quint64 watchdogUsec();

} // namespace qm::systemd
