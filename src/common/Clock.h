#pragma once

#include <QDateTime>
#include <QList>

namespace qm {

// The program's one source of local date and time. Everything that reads the time
// of day (the tick, the next-event search, captions, box titles, Pause) asks it, so
// tests can put the program at any moment and let time pass without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Lets roughly `ms` milliseconds of this clock's time pass without running events.
    virtual void sleepFor(int ms) = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void sleepFor(int ms) override;
};

// A clock that stands still until told to move. sleepFor() moves it on at once and
// records the wait, so code that waits can be checked without real delays.
class TestClock final : public Clock {
public:
    explicit TestClock(QDateTime start) : current(std::move(start)) {}
    QDateTime now() const override { return current; }
    void sleepFor(int ms) override;

    void setNow(const QDateTime& when) { current = when; }
    void advanceMs(qint64 ms) { current = current.addMSecs(ms); }
    const QList<int>& sleeps() const { return recordedSleeps; }
    qint64 totalSleptMs() const;

private:
    QDateTime current;
    QList<int> recordedSleeps;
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
