#include "AlarmApplication.h"

#include "CommandLine.h"
#include "StartupTexts.h"
#include "WindowRefresh.h"
#include "common/AlarmCode.h"
#include "common/CircuitLetters.h"
#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/Logging.h"
#include "common/PlatformPaths.h"
#include "common/RunTimeError.h"
#include "hardware/DeviceLock.h"
#include "print/PrintEngine.h"
#include "schedule/ScheduleKind.h"
#include "windows/cfrmError.h"

#include <QtGlobal>
#include <exception>

namespace {
constexpr int TickMs = 800;

// QUELLMARK_MINUTE_TIMER=off leaves dispatch to the 800 ms tick alone; only the
// benchmark sets it, to show what the minute timer gains.
bool minuteTimerWanted() {
    return qEnvironmentVariable("QUELLMARK_MINUTE_TIMER").compare(u"off", Qt::CaseInsensitive) != 0;
}

// QUELLMARK_RESTORE_RELAY="0" in quellmark.conf: the relay stays where it is at
// start-up and after a clock jump (a plant that also switches it by hand or from
// other equipment).
bool relayRestoreWanted() {
    return qEnvironmentVariable("QUELLMARK_RESTORE_RELAY").trimmed() != u"0";
}
} // namespace

AlarmApplication::AlarmApplication(QString commandLine, QObject* parent)
    : QObject(parent), cmdLine(std::move(commandLine)) {
    installPrintEngine();
    installWindowRefresh();
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(TickMs);
    // Started afresh as it fires: Qt fires no timer again while its own handler is
    // still running, and a box opened inside a tick would otherwise stop the clock.
    connect(&Timer1, &QTimer::timeout, &scheduler, [this] {
        Timer1.start();
        scheduler.Timer1_Timer();
    });
    scheduler.setLedger(&ledger);
    scheduler.setRelayRestore(relayRestoreWanted());
    connect(&port, &CommPort::OnComm, &replies, &ReplyHandler::CommPort_OnComm);
    keepHistory();

    mainWindow = std::make_unique<frmAlarms>(
        cmdLine, frmAlarms::Subsystems{scheduleBook, port, replies, controls, scheduler, history});
    // The clock stops before the program's end is passed on.
    connect(mainWindow.get(), &frmAlarms::programEnded, this, [this](int exitCode) {
        Timer1.stop();
        scheduler.stopMinuteTimer();
        scheduler.recordEnd();
        emit programEnded(exitCode);
    });
}

AlarmApplication::~AlarmApplication() {
    removeWindowRefresh();
}

// Every due item's outcome and every button's write goes into the history, after
// the letters went out.
void AlarmApplication::keepHistory() {
    connect(
        &scheduler, &Scheduler::itemHandled, &history,
        [this](const QDateTime& when, ScheduleKind kind, int row, const QString& action,
               const QString& letters, const QString& outcome, const QString& detail) {
            history.append({when, scheduleLogName(kind), row, action, letters, outcome, detail});
        });
    controls.setWriteReport(
        [this](const QString& button, const QString& letters, const qm::WriteOutcome& written) {
            history.append({qm::clock().now(), QStringLiteral("manual"), 0, button, letters,
                            qm::outcome::ofWrite(letters, written.written, port.PortOpen()),
                            written.reason});
        });
}

AlarmApplication::StartResult AlarmApplication::start() {
    history.removeOldFiles(qm::clock().now().date());
    const StartResult result = startUp();
    if (result == StartResult::Running) {
        // The tables are loaded and the port is open: the time the program was not
        // running is accounted for before the clock runs, and nothing is sent for it
        // but the relay's state.
        scheduler.accountDowntime();
        if (relayRestoreWanted())
            scheduler.restoreRelayAtStartUp();
        else
            qCInfo(lcScheduler) << "relay not restored: QUELLMARK_RESTORE_RELAY is 0";
        Timer1.start();
        if (minuteTimerWanted())
            scheduler.startMinuteTimer();
    }
    return result;
}

// The steps in the order the operator meets them: the refusal of an empty command
// line, the port's lock before the port, the caption, the first tick (on tables
// still empty), the tables, their files, then panel mode with its status query.
AlarmApplication::StartResult AlarmApplication::startUp() {
    frmAlarms& window = *mainWindow;
    try {
        window.Form_Load();
        replies.StatusRequested = false;
        AlarmCode::NewLine = QStringLiteral("\r\n");
        AlarmCode::TabChar = QStringLiteral("\t");
        const QString DataDrive = CommandLine::dataDrive(cmdLine);
        scheduleBook.setDataDrive(DataDrive);
        if (cmdLine.isEmpty()) {
            AlarmCode::ShowMessage(StartupTexts::refusalMessage(AlarmCode::NewLine));
            return StartResult::Refused;
        }
        const qint16 PortNumber = CommandLine::portNumber(cmdLine);
        if (PortNumber != 0) {
            if (PortNumber > 0 && !claimPort(PortNumber))
                return StartResult::AlreadyRunning;
            port.setCommPort(PortNumber);
            port.setPortOpen(true);
            port.setInputLen(0);
        }
        window.showStartUp(DataDrive, PortNumber);
        scheduler.Timer1_Timer();
        window.setUpTables();
        window.showLoaded(scheduleBook.loadAtStartUp());
        if (CommandLine::hasWord(cmdLine, QStringLiteral("PANEL"))) {
            window.enterPanelMode();
            port.Output(CircuitLetters::StatusQuery);
        }
    } catch (const qm::RunTimeError& error) {
        showStartupError(error);
        return StartResult::Failed;
    } catch (const std::exception& error) {
        showStartupError(qm::RunTimeError(qm::RunTimeError::ControlFailed,
                                          QString::fromLocal8Bit(error.what()),
                                          QStringLiteral("Quellmark start-up")));
        return StartResult::Failed;
    }
    return StartResult::Running;
}

void AlarmApplication::showStartupError(const qm::RunTimeError& error) {
    qCCritical(lcUi).noquote() << "start-up failed: error" << error.number() << error.description()
                               << "in" << error.source();
    cfrmError window(error);
    window.showModal();
}

bool AlarmApplication::claimPort(qint16 PortNumber) {
    portLock = std::make_unique<DeviceLock>(qm::serialDeviceName(PortNumber));
    switch (portLock->claim()) {
    case DeviceLock::Claim::Held:
        return true;
    case DeviceLock::Claim::Unavailable:
        // Without the lock the port is opened as before; a second copy would then
        // meet the port's own refusal.
        qCWarning(lcSerial).noquote() << "port" << PortNumber << "is not guarded against a second"
                                      << "copy:" << portLock->problem();
        return true;
    case DeviceLock::Claim::HeldElsewhere:
        break;
    }
    qCCritical(lcSerial).noquote()
        << "port" << PortNumber << "(" + portLock->device() + ")"
        << "is held by another Quellmark, process" << portLock->holderPid() << "- this copy ends";
    AlarmCode::ShowMessage(StartupTexts::alreadyRunningMessage(
        PortNumber, portLock->device(), portLock->holderPid(), AlarmCode::NewLine));
    return false;
}

void AlarmApplication::show() {
    mainWindow->show();
    mainWindow->activateWindow();
    mainWindow->setFocus();
    mainWindow->Form_Activate();
}
