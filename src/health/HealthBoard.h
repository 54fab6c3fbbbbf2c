#pragma once

#include "HealthState.h"

#include <QObject>
#include <QRecursiveMutex>

// The one place that holds the plant's current health. Each setter changes one
// fact; a change (and only a change) is told through changed() with the whole new
// state. The setters and state() may be called from any thread; changes are told in
// the order they were made (receivers in another thread get them queued).
class HealthBoard : public QObject {
    Q_OBJECT
public:
    explicit HealthBoard(QObject* parent = nullptr);

    // A copy of the current facts.
    HealthState state() const;

public slots:
    void setPortOpen(bool open);
    void setDeviceLost(bool lost);
    void setCircuit(CircuitAnswer answer);
    void setClock(ClockSync sync);
    void setEngineTick(const QDateTime& tick);
    void setLastLetter(const QString& letters, const QDateTime& when);
    void setScheduleFileProblems(const QStringList& files);
    void setNextBuzzer(const QString& text);
    void setNextAux(const QString& text);

signals:
    void changed(const HealthState& state);

private:
    // Applies `change` to the facts and tells the result if it changed anything.
    template <typename Change> void update(Change&& change);

    mutable QRecursiveMutex mutex;
    HealthState current;
};
