/*
 * Provides the real clock, built on Qt's current time, thread sleeps and precise single-shot
 * timers. It also provides a test clock that moves only when told or when code waits on it;
 * clock() returns whichever is installed. The test clock records every sleep. While holding, it
 * queues after() steps by due time and call order until runDueSteps() runs them in their context's
 * thread.
 */
#include "Clock.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <numeric>

namespace qm {

namespace {
SystemClock systemClock;
// Read by both threads; set by tests while the program's threads are quiet.
std::atomic<Clock*> installedClock = nullptr;

// Runs `step` in `context`'s thread and waits for it: at once when that is the
// calling thread.
void runIn(QObject* context, const std::function<void()>& step) {
    // A null or destroyed context drops the step unrun.
    if (!context)
        return;
    // A blocking queued call into the caller's own thread would never return, so that case runs
    // the step directly.
    if (context->thread() == QThread::currentThread())
        step();
    else
        QMetaObject::invokeMethod(context, step, Qt::BlockingQueuedConnection);
}
} // namespace

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::sleepFor(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void SystemClock::after(int ms, QObject* context, std::function<void()> step) {
    QTimer::singleShot(std::max(ms, 0), Qt::PreciseTimer, context, std::move(step));
}

QDateTime TestClock::now() const {
    const QMutexLocker lock(&guard);
    return current;
}

void TestClock::setNow(const QDateTime& when) {
    const QMutexLocker lock(&guard);
    current = when;
}

void TestClock::advanceMs(qint64 ms) {
    const QMutexLocker lock(&guard);
    current = current.addMSecs(ms);
}

void TestClock::sleepFor(int ms) {
    const QMutexLocker lock(&guard);
    recordedSleeps.append(ms);
    if (ms > 0)
        current = current.addMSecs(ms);
}

// A held step is due at the current time plus max(ms, 0). When not holding, the clock advances and
// the step runs inside this call; a wait of 0 or less is not recorded. The lock is released before
// the step runs, so the step can use the clock again.
void TestClock::after(int ms, QObject* context, std::function<void()> step) {
    {
        const QMutexLocker lock(&guard);
        if (holding) {
            held.append({current.addMSecs(std::max(ms, 0)), nextOrder++, context, std::move(step)});
            return;
        }
        if (ms > 0) {
            recordedSleeps.append(ms);
            current = current.addMSecs(ms);
        }
    }
    if (context)
        step();
}

QList<int> TestClock::sleeps() const {
    const QMutexLocker lock(&guard);
    return recordedSleeps;
}

qint64 TestClock::totalSleptMs() const {
    const QMutexLocker lock(&guard);
    return std::accumulate(recordedSleeps.begin(), recordedSleeps.end(), qint64{0});
}

QDateTime TestClock::nextStepDue() const {
    const QMutexLocker lock(&guard);
    QDateTime earliest;
    for (const HeldStep& h : held)
        if (!earliest.isValid() || h.due < earliest)
            earliest = h.due;
    return earliest;
}

// Takes the earliest due step each pass, with ties going to the earlier call, and releases the
// lock before running it. A step the run adds is picked up in the same loop if already due.
// Example: steps held at +5 s and +2 s, clock advanced 5 s: the +2 s step runs, then +5 s, and 2
// is returned.
int TestClock::runDueSteps() {
    int ran = 0;
    for (;;) {
        HeldStep next;
        {
            const QMutexLocker lock(&guard);
            const auto due = std::min_element(
                held.begin(), held.end(), [](const HeldStep& a, const HeldStep& b) {
                    return a.due != b.due ? a.due < b.due : a.order < b.order;
                });
            if (due == held.end() || due->due > current)
                return ran;
            next = *due;
            held.erase(due);
        }
        runIn(next.context, next.step);
        ++ran;
    }
}

Clock& clock() {
    Clock* installed = installedClock.load();
    return installed ? *installed : systemClock;
}

void setClock(Clock* replacement) {
    installedClock.store(replacement);
}

} // namespace qm
