#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <functional>

class QObject;

namespace qm {

// The program's one source of local date and time. Everything that reads the time
// of day (the tick, the next-event search, captions, box titles, the relay
// sequences' steps) asks it, so tests can put the program at any moment and let time
// pass without waiting. The window's thread and the dispatch engine's thread both
// read it: every clock is safe to use from both.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Lets roughly `ms` milliseconds of this clock's time pass without running events.
    virtual void sleepFor(int ms) = 0;
    // Runs `step` once `ms` milliseconds of this clock's time have passed, in the
    // thread of `context` and from its event loop, unless `context` is gone by then.
    // The caller returns first: a wait never holds its thread.
    virtual void after(int ms, QObject* context, std::function<void()> step) = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void sleepFor(int ms) override;
    // A precise single-shot timer.
    void after(int ms, QObject* context, std::function<void()> step) override;
};

// A clock that stands still until told to move. sleepFor() moves it on at once and
// records the wait, so code that waits can be checked without real delays.
//
// Steps given to after() run at once by default: the clock moves on by the wait,
// records it and runs the step inside the call, so a relay sequence plays out
// whole within one call. With holdSteps() they wait instead until the test moves
// the clock to them and calls runDueSteps(), in order of their moments, each in its
// context's thread; the test then sees what happens between the steps.
class TestClock final : public Clock {
public:
    explicit TestClock(QDateTime start) : current(std::move(start)) {}
    QDateTime now() const override;
    void sleepFor(int ms) override;
    void after(int ms, QObject* context, std::function<void()> step) override;

    void setNow(const QDateTime& when);
    void advanceMs(qint64 ms);
    QList<int> sleeps() const;
    qint64 totalSleptMs() const;

    void holdSteps() { holding = true; }
    // Runs every held step due by now, earliest first; returns how many ran.
    int runDueSteps();
    // When the earliest held step is due; invalid when none is held.
    QDateTime nextStepDue() const;

private:
    struct HeldStep {
        QDateTime due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> step;
    };
    mutable QMutex guard;
    QDateTime current;
    QList<int> recordedSleeps;
    bool holding = false;
    QList<HeldStep> held;
    quint64 nextOrder = 0;
};

Clock& clock();
// Installs a clock for the whole program; nullptr brings back the system clock.
void setClock(Clock* replacement);

// Installs a clock for the lifetime of the guard.
class ScopedClock {
public:
    explicit ScopedClock(Clock& replacement) { setClock(&replacement); }
    ~ScopedClock() { setClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace qm
