/*
 * Holds the one shared HealthState behind a recursive mutex. Each setter hands a lambda to
 * update(), which applies it to a copy and compares the copy with the current state. Only on a
 * difference does update() store the copy and emit changed() with the whole new state.
 */
#include "HealthBoard.h"

#include <QMutexLocker>

HealthBoard::HealthBoard(QObject* parent) : QObject(parent) {
    qRegisterMetaType<HealthState>();
}

HealthState HealthBoard::state() const {
    QMutexLocker lock(&mutex);
    // Returned by value, so later changes do not affect the caller's copy.
    return current;
}

template <typename Change> void HealthBoard::update(Change&& change) {
    // Told under the lock, so that two threads' changes are told in their order; the
    // lock is recursive, so a receiver called directly may read or set facts.
    QMutexLocker lock(&mutex);
    // Working on a copy lets the equality check decide whether anything changed, so setting a fact
    // to its present value emits nothing.
    HealthState after = current;
    change(after);
    if (after == current)
        return;
    current = after;
    emit changed(after);
}

void HealthBoard::setPortOpen(bool open) {
    update([&](HealthState& s) { s.portOpen = open; });
}

void HealthBoard::setDeviceLost(bool lost) {
    update([&](HealthState& s) { s.deviceLost = lost; });
}

void HealthBoard::setCircuit(CircuitAnswer answer) {
    update([&](HealthState& s) { s.circuit = answer; });
}

void HealthBoard::setClock(ClockSync sync) {
    update([&](HealthState& s) { s.clock = sync; });
}

void HealthBoard::setEngineTick(const QDateTime& tick) {
    update([&](HealthState& s) { s.engineTick = tick; });
}

void HealthBoard::setLastLetter(const QString& letters, const QDateTime& when) {
    update([&](HealthState& s) {
        s.lastLetters = letters;
        s.lastLetterTime = when;
    });
}

void HealthBoard::setScheduleFileProblems(const QStringList& files) {
    update([&](HealthState& s) { s.scheduleFileProblems = files; });
}

void HealthBoard::setNextBuzzer(const QString& text) {
    update([&](HealthState& s) { s.nextBuzzer = text; });
}

void HealthBoard::setNextAux(const QString& text) {
    update([&](HealthState& s) { s.nextAux = text; });
}
