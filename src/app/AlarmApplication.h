#pragma once

#include "frmAlarms.h"
#include "hardware/CommPort.h"
#include "hardware/HardwareControls.h"
#include "hardware/ReplyHandler.h"
#include "history/HistoryLog.h"
#include "scheduler/DispatchLedger.h"
#include "scheduler/Scheduler.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

// The running program, made by main(): owns the serial link, the reply handler, the
// hardware controls, the scheduler and its clock timer Timer1, and connects them to
// each other; makes the main window, which shows them and forwards the operator's
// actions to them.
class AlarmApplication : public QObject {
    Q_OBJECT
public:
    explicit AlarmApplication(QString commandLine, QObject* parent = nullptr);
    ~AlarmApplication() override;

    // Start-up (the window's Form_Load). Then the items due while the program was
    // not running get their history lines and the relay is put back where the
    // schedule says; once it runs, Timer1 ticks every 800 ms.
    frmAlarms::LoadResult start();
    // Shows and activates the window with the focus on it, so that the key codes
    // work at once, without a click.
    void show();

    frmAlarms& window() { return *mainWindow; }

signals:
    // The program is to end now (Quit button or quit code), with this exit code.
    void programEnded(int exitCode);

private:
    void keepHistory();

    // Members with this object as their parent, so tests can find them by type or
    // name; they go before the QObject base takes its children.
    ::CommPort port{this};
    ReplyHandler replies{port, this};
    HardwareControls controls{port, replies};
    // Beside the history folder, in the application data folder.
    DispatchLedger ledger{QFileInfo(HistoryLog::defaultFolder()).path() + u'/' +
                          DispatchLedger::fileName()};
    Scheduler scheduler{port, nullptr, nullptr, this};
    QTimer Timer1{this};
    HistoryLog history{HistoryLog::defaultFolder(), this};
    std::unique_ptr<frmAlarms> mainWindow; // goes first
};
