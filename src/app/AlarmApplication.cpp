#include "AlarmApplication.h"

#include "CommandLine.h"
#include "StartupTexts.h"
#include "common/AlarmCode.h"
#include "common/CircuitLetters.h"
#include "common/Clock.h"
#include "common/Logging.h"
#include "common/PlatformPaths.h"
#include "common/RunTimeError.h"
#include "hardware/DeviceLock.h"
#include "health/CircuitHeartbeat.h"
#include "print/PrintEngine.h"
#ifdef QM_HAVE_STATUS_SERVER
#include "status/ListenSetting.h"
#include "status/StatusServer.h"
#endif
#include "schedule/ScheduleKind.h"
#include "windows/AboutTexts.h"
#include "windows/cfrmError.h"

#include <QFileInfo>
#include <QtGlobal>
#include <exception>
#include <variant>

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

EngineSettings engineSettings() {
    EngineSettings settings;
    settings.historyFolder = HistoryLog::defaultFolder();
    // Beside the history folder, in the application data folder.
    settings.ledgerPath =
        QFileInfo(settings.historyFolder).path() + u'/' + DispatchLedger::fileName();
    settings.relayRestore = relayRestoreWanted();
    settings.minuteTimer = minuteTimerWanted();
    settings.heartbeatMinutes = CircuitHeartbeat::minutesFromEnvironment();
    return settings;
}
} // namespace

AlarmApplication::EngineThread AlarmApplication::placementFromEnvironment() {
    return qEnvironmentVariable("QUELLMARK_ENGINE_THREAD")
                       .compare(u"window", Qt::CaseInsensitive) == 0
               ? EngineThread::Window
               : EngineThread::Own;
}

AlarmApplication::AlarmApplication(QString commandLine, QObject* parent)
    : AlarmApplication(std::move(commandLine), placementFromEnvironment(), parent) {}

AlarmApplication::AlarmApplication(QString commandLine, EngineThread where, QObject* parent)
    : QObject(parent), cmdLine(std::move(commandLine)), placement(where),
      dispatchEngine(std::make_unique<DispatchEngine>(engineSettings())) {
    installPrintEngine();
    engineThread.setObjectName(QStringLiteral("dispatch engine"));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(TickMs);
    publishTables();

    mainWindow =
        std::make_unique<frmAlarms>(cmdLine, frmAlarms::Subsystems{scheduleBook, *dispatchEngine});
    connect(&Timer1, &QTimer::timeout, mainWindow.get(), &frmAlarms::Timer1_Timer);
    // The engine hears from the window's thread at each of its ticks, and logs a
    // window that stops answering.
    connect(&Timer1, &QTimer::timeout, dispatchEngine.get(), &DispatchEngine::windowAlive);
    // The clock label stops, then the engine ends (once a relay sequence that runs is
    // over), then the program's end is passed on.
    connect(mainWindow.get(), &frmAlarms::programEnded, this, [this](int exitCode) {
        Timer1.stop();
        endingExitCode = exitCode;
        QMetaObject::invokeMethod(dispatchEngine.get(), &DispatchEngine::finish);
    });
    connect(dispatchEngine.get(), &DispatchEngine::finished, this, [this] {
        stopEngineThread();
        emit programEnded(endingExitCode);
    });
}

AlarmApplication::~AlarmApplication() {
    statusService.reset(); // no request reads the engine's state any more
    if (engineThread.isRunning()) {
        QThread* home = thread();
        QMetaObject::invokeMethod(
            dispatchEngine.get(), [this, home] { dispatchEngine->stopAndMoveTo(home); },
            Qt::BlockingQueuedConnection);
    }
    stopEngineThread();
    mainWindow.reset(); // before the engine its signals come from
}

// The engine reads copies of the book's tables: the ones there are now, then each
// one published after a change.
void AlarmApplication::publishTables() {
    DispatchEngine* engine = dispatchEngine.get();
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        TablePublisher& publisher = scheduleBook.publisher(kind);
        engine->takeTable(kind, publisher.table());
        connect(&publisher, &TablePublisher::published, engine,
                [engine, kind](const SpreadTable& table) { engine->takeTable(kind, table); });
    }
    TablePublisher& holidays = scheduleBook.holidayPublisher();
    engine->takeHolidays(holidays.table());
    connect(&holidays, &TablePublisher::published, engine, &DispatchEngine::takeHolidays);
}

AlarmApplication::StartResult AlarmApplication::start() {
    dispatchEngine->history().removeOldFiles(qm::clock().now().date());
    const StartResult result = startUp();
    if (result == StartResult::Running) {
        // The tables are loaded and the port is open: the time the program was not
        // running is accounted for before the clock runs, and nothing is sent for it
        // but the relay's state.
        Scheduler& scheduler = dispatchEngine->scheduler();
        scheduler.accountDowntime();
        if (relayRestoreWanted())
            scheduler.restoreRelayAtStartUp();
        else
            qCInfo(lcScheduler) << "relay not restored: QUELLMARK_RESTORE_RELAY is 0";
        Timer1.start();
        launchEngine();
    }
    return result;
}

// From here on the engine runs in its own thread (unless told to run in the
// window's), and the window reaches it through queued calls only.
void AlarmApplication::launchEngine() {
    if (placement == EngineThread::Own) {
        dispatchEngine->moveToThread(&engineThread);
        engineThread.start();
        qCInfo(lcScheduler) << "dispatch runs in a thread of its own";
    } else {
        qCWarning(lcScheduler) << "dispatch runs in the window's thread"
                               << "(QUELLMARK_ENGINE_THREAD=window)";
    }
    QMetaObject::invokeMethod(dispatchEngine.get(), &DispatchEngine::run);
    startStatusServer();
}

// A setting that cannot be used is told in the journal, and the program rings on
// without the server.
void AlarmApplication::startStatusServer() {
    const QString setting = qEnvironmentVariable("QUELLMARK_STATUS_LISTEN").trimmed();
    if (setting.isEmpty())
        return;
#ifdef QM_HAVE_STATUS_SERVER
    const auto parsed = ListenSetting::parse(setting);
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        qCWarning(lcStatus).noquote()
            << "QUELLMARK_STATUS_LISTEN:" << *problem << "- the status server is not started";
        return;
    }
    const auto& address = std::get<ListenSetting::Address>(parsed);
    auto service = std::make_unique<StatusService>(
        dispatchEngine->statusSnapshots(), AboutTexts::buildText(AboutTexts::ProgramFileVersion));
    QString problem;
    if (!service->start(address, problem)) {
        qCWarning(lcStatus).noquote()
            << "QUELLMARK_STATUS_LISTEN:" << setting << "cannot be"
            << "listened on:" << problem << "- the status server is not started";
        return;
    }
    statusService = std::move(service);
    qCInfo(lcStatus).noquote() << "status server listens on" << setting << "(read-only)";
#else
    qCWarning(lcStatus) << "QUELLMARK_STATUS_LISTEN is set, but this build has no status server";
#endif
}

void AlarmApplication::stopEngineThread() {
    engineThread.quit();
    engineThread.wait();
}

void AlarmApplication::quit() {
    mainWindow->endProgram();
}

// The steps in the order the operator meets them: the refusal of an empty command
// line, the port's lock before the port, the caption, the first tick (on tables
// still empty), the tables, their files, then panel mode with its status query.
// The engine is not running yet: its parts are used directly.
AlarmApplication::StartResult AlarmApplication::startUp() {
    frmAlarms& window = *mainWindow;
    CommPort& port = dispatchEngine->port();
    try {
        window.Form_Load();
        dispatchEngine->replies().StatusRequested = false;
        AlarmCode::NewLine = QStringLiteral("\r\n");
        AlarmCode::TabChar = QStringLiteral("\t");
        const QString DataDrive = CommandLine::dataDrive(cmdLine);
        scheduleBook.setDataDrive(DataDrive);
        if (cmdLine.isEmpty()) {
            readyBeforeBox();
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
        window.Timer1_Timer();
        dispatchEngine->tick();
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

// A start-up that ends in a box waits for the operator: systemd is told the program
// runs first, so that its start timeout does not kill it and start it again in a loop.
void AlarmApplication::readyBeforeBox() {
    dispatchEngine->service().ready();
}

void AlarmApplication::showStartupError(const qm::RunTimeError& error) {
    qCCritical(lcUi).noquote() << "start-up failed: error" << error.number() << error.description()
                               << "in" << error.source();
    readyBeforeBox();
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
    readyBeforeBox();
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
