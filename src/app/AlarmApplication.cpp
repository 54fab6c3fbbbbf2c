#include "AlarmApplication.h"

#include "WindowRefresh.h"
#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/Logging.h"

#include "print/PrintEngine.h"
#include "schedule/ScheduleKind.h"

#include <QtGlobal>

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

AlarmApplication::AlarmApplication(QString commandLine, QObject* parent) : QObject(parent) {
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
        std::move(commandLine), frmAlarms::Subsystems{port, replies, controls, scheduler, history});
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

frmAlarms::LoadResult AlarmApplication::start() {
    history.removeOldFiles(qm::clock().now().date());
    const frmAlarms::LoadResult result = mainWindow->Form_Load();
    if (result == frmAlarms::LoadResult::Running) {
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

void AlarmApplication::show() {
    mainWindow->show();
    mainWindow->activateWindow();
    mainWindow->setFocus();
    mainWindow->Form_Activate();
}
