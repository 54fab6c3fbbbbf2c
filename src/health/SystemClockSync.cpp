// Platform file: the computer's clock as the system keeps it. Linux reads the
// kernel's synchronisation state with adjtimex(2) and the time since boot from
// CLOCK_BOOTTIME; other systems report "unknown", which is never unhealthy.
#include "ClockSyncSource.h"

#include <QDateTime>
#include <chrono>

#ifdef Q_OS_LINUX
#include <sys/timex.h>
#include <time.h>
#endif

namespace {

#ifdef Q_OS_LINUX
class KernelClockSyncSource final : public ClockSyncSource {
public:
    ClockSyncReading read() override {
        ClockSyncReading reading = readSystemClocks();
        timex state{}; // modes 0: read only, needs no privilege
        const int result = adjtimex(&state);
        if (result == -1)
            return reading;
        const bool unsynchronised = (state.status & STA_UNSYNC) || result == TIME_ERROR;
        reading.sync = unsynchronised ? ClockSync::NotSynchronised : ClockSync::Synchronised;
        reading.estimatedErrorUs = state.esterror;
        return reading;
    }
};
#else
class UnknownClockSyncSource final : public ClockSyncSource {
public:
    ClockSyncReading read() override { return readSystemClocks(); }
};
#endif

} // namespace

ClockSyncReading readSystemClocks() {
    ClockSyncReading reading;
    reading.wallMs = QDateTime::currentMSecsSinceEpoch();
    reading.monotonicMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
#ifdef Q_OS_LINUX
    timespec boot{};
    if (clock_gettime(CLOCK_BOOTTIME, &boot) == 0)
        reading.uptimeMs = qint64(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
#endif
    return reading;
}

std::unique_ptr<ClockSyncSource> ClockSyncSource::system() {
#ifdef Q_OS_LINUX
    return std::make_unique<KernelClockSyncSource>();
#else
    return std::make_unique<UnknownClockSyncSource>();
#endif
}
