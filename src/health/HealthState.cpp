/*
 * Derives the judgments and texts that all readers of HealthState share: whether the dispatch
 * ticked recently, the state of the line to the circuit, and the one-line systemd status.
 * circuitText and statusText both build on circuitLine, so port, device and answer are judged in
 * the same order everywhere.
 */
#include "HealthState.h"

namespace {

QString oneLine(const QString& text) {
    QString line = text;
    // CRLF is replaced first so that it becomes one blank, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line = line.trimmed();
    // An item with no text shows as "none", as in "next aux none".
    return line.isEmpty() ? QStringLiteral("none") : line;
}

} // namespace

bool HealthState::engineAlive(const QDateTime& now, qint64 maxAgeMs) const {
    if (!engineTick.isValid())
        return false;
    const qint64 age = engineTick.msecsTo(now);
    // The window is symmetric, so a tick ahead of now also counts. With maxAgeMs 120000, a tick 30
    // s in the future is alive and one 3 min old is not.
    return age >= -maxAgeMs && age <= maxAgeMs;
}

namespace health {

CircuitLine circuitLine(const HealthState& state) {
    // A closed port outranks a lost device, which outranks the circuit's answer.
    if (!state.portOpen)
        return CircuitLine::NoPort;
    if (state.deviceLost)
        return CircuitLine::DeviceLost;
    switch (state.circuit) {
    case CircuitAnswer::Answering:
        return CircuitLine::Answering;
    case CircuitAnswer::NotAnswering:
        return CircuitLine::NotAnswering;
    case CircuitAnswer::Unknown:
        break;
    }
    return CircuitLine::NotChecked;
}

QString circuitText(const HealthState& state) {
    switch (circuitLine(state)) {
    case CircuitLine::NoPort:
        return QStringLiteral("no port");
    case CircuitLine::DeviceLost:
        return QStringLiteral("serial device lost");
    case CircuitLine::Answering:
        return QStringLiteral("circuit answering");
    case CircuitLine::NotAnswering:
        return QStringLiteral("CIRCUIT NOT ANSWERING");
    case CircuitLine::NotChecked:
        break;
    }
    return QStringLiteral("circuit not checked");
}

QString statusText(const HealthState& state) {
    QStringList parts{QStringLiteral("Next buzzer ") + oneLine(state.nextBuzzer),
                      QStringLiteral("next aux ") + oneLine(state.nextAux), circuitText(state)};
    if (state.clock == ClockSync::NotSynchronised)
        parts << QStringLiteral("CLOCK NOT SYNCHRONISED");
    if (!state.scheduleFileProblems.isEmpty())
        parts << QStringLiteral("SCHEDULE FILE PROBLEM: ") +
                     state.scheduleFileProblems.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; "));
}

} // namespace health
