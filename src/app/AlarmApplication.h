#pragma once

#include "frmAlarms.h"
#include "schedule/ScheduleBook.h"
#include "scheduler/DispatchEngine.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <memory>

class DeviceLock;
class StatusService;
namespace qm {
class RunTimeError;
}

// The running program, made by main(): owns the schedule book, the dispatch engine
// (the serial link, the reply handler's line side, the scheduler, the buttons'
// sequences, the history writer) and the main window; conducts start-up; then hands
// the engine a thread of its own, so that nothing the window, the display, a drive
// or a printer does delays a letter. The window's thread keeps the clock label's
// Timer1, the tables' editing, the boxes and printing.
//
// Between the two threads only queued calls and signals cross, and copies of the
// tables that the book publishes on every change.
class AlarmApplication : public QObject {
    Q_OBJECT
public:
    // How start-up ended. On every result but Running the operator has been told (a
    // box, the error window) and the program ends. AlreadyRunning: another copy of
    // the program holds the port's device.
    enum class StartResult { Running, Refused, Failed, AlreadyRunning };
    // Where the engine runs once started: a thread of its own (the program), or the
    // window's (tests that step a test clock through the window, and the
    // measurement that shows what the thread of its own gains).
    enum class EngineThread { Own, Window };

    explicit AlarmApplication(QString commandLine, QObject* parent = nullptr);
    AlarmApplication(QString commandLine, EngineThread placement, QObject* parent = nullptr);
    ~AlarmApplication() override;

    // The whole start-up, before the window is first shown: the command line, the
    // port, the first tick, the tables' files, with the window's part in between
    // (frmAlarms::Form_Load and what follows it). Then the items due while the
    // program was not running get their history lines and the relay is put back
    // where the schedule says; then the engine runs in its thread and Timer1 shows
    // the clock every 800 ms.
    StartResult start();
    // Shows and activates the window with the focus on it, so that the key codes
    // work at once, without a click.
    void show();
    // Ends the program as Quit does (SIGTERM): a relay sequence that runs is let
    // finish first.
    void quit();

    frmAlarms& window() { return *mainWindow; }
    ScheduleBook& book() { return scheduleBook; }
    DispatchEngine& engine() { return *dispatchEngine; }
    // Start-up results: the book keeps the drive, the serial link the port number.
    const QString& dataDrive() const { return scheduleBook.dataDrive(); }
    qint16 portNumber() const { return qint16(dispatchEngine->port().CommPortNumber()); }

    // QUELLMARK_ENGINE_THREAD=window: the engine runs in the window's thread (a
    // measurement's only); anything else: in its own.
    static EngineThread placementFromEnvironment();

signals:
    // The program is to end now (Quit button or quit code), with this exit code.
    void programEnded(int exitCode);

private:
    StartResult startUp();
    // Takes the lock of the device of port `PortNumber`; false, with the operator
    // told, when another copy of the program holds it.
    bool claimPort(qint16 PortNumber);
    void readyBeforeBox();
    void showStartupError(const qm::RunTimeError& error);
    void publishTables();
    void launchEngine();
    // QUELLMARK_STATUS_LISTEN: the read-only status server, once the engine runs.
    void startStatusServer();
    void stopEngineThread();

    QString cmdLine;
    EngineThread placement;
    std::unique_ptr<DeviceLock> portLock; // held for the program's life, the port's too

    ScheduleBook scheduleBook;
    // No parent: it moves to its own thread, with all its parts.
    std::unique_ptr<DispatchEngine> dispatchEngine;
    QThread engineThread;
    std::unique_ptr<StatusService> statusService; // reads the engine's snapshots; goes first
    QTimer Timer1{this};
    std::unique_ptr<frmAlarms> mainWindow; // goes first
    int endingExitCode = 0;
};
