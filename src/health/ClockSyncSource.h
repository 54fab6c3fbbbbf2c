#pragma once

#include "HealthState.h"

#include <QString>
#include <memory>
#include <optional>

// One reading of the computer's clock: whether the system keeps it synchronised,
// and what is needed to judge that and to see the wall clock step.
struct ClockSyncReading {
    ClockSync sync = ClockSync::Unknown; // NotSynchronised: the system says so
    qint64 estimatedErrorUs = -1;        // the system's estimate; -1: not known
    qint64 uptimeMs = -1;                // since the computer started; -1: not known
    qint64 wallMs = 0;                   // the wall clock, ms since 1970 (UTC)
    qint64 monotonicMs = 0;              // a clock that never steps, ms
};

// Where the clock's state comes from: the system (ClockSyncSource::system()), or a
// script in tests.
class ClockSyncSource {
public:
    virtual ~ClockSyncSource() = default;
    virtual ClockSyncReading read() = 0;

    // The system's: the kernel's synchronisation state on Linux, "unknown" (never
    // unhealthy) elsewhere.
    static std::unique_ptr<ClockSyncSource> system();
    // The source the program reads: the system's; in a build with test hooks
    // (QUELLMARK_TEST_HOOKS), a ScriptedClockSyncSource on the file named by
    // QUELLMARK_TEST_CLOCK_SYNC when that is set.
    static std::unique_ptr<ClockSyncSource> forProgram();
};

// The system's wall and monotonic clocks and its uptime, filled into a reading.
// (SystemClockSync.cpp, the platform file.)
ClockSyncReading readSystemClocks();

// A clock state written in a small text file, read again at every reading, so an
// end-to-end test can change it while the program runs. Lines of KEY=VALUE, each
// optional; others are ignored:
//     synchronised=yes|no|unknown   (default unknown; also 1|0)
//     esterror_us=250000            the estimated error in microseconds
//     booted_at=2026-12-14T07:00:00 when the computer started, on the wall clock
//                                   (local time): uptime follows the wall clock,
//                                   so libfaketime moves it; without it, the
//                                   system's uptime
// The wall and monotonic clocks are the system's. A missing or unreadable file
// reads as "unknown".
class ScriptedClockSyncSource : public ClockSyncSource {
public:
    static inline const QString FileVariable = QStringLiteral("QUELLMARK_TEST_CLOCK_SYNC");

    explicit ScriptedClockSyncSource(QString path) : path(std::move(path)) {}
    ClockSyncReading read() override;

private:
    QString path;
};
