/*
 * Turns periodic clock readings into a verdict, log lines and operator notices. The timer calls
 * check() every CheckIntervalMs. Each reading first goes through seeStep, which compares how far
 * the wall clock moved with how far the monotonic clock moved since the previous reading. The
 * reading is then routed by its sync value to seeUnsynchronised or seeSynchronised. These two
 * share the start of the current unsynchronised run and the verdict, and the verdict changes only
 * through setVerdict, so clockChanged fires only on a real change.
 */
#include "ClockHealth.h"

#include "common/Clock.h"
#include "common/Logging.h"

namespace {

// Milliseconds as seconds with three decimals: 2500 gives "2.500 s".
QString secondsText(qint64 ms) {
    return QString::number(double(ms) / 1000.0, 'f', 3) + QStringLiteral(" s");
}

QString errorText(const ClockSyncReading& reading) {
    if (reading.estimatedErrorUs < 0)
        return QStringLiteral("estimated error not known");
    // The estimate is in microseconds; dividing by 1000 gives ms for secondsText, so 250000 reads
    // "estimated error 0.250 s".
    return QStringLiteral("estimated error ") + secondsText(reading.estimatedErrorUs / 1000);
}

} // namespace

ClockHealth::ClockHealth(std::unique_ptr<ClockSyncSource> source, QObject* parent,
                         const qm::Clock* clock)
    : QObject(parent), source(std::move(source)), clock(clock) {
    qRegisterMetaType<HealthNotice>();
    qRegisterMetaType<ClockSync>();
    timer.setInterval(CheckIntervalMs);
    connect(&timer, &QTimer::timeout, this, &ClockHealth::check);
}

void ClockHealth::start() {
    // Reads immediately, so the first verdict does not wait a whole interval for the timer.
    check();
    timer.start();
}

void ClockHealth::stop() {
    timer.stop();
}

QDateTime ClockHealth::now() const {
    return clock ? clock->now() : qm::clock().now();
}

void ClockHealth::check() {
    // With no source, every check does nothing.
    if (!source)
        return;
    const ClockSyncReading reading = source->read();
    // Step detection runs on every reading, Unknown ones included, so the previous reading is
    // always the latest one.
    seeStep(reading);
    switch (reading.sync) {
    case ClockSync::NotSynchronised:
        seeUnsynchronised(reading);
        break;
    case ClockSync::Synchronised:
        seeSynchronised(reading);
        break;
    case ClockSync::Unknown:
        // Nothing to judge by; what was seen before stands.
        break;
    }
}

void ClockHealth::seeStep(const ClockSyncReading& reading) {
    if (previous) {
        // Example: the wall clock advanced 63000 ms while the monotonic clock advanced 60000 ms,
        // so the step is 3000, above StepLoggedMs, and is logged as forward by 3.000 s. The first
        // reading has no previous one and only seeds it.
        const qint64 step =
            (reading.wallMs - previous->wallMs) - (reading.monotonicMs - previous->monotonicMs);
        if (qAbs(step) > StepLoggedMs) {
            qCInfo(lcHealth).noquote()
                << QStringLiteral("wall clock stepped %1 by %2")
                       .arg(step > 0 ? QStringLiteral("forward") : QStringLiteral("back"),
                            secondsText(qAbs(step)));
            emit wallClockStepped(step);
        }
    }
    previous = reading;
}

void ClockHealth::seeUnsynchronised(const ClockSyncReading& reading) {
    // Only the first unsynchronised reading of a run records its start; seeSynchronised clears it.
    if (!unsynchronisedSinceMs) {
        unsynchronisedSinceMs = reading.monotonicMs;
        unsynchronisedSince = now();
    }
    if (verdict == ClockSync::NotSynchronised)
        return;
    // An unknown uptime counts as settled, so only the duration is judged.
    const bool settled = reading.uptimeMs < 0 || reading.uptimeMs >= SettleUptimeMs;
    const qint64 unsynchronisedFor = reading.monotonicMs - *unsynchronisedSinceMs;
    // Example: with 20 min of uptime and a run started 5 min ago, unsynchronisedFor is 300000, not
    // below UnsynchronisedWarnMs, so the warning is given; at 4 min it waits.
    if (!settled || unsynchronisedFor < UnsynchronisedWarnMs)
        return;
    const QString detail = QStringLiteral("unsynchronised for %1 min; %2")
                               .arg(unsynchronisedFor / 60000)
                               .arg(errorText(reading));
    qCWarning(lcHealth).noquote() << QStringLiteral(
                                         "clock not synchronised (%1): check the time service with "
                                         "`timedatectl`")
                                         .arg(detail);
    // The verdict is set before the notice is emitted, so a directly connected receiver already
    // sees NotSynchronised from state().
    setVerdict(ClockSync::NotSynchronised);
    emit notice({now(),
                 health::ClockNotSynchronisedText,
                 {},
                 health::ClockCheck,
                 health::NotSynchronised,
                 detail});
}

void ClockHealth::seeSynchronised(const ClockSyncReading& reading) {
    // Copied before being cleared, because the recovery detail names when the run began.
    const QDateTime since = unsynchronisedSince;
    unsynchronisedSinceMs.reset();
    unsynchronisedSince = {};
    // Only a recovery after a warning gets a notice; a short unsynchronised run just sets the
    // verdict.
    const bool wasWarned = verdict == ClockSync::NotSynchronised;
    setVerdict(ClockSync::Synchronised);
    if (!wasWarned)
        return;
    const QString detail =
        QStringLiteral("unsynchronised since %1; %2")
            .arg(since.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), errorText(reading));
    qCInfo(lcHealth).noquote() << QStringLiteral("clock synchronised again (%1)").arg(detail);
    // An empty display with withdraws set tells Display to drop the warning text.
    emit notice({now(),
                 {},
                 health::ClockNotSynchronisedText,
                 health::ClockCheck,
                 health::Synchronised,
                 detail});
}

void ClockHealth::setVerdict(ClockSync sync) {
    if (verdict == sync)
        return;
    verdict = sync;
    emit clockChanged(verdict);
}
