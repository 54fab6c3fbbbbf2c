#include "RelayPlayer.h"

#include "Clock.h"

using CircuitLetters::RelayStep;

RelayPlayer::RelayPlayer(QObject* parent) : QObject(parent) {}

void RelayPlayer::play(const CircuitLetters::RelaySequence& steps, Send send, Done done) {
    queue.append({steps, std::move(send), std::move(done)});
    if (!running)
        run();
}

int RelayPlayer::remainingMs() const {
    double seconds = 0;
    for (qsizetype j = 0; j < queue.size(); ++j)
        for (qsizetype s = j == 0 ? position : 0; s < queue.at(j).steps.size(); ++s)
            if (queue.at(j).steps.at(s).kind == RelayStep::Kind::Wait)
                seconds += queue.at(j).steps.at(s).seconds;
    return int(seconds * 1000);
}

// Plays until a wait, which hands the rest to the clock, or to the end of the queue.
// A sequence asked for from inside a letter or a `done` joins the queue and plays
// in its turn.
void RelayPlayer::run() {
    running = true;
    while (!queue.isEmpty()) {
        while (position < queue.first().steps.size()) {
            const RelayStep step = queue.first().steps.at(position++);
            if (step.kind == RelayStep::Kind::Send) {
                const Send send = queue.first().send;
                if (send)
                    send(step.letter);
                continue;
            }
            const int ms = step.kind == RelayStep::Kind::Wait ? int(step.seconds * 1000) : 0;
            qm::clock().after(ms, this, [this] { run(); });
            return; // the clock runs the rest; a test clock may have run it already
        }
        const Job finished = queue.takeFirst();
        position = 0;
        if (finished.done)
            finished.done();
    }
    running = false;
    emit idle();
}
