#pragma once

#include "frmAlarms.h"
#include "hardware/CommPort.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"
#include "history/HistoryLog.h"
#include "schedule/ScheduleBook.h"
#include "scheduler/DispatchLedger.h"
#include "scheduler/Scheduler.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class DeviceLock;
namespace qm {
class RunTimeError;
}

// The running program, made by main(): owns the schedule book, the serial link, the
// reply handler, the hardware controls, the scheduler (which reads the book's
// tables) and its clock timer Timer1, and connects them to each other; conducts
// start-up; makes the main window, which shows them and forwards the operator's
// actions to them.
class AlarmApplication : public QObject {
    Q_OBJECT
public:
    // How start-up ended. On every result but Running the operator has been told (a
    // box, the error window) and the program ends. AlreadyRunning: another copy of
    // the program holds the port's device.
    enum class StartResult { Running, Refused, Failed, AlreadyRunning };

    explicit AlarmApplication(QString commandLine, QObject* parent = nullptr);
    ~AlarmApplication() override;

    // The whole start-up, before the window is first shown: the command line, the
    // port, the first tick, the tables' files, with the window's part in between
    // (frmAlarms::Form_Load and what follows it). Then the items due while the
    // program was not running get their history lines and the relay is put back
    // where the schedule says; once it runs, Timer1 ticks every 800 ms.
    StartResult start();
    // Shows and activates the window with the focus on it, so that the key codes
    // work at once, without a click.
    void show();

    frmAlarms& window() { return *mainWindow; }
    ScheduleBook& book() { return scheduleBook; }
    // Start-up results: the book keeps the drive, the serial link the port number.
    const QString& dataDrive() const { return scheduleBook.dataDrive(); }
    qint16 portNumber() const { return qint16(port.CommPortNumber()); }

signals:
    // The program is to end now (Quit button or quit code), with this exit code.
    void programEnded(int exitCode);

private:
    StartResult startUp();
    // Takes the lock of the device of port `PortNumber`; false, with the operator
    // told, when another copy of the program holds it.
    bool claimPort(qint16 PortNumber);
    void showStartupError(const qm::RunTimeError& error);
    void keepHistory();

    QString cmdLine;
    std::unique_ptr<DeviceLock> portLock; // held for the program's life, the port's too

    ScheduleBook scheduleBook; // before the scheduler, which reads its tables
    // Members with this object as their parent, so tests can find them by type or
    // name; they go before the QObject base takes its children.
    ::CommPort port{this};
    ReplyHandler replies{port, this};
    HardwareControls controls{port, replies};
    // Beside the history folder, in the application data folder.
    DispatchLedger ledger{QFileInfo(HistoryLog::defaultFolder()).path() + u'/' +
                          DispatchLedger::fileName()};
    Scheduler scheduler{port, &scheduleBook.table(ScheduleKind::Buzzer),
                        &scheduleBook.table(ScheduleKind::Aux), &scheduleBook.holidays(), this};
    QTimer Timer1{this};
    HistoryLog history{HistoryLog::defaultFolder(), this};
    std::unique_ptr<frmAlarms> mainWindow; // goes first
};
