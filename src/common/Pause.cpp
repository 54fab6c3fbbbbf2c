#include "Pause.h"

#include "common/Clock.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double SecondsPerDay = 86400.0;
constexpr double SliceMs = 20.0;

double secondsSinceMidnight() {
    const QTime time = qm::clock().now().time();
    return time.msecsSinceStartOfDay() / 1000.0;
}
} // namespace

void Pause(float seconds) {
    if (!(seconds > 0.0f)) // also catches NaN, which would never end the loop
        return;
    double start = secondsSinceMidnight();
    for (;;) {
        const double now = secondsSinceMidnight();
        if (now < start)
            start -= SecondsPerDay; // midnight passed
        const double remaining = double(seconds) - (now - start);
        if (remaining <= 0.0)
            return;
        // Clamped as a double first: a huge wait must not overflow the int.
        const double sliceMs = std::clamp(std::ceil(remaining * 1000.0), 1.0, SliceMs);
        qm::clock().sleepFor(int(sliceMs));
    }
}
