#pragma once

#include "ClockSyncSource.h"
#include "HealthNotice.h"
#include "HealthState.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

namespace qm {
class Clock;
}

// Watches the computer's clock once a minute, so that a clock drifting away from
// the plant's clocks is noticed:
// - once the computer has been up for 15 minutes, a clock unsynchronised for 5
//   minutes gives "CLOCK NOT SYNCHRONISED" (once), a journal warning and a history
//   line; regaining synchronisation gives a line of its own and withdraws the text;
// - a step of the wall clock of more than 2 s between two readings (the wall clock
//   against one that never steps) is logged with its size.
// A source that cannot tell ("unknown") is never unhealthy. It writes no history:
// notice() says what the line is.
class ClockHealth : public QObject {
    Q_OBJECT
public:
    static constexpr int CheckIntervalMs = 60 * 1000;
    static constexpr qint64 SettleUptimeMs = 15 * 60 * 1000;
    static constexpr qint64 UnsynchronisedWarnMs = 5 * 60 * 1000;
    static constexpr qint64 StepLoggedMs = 2000;

    // Notices are stamped from `clock`, the program's clock (qm::clock()) when null.
    explicit ClockHealth(std::unique_ptr<ClockSyncSource> source, QObject* parent = nullptr,
                         const qm::Clock* clock = nullptr);

    // Reads now and then once a minute, in the thread the object lives in.
    void start();
    void stop();

    // The verdict: Synchronised, NotSynchronised once warned, Unknown before the
    // first telling reading (an unsynchronised clock keeps the verdict it had until
    // the warning is due).
    ClockSync state() const { return verdict; }

public slots:
    // One reading and its rules (the timer's; tests call it).
    void check();

signals:
    void clockChanged(ClockSync sync);
    void notice(const HealthNotice& notice);
    // The wall clock moved by `stepMs` more (or less, when negative) than the time
    // that passed.
    void wallClockStepped(qint64 stepMs);

private:
    QDateTime now() const;
    void seeStep(const ClockSyncReading& reading);
    void seeUnsynchronised(const ClockSyncReading& reading);
    void seeSynchronised(const ClockSyncReading& reading);
    void setVerdict(ClockSync sync);

    std::unique_ptr<ClockSyncSource> source;
    const qm::Clock* clock;
    QTimer timer{this};
    ClockSync verdict = ClockSync::Unknown;
    std::optional<ClockSyncReading> previous;
    std::optional<qint64> unsynchronisedSinceMs; // monotonic, first reading of the run
    QDateTime unsynchronisedSince;               // the same moment on the program's clock
};
