#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Whether the alarm circuit answers its status query: not known yet (no query
// answered or missed so far, the check turned off, no port), answering, or not.
enum class CircuitAnswer { Unknown, Answering, NotAnswering };

// Whether the computer's clock is kept synchronised: not known (a system that cannot
// tell, or not decided yet), synchronised, or found unsynchronised for long enough
// to warn about.
enum class ClockSync { Unknown, Synchronised, NotSynchronised };

// The plant's health at one moment: the facts that Display, the journal, systemd's
// STATUS= and a status page all read, so that they never disagree. A plain value,
// copied freely between threads.
struct HealthState {
    bool portOpen = false;   // a serial port was opened (also while its device is lost)
    bool deviceLost = false; // the port's device is gone and is waited for
    CircuitAnswer circuit = CircuitAnswer::Unknown;
    ClockSync clock = ClockSync::Unknown;
    QDateTime engineTick;             // the dispatch's latest tick; invalid before the first
    QString lastLetters;              // the command text written last
    QDateTime lastLetterTime;         // when; invalid before the first
    QStringList scheduleFileProblems; // the files that did not load completely ("ALARM.DAT")
    QString nextBuzzer;               // the next buzzer item as the window shows it
    QString nextAux;                  // the next aux item as the window shows it

    bool operator==(const HealthState&) const = default;

    // Whether the dispatch ticked within `maxAgeMs` before `now`.
    bool engineAlive(const QDateTime& now, qint64 maxAgeMs) const;
};

Q_DECLARE_METATYPE(HealthState)

// The line to the circuit as a whole: the port, its device and the circuit's answer,
// judged in that order (a circuit behind a closed or lost port is not judged).
enum class CircuitLine { NoPort, DeviceLost, Answering, NotAnswering, NotChecked };

namespace health {

CircuitLine circuitLine(const HealthState& state);

// The state of the line to the circuit in a few words: "no port", "device lost",
// "circuit answering", "CIRCUIT NOT ANSWERING", "circuit not checked yet".
QString circuitText(const HealthState& state);

// systemd's STATUS= line for `state`, as `systemctl --user status quellmark` shows
// it: the next buzzer and aux items and the circuit's state, then any warning:
//     Next buzzer 12:00:00 #####; next aux 16:30:00 ON; circuit answering
// One line (line breaks of the items' texts become blanks).
QString statusText(const HealthState& state);

} // namespace health
