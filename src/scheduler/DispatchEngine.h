#pragma once

#include "DispatchLedger.h"
#include "EngineStatus.h"
#include "Scheduler.h"

#include "hardware/CommPort.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"
#include "health/CircuitHeartbeat.h"
#include "health/ClockHealth.h"
#include "health/HealthBoard.h"
#include "health/ServiceNotifier.h"
#include "history/HistoryLog.h"
#include "schedule/SpreadTable.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

// Where the engine keeps what it writes, and how it runs.
struct EngineSettings {
    QString historyFolder;    // the month files of the history
    QString ledgerPath;       // what the dispatch has accounted for, across runs
    bool relayRestore = true; // the relay put back where the schedule says
    bool minuteTimer = true;  // off: the backstop tick alone dispatches (a benchmark's)
    // Minutes between the circuit's heartbeat queries; 0: none. The program's comes
    // from quellmark.conf (CircuitHeartbeat::minutesFromEnvironment()).
    int heartbeatMinutes = 0;
    // Where the clock's synchronisation is read; none: ClockSyncSource::forProgram().
    std::function<std::unique_ptr<ClockSyncSource>()> clockSyncSource;
};

// The runtime of the program, Qt Core only: the serial link and the line side of the
// reply handler, the scheduler with its minute timer, a backstop tick, the relay
// player and the manual buttons' sequences, the history writer, and the plant's
// health (the board of facts, the circuit's heartbeat, the clock's watch, systemd's
// notifications). Made with all its parts as its children, so that moving it to a
// thread of its own moves them all; it never touches a widget and never waits for
// the window.
//
// The window tells it what changed through its slots (a table published anew, a
// table left, a button, the quit), called through queued connections from the
// window's thread; it announces what the operator is to see through the signals of
// its parts (the scheduler's labels, the reply handler's captions and box requests,
// the link's state). Before it runs in its thread, start-up uses the parts directly.
class DispatchEngine : public QObject {
    Q_OBJECT
public:
    explicit DispatchEngine(const EngineSettings& settings, QObject* parent = nullptr);

    // The parts, for start-up before the engine runs and for the window's queued
    // calls (the buttons: controls()); from another thread only their signals.
    CommPort& port() { return link; }
    ReplyHandler& replies() { return replyHandler; }
    Scheduler& scheduler() { return dispatch; }
    HardwareControls& controls() { return buttons; }
    HistoryLog& history() { return historyLog; }
    // The health facts; safe to read and set from any thread.
    HealthBoard& health() { return healthBoard; }
    CircuitHeartbeat& circuitHeartbeat() { return heartbeat; }
    ClockHealth& clockWatch() { return clockHealth; }
    // systemd's notifications. Before the engine runs, start-up calls ready() before
    // any box it shows.
    ServiceNotifier& service() { return notifier; }
    // The state the read-only status server shows, published at every tick and
    // every change of health while it is wanted; the holder is safe to use from any
    // thread.
    std::shared_ptr<SnapshotHolder> statusSnapshots() const { return status.holder(); }

    // How often the backstop tick runs the dispatch.
    static constexpr int BackstopMs = 800;
    // systemd's watchdog is told only while the last tick is at most this old.
    static constexpr int TickRecentMs = 5000;
    // The window's thread not heard from for this long is logged as not answering.
    static constexpr int WindowSilentMs = 60 * 1000;

    // Whether systemd's watchdog may be told that the dispatch runs: its minute
    // timer armed (where it is used) and its last tick recent.
    bool dispatchAlive() const;

public slots:
    // The clocks start, in the engine's own thread: the backstop tick every 800 ms,
    // and the minute timer unless the settings turn it off.
    void run();
    // One backstop tick: the dispatch's own check of the clock.
    void tick();

    // A table as the schedule book published it.
    void takeTable(ScheduleKind kind, const SpreadTable& table);
    void takeHolidays(const SpreadTable& holidays);
    // The window was activated: the first search, the next items told.
    void activate();
    // A table was left and sorted: its next item searched again.
    void tableLeft(ScheduleKind kind);
    // The status query "A" written as it stands (the double-click on the window).
    void askStatus();
    // The window's thread is alive (its clock timer ticked); a window silent for a
    // minute is logged, and so is its return.
    void windowAlive();

    // The quit code closes the port as the program ends, once nothing plays.
    void closePortAtEnd();
    // The end: a relay sequence or an aux item's wait that runs is let finish (the
    // relay is never left half-way), then the clocks stop, the last minute seen is
    // recorded, and finished() follows.
    void finish();

    // The clocks stop at once, whatever runs, and the engine moves to `home` (called
    // in the engine's thread), so that it can be destroyed there.
    void stopAndMoveTo(QThread* home);

signals:
    // finish() is done; nothing of the engine runs any more, and it is back in the
    // thread it was made in.
    void finished();
    // A change of health the operator is told of (Display); its history line is
    // written and its journal line logged already.
    void healthNoticed(const HealthNotice& notice);

private:
    void keepHistory();
    void watchHealth();
    void endNow();
    // Every text written to the circuit (CommPort::commandWritten).
    void textWritten(const QString& text);
    void noteHealth(const HealthNotice& notice);
    void writeHistory(const HistoryEntry& line);
    void publishStatus();
    void updateNextItems();
    void checkHealth(const QDateTime& now);
    void checkWindow();
    void holdWhileTestGateExists();

    CommPort link{this};
    ReplyHandler replyHandler{link, this};
    Scheduler dispatch{link, this};
    HardwareControls buttons{link, replyHandler, dispatch.relayPlayer()};
    DispatchLedger ledger;
    HistoryLog historyLog;
    HealthBoard healthBoard{this};
    CircuitHeartbeat heartbeat;
    ClockHealth clockHealth;
    ServiceNotifier notifier{this};
    EngineStatus status;
    QTimer backstop{this};
    QElapsedTimer lastTick;    // since the dispatch last ticked
    QElapsedTimer windowHeard; // since the window's thread was last heard from
    bool windowSilent = false; // ... and that was logged
    bool heartbeatWriting = false;
    QString testGate; // QUELLMARK_TEST_ENGINE_HOLD, in a build with test hooks
    bool minuteTimerWanted = true;
    bool closePort = false;
    QThread* madeIn = nullptr;
    bool ending = false;
    bool ended = false;
};
