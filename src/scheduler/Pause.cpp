/*
 * Waits the given seconds on the program clock, sleeping in slices of at most 20 ms and reading
 * the time since midnight after each.
 */
#include "Pause.h"

#include "common/Clock.h"

#include <algorithm>

namespace {
constexpr double SecondsPerDay = 86400.0;
constexpr int SliceMs = 20;

double secondsSinceMidnight() {
    const QTime time = qm::clock().now().time();
    return time.msecsSinceStartOfDay() / 1000.0;
}
} // namespace

void Pause(float seconds) {
    double start = secondsSinceMidnight();
    for (;;) {
        const double now = secondsSinceMidnight();
        // With start at 86399.5 and now at 0.3, start becomes -0.5, so 0.8 s have passed.
        if (now < start)
            start -= SecondsPerDay; // midnight passed
        const double remaining = double(seconds) - (now - start);
        if (remaining <= 0.0)
            return;
        qm::clock().sleepFor(std::clamp(int(remaining * 1000.0 + 0.5), 1, SliceMs));
    }
}
