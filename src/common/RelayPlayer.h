#pragma once

#include "CircuitLetters.h"

#include <QList>
#include <QObject>
#include <functional>

// Plays command sequences to the alarm circuit step by step from the event loop of
// the thread it lives in. A wait is a timer on the program's clock, never a sleep,
// so that thread goes on with its other work between the steps (the next minute's
// buzzer letter goes out at its minute while a relay pattern plays). One sequence
// plays at a time: the relay is one device, so a sequence asked for while another
// plays waits for it to end and then starts at once, the way a second press of a
// button waits for the first.
class RelayPlayer : public QObject {
    Q_OBJECT
public:
    using Send = std::function<void(const QString& letter)>;
    using Done = std::function<void()>;

    explicit RelayPlayer(QObject* parent = nullptr);

    // Plays `steps` once those asked for earlier have ended: each letter through
    // `send`, each wait on the clock; a step that lets events run only yields to the
    // event loop. `done` runs after the last step.
    void play(const CircuitLetters::RelaySequence& steps, Send send, Done done = {});
    // True while a sequence plays or waits to.
    bool busy() const { return !queue.isEmpty(); }
    // How long what is queued still takes at most, from now, in milliseconds.
    int remainingMs() const;

signals:
    // The last sequence asked for has ended.
    void idle();

private:
    void run();

    struct Job {
        CircuitLetters::RelaySequence steps;
        Send send;
        Done done;
    };
    QList<Job> queue; // the first one plays
    qsizetype position = 0;
    bool running = false;
};
