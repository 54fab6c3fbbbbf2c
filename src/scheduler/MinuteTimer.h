#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

// Fires at the start of every minute of the program's clock: a single-shot precise
// timer armed from the clock's reading to the next minute boundary. It arms itself
// for the next minute before it announces this one, so a listener that opens a box
// inside the announcement never holds back the later minutes (Qt never fires a
// timer again while its own handler is still running), and no listener has to
// remember to re-arm it. A clock stepped while it waits is caught by checkArming(),
// which the 800 ms tick calls.
class MinuteTimer : public QObject {
    Q_OBJECT
public:
    explicit MinuteTimer(QObject* parent = nullptr);

    // Arms the timer for the next minute boundary after the clock's reading.
    void start();
    // The firing: arms the timer for the next boundary, then announces the minute.
    // The timer calls it at each boundary; a test calls it at a moment of its own
    // clock.
    void fire();
    void stop();
    bool isActive() const { return timer.isActive(); }
    // The clock reading the timer is armed for; invalid while it is stopped.
    QDateTime due() const { return armedFor; }
    // Re-arms when the wall clock has moved against the timer's own count by more
    // than a few milliseconds (the clock was set, or a daylight-saving change);
    // <now> is the caller's reading of the clock.
    void checkArming(const QDateTime& now);

signals:
    // A minute began; the timer is already armed for the next.
    void minuteStarted();

private:
    QTimer timer{this}; // a child, so it moves with its owner's thread
    QDateTime armedFor;
};
