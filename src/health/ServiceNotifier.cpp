/*
 * Sends systemd notifications and drives the watchdog. Every message goes through send(), which
 * logs only the first failure that reports an error. ready() and setStatus() drop repeats.
 * startWatchdog() stores the alive condition and starts a timer whose timeouts call
 * watchdogBeat(), which sends WATCHDOG=1 only while that condition holds.
 */
#include "ServiceNotifier.h"

#include "SystemdNotify.h"

#include "common/Logging.h"

ServiceNotifier::ServiceNotifier(QObject* parent) : QObject(parent) {
    connect(&timer, &QTimer::timeout, this, &ServiceNotifier::watchdogBeat);
}

bool ServiceNotifier::send(const QByteArray& state) {
    QByteArray error;
    const bool sent = qm::systemd::notify(state, &error);
    if (!sent && !error.isEmpty() && !sendFailureLogged) {
        sendFailureLogged = true;
        qCWarning(lcHealth).noquote() << "cannot notify systemd:" << error;
    }
    return sent;
}

void ServiceNotifier::ready() {
    if (readySent)
        return;
    // Marked before sending, so a READY=1 that fails is not tried again.
    readySent = true;
    if (send(QByteArrayLiteral("READY=1")))
        qCInfo(lcHealth) << "told systemd: ready";
}

void ServiceNotifier::setStatus(const QString& text) {
    if (text == lastStatus)
        return;
    // The raw text is compared and stored, so two texts that differ only in line breaks are both
    // sent.
    lastStatus = text;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    send(QByteArrayLiteral("STATUS=") + line.toUtf8());
}

void ServiceNotifier::stopping() {
    send(QByteArrayLiteral("STOPPING=1"));
}

int ServiceNotifier::startWatchdog(AliveCondition condition) {
    alive = std::move(condition);
    const quint64 usec = qm::systemd::watchdogUsec();
    if (usec == 0) {
        timer.stop();
        return 0;
    }
    // Half the interval in ms (usec / 2000), kept between 1 ms and one day. WATCHDOG_USEC 30000000
    // gives 15000.
    const int pace = int(qBound<quint64>(1, usec / 2000, quint64(24) * 3600 * 1000));
    timer.start(pace);
    qCInfo(lcHealth).noquote()
        << QStringLiteral("systemd watchdog: %1 ms, told every %2 ms while the dispatch runs")
               .arg(usec / 1000)
               .arg(pace);
    return pace;
}

void ServiceNotifier::stopWatchdog() {
    timer.stop();
}

void ServiceNotifier::watchdogBeat() {
    // With no condition, every beat counts as alive.
    const bool engineAlive = !alive || alive();
    if (!engineAlive) {
        if (!withholding)
            qCWarning(lcHealth) << "the dispatch does not tick: systemd's watchdog is not told, "
                                   "so systemd restarts the program if it stays so";
        withholding = true;
        return;
    }
    // Recovery is logged once, on the first alive beat after a withheld one.
    if (withholding)
        qCInfo(lcHealth) << "the dispatch ticks again: systemd's watchdog is told again";
    withholding = false;
    send(QByteArrayLiteral("WATCHDOG=1"));
}
