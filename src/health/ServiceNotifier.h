#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// Tells systemd how the program is (a unit of Type=notify): READY=1 once it runs,
// STATUS= for `systemctl --user status`, and WATCHDOG=1 at half the interval the
// unit's WatchdogSec= gives, only while the engine is alive, so that a hung engine
// is restarted. Started without systemd (no NOTIFY_SOCKET), or built without its
// library, it sends nothing.
class ServiceNotifier : public QObject {
    Q_OBJECT
public:
    // Whether the engine may be vouched for now (its minute timer armed, its last
    // tick recent).
    using AliveCondition = std::function<bool()>;

    explicit ServiceNotifier(QObject* parent = nullptr);

    // READY=1, the first time only. Send it before anything waits for the operator.
    void ready();
    // STATUS=<text>, when it differs from the text sent last.
    void setStatus(const QString& text);
    // STOPPING=1, on a normal end.
    void stopping();

    // Starts the watchdog, in the thread the notifier lives in, when systemd asks
    // for one (WATCHDOG_USEC): every half interval WATCHDOG=1, each only when
    // `alive()` holds (no condition: every beat). Returns that pace in ms; 0 (and
    // nothing started) without a watchdog.
    int startWatchdog(AliveCondition alive);
    void stopWatchdog();
    // The watchdog's pace in ms; 0 while it is not running.
    int watchdogPaceMs() const { return timer.isActive() ? timer.interval() : 0; }

public slots:
    // One beat of the watchdog (the timer's; tests call it): WATCHDOG=1 when the
    // engine is alive. A beat withheld is logged, once until the engine is back.
    void watchdogBeat();

private:
    bool send(const QByteArray& state);

    QTimer timer{this};
    AliveCondition alive;
    QString lastStatus;
    bool readySent = false;
    bool withholding = false;
    bool sendFailureLogged = false;
};
