#include "MinuteTimer.h"

#include "common/Clock.h"

#include <QtGlobal>
#include <algorithm>

namespace {
// How far the wall clock may drift from the timer's own count before the timer is
// armed afresh; more than the timer's own error, far less than a noticeable delay.
constexpr qint64 StepToleranceMs = 5;

// Counted from the reading itself, not built from its date and time: in the hour
// an autumn clock change repeats, the wall time names two moments.
QDateTime nextMinuteBoundary(const QDateTime& now) {
    const QTime time = now.time();
    return now.addMSecs(60'000 - (time.second() * 1000 + time.msec()));
}
} // namespace

MinuteTimer::MinuteTimer(QObject* parent) : QObject(parent) {
    timer.setObjectName(QStringLiteral("MinuteTimer"));
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &MinuteTimer::fire);
}

void MinuteTimer::fire() {
    // Armed again first: whatever the listeners run into, the next minute comes. A
    // firing a little early on the wall clock finds the boundary just ahead and so
    // fires again on it.
    start();
    emit minuteStarted();
}

void MinuteTimer::stop() {
    timer.stop();
    armedFor = {};
}

void MinuteTimer::start() {
    const QDateTime now = qm::clock().now();
    armedFor = nextMinuteBoundary(now);
    // Measured in elapsed time, so a daylight-saving change inside the minute counts
    // right; never negative, and a boundary a hair away fires at once.
    timer.start(int(std::clamp<qint64>(now.msecsTo(armedFor), 0, 61000)));
}

void MinuteTimer::checkArming(const QDateTime& now) {
    if (!timer.isActive())
        return;
    const qint64 wallLeft = now.msecsTo(armedFor);
    const qint64 timerLeft = timer.remainingTime();
    if (qAbs(wallLeft - timerLeft) > StepToleranceMs)
        start();
}
