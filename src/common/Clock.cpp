#include "Clock.h"

#include <QThread>
#include <numeric>

namespace qm {

namespace {
SystemClock systemClock;
Clock* installedClock = nullptr;
} // namespace

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::sleepFor(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void TestClock::sleepFor(int ms) {
    recordedSleeps.append(ms);
    if (ms > 0)
        current = current.addMSecs(ms);
}

qint64 TestClock::totalSleptMs() const {
    return std::accumulate(recordedSleeps.begin(), recordedSleeps.end(), qint64{0});
}

Clock& clock() {
    return installedClock ? *installedClock : systemClock;
}

void setClock(Clock* replacement) {
    installedClock = replacement;
}

} // namespace qm
