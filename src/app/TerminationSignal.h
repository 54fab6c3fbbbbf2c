#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (systemd stopping the service, a logout, Ctrl+C) turned into a
// Qt signal in the window's thread, so the program ends as Quit ends it: a relay
// sequence that runs finishes first. The platform part of the program's end; on
// systems without POSIX signals it never fires.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier = nullptr;
};
