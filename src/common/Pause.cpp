/*
 * Waits a number of seconds measured on the installed clock. It sleeps in slices of at most 20 ms
 * and calls an optional refresh hook before each slice. A depth counter tells other code that a
 * pause is under way.
 */
#include "Pause.h"

#include "common/Clock.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double SecondsPerDay = 86400.0;
constexpr double SliceMs = 20.0;

// A count, not a flag, so a pause started from the refresh hook keeps pauseRunning() true until
// the outermost pause ends.
int pauseDepth = 0;

std::function<void()>& refreshHook() {
    static std::function<void()> installed;
    return installed;
}

double secondsSinceMidnight() {
    const QTime time = qm::clock().now().time();
    return time.msecsSinceStartOfDay() / 1000.0;
}

struct PauseRunning {
    PauseRunning() { ++pauseDepth; }
    ~PauseRunning() { --pauseDepth; }
    PauseRunning(const PauseRunning&) = delete;
    PauseRunning& operator=(const PauseRunning&) = delete;
};
} // namespace

void Pause(float seconds) {
    if (!(seconds > 0.0f)) // also catches NaN, which would never end the loop
        return;
    const PauseRunning running;
    double start = secondsSinceMidnight();
    for (;;) {
        const double now = secondsSinceMidnight();
        // Example: start 86399.5, now 0.3; start becomes -0.5, so elapsed is 0.8 s.
        if (now < start)
            start -= SecondsPerDay; // midnight passed
        const double remaining = double(seconds) - (now - start);
        if (remaining <= 0.0)
            return;
        if (const auto& refresh = refreshHook())
            refresh();
        // Clamped as a double first: a huge wait must not overflow the int.
        const double sliceMs = std::clamp(std::ceil(remaining * 1000.0), 1.0, SliceMs);
        qm::clock().sleepFor(int(sliceMs));
    }
}

namespace qm {

void setPauseRefresh(std::function<void()> refresh) {
    refreshHook() = std::move(refresh);
}

bool pauseRunning() {
    return pauseDepth > 0;
}

} // namespace qm
