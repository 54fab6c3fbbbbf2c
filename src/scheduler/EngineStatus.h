#pragma once

#include "Scheduler.h"

#include "history/HistoryEntry.h"
#include "status/SnapshotHolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class CommPort;
class HealthBoard;
class HistoryLog;

// What the engine keeps for the read-only status server: the lines of this run
// (the latest of them, and their count by table and outcome), the circuit's latest
// version reply, how late the latest items went out. At each tick it publishes the
// whole state as one StatusSnapshot into the holder the server reads. Lives in the
// engine's thread; only the holder is shared.
class EngineStatus {
public:
    EngineStatus();

    // Every history line as the engine writes it (also when the drive fails).
    void noteLine(const HistoryEntry& line);
    // A version reply of the circuit (to the heartbeat's query or the operator's).
    void noteFirmware(const QString& reply) { firmware = reply; }

    // The dispatch ticked just now.
    void noteTick() {
        lastTick = std::chrono::steady_clock::now();
        publishedSinceTick = false;
    }
    // Whether a snapshot was made since the tick (a change of health made one).
    bool tickPublished() const { return publishedSinceTick; }

    // The snapshot of now, with the facts of the board, the link and the dispatch,
    // while the snapshots are wanted. The first one takes the latest lines from the
    // history's files, so that a restart does not hide the last bell.
    void publish(const HealthBoard& board, const CommPort& link, const Scheduler& dispatch,
                 const HistoryLog& history, const QDateTime& now);

    std::shared_ptr<SnapshotHolder> holder() const { return snapshots; }

private:
    std::shared_ptr<SnapshotHolder> snapshots = std::make_shared<SnapshotHolder>();
    QDateTime started;
    QString firmware;
    QList<HistoryEntry> recent;
    bool historyRead = false;
    QMap<QPair<QString, QString>, quint64> letters;
    QMap<QString, double> lateness;
    std::optional<std::chrono::steady_clock::time_point> lastTick;
    bool publishedSinceTick = false;
};
