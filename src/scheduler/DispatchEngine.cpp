#include "DispatchEngine.h"

#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/Logging.h"
#include "schedule/ScheduleKind.h"

#include <QThread>

DispatchEngine::DispatchEngine(const EngineSettings& settings, QObject* parent)
    : QObject(parent), ledger(settings.ledgerPath), historyLog(settings.historyFolder, this),
      minuteTimerWanted(settings.minuteTimer) {
    setObjectName(QStringLiteral("DispatchEngine"));
    madeIn = thread();
    backstop.setObjectName(QStringLiteral("EngineTick"));
    backstop.setTimerType(Qt::PreciseTimer);
    backstop.setInterval(BackstopMs);
    connect(&backstop, &QTimer::timeout, this, &DispatchEngine::tick);
    connect(&link, &CommPort::OnComm, &replyHandler, &ReplyHandler::CommPort_OnComm);
    dispatch.setLedger(&ledger);
    dispatch.setRelayRestore(settings.relayRestore);
    keepHistory();
}

// Every due item's outcome and every button's write goes into the history, after
// the letters went out, in the engine's thread: a slow drive never holds a letter
// back, as the letters are on the line before their line is written.
void DispatchEngine::keepHistory() {
    connect(
        &dispatch, &Scheduler::itemHandled, &historyLog,
        [this](const QDateTime& when, ScheduleKind kind, int row, const QString& action,
               const QString& letters, const QString& outcome, const QString& detail) {
            historyLog.append({when, scheduleLogName(kind), row, action, letters, outcome, detail});
        });
    buttons.setWriteReport(
        [this](const QString& button, const QString& letters, const qm::WriteOutcome& written) {
            historyLog.append({qm::clock().now(), QStringLiteral("manual"), 0, button, letters,
                               qm::outcome::ofWrite(letters, written.written, link.PortOpen()),
                               written.reason});
        });
}

void DispatchEngine::run() {
    backstop.start();
    if (minuteTimerWanted)
        dispatch.startMinuteTimer();
}

void DispatchEngine::tick() {
    dispatch.Timer1_Timer();
}

void DispatchEngine::takeTable(ScheduleKind kind, const SpreadTable& table) {
    dispatch.setTable(kind, table);
}

void DispatchEngine::takeHolidays(const SpreadTable& holidays) {
    dispatch.setHolidays(holidays);
}

void DispatchEngine::activate() {
    dispatch.activate();
}

void DispatchEngine::tableLeft(ScheduleKind kind) {
    dispatch.tableResorted(kind);
}

void DispatchEngine::askStatus() {
    link.Output(CircuitLetters::StatusQuery);
}

void DispatchEngine::closePortAtEnd() {
    closePort = true;
}

void DispatchEngine::finish() {
    if (ending)
        return;
    ending = true;
    if (!dispatch.busy()) {
        endNow();
        return;
    }
    qCInfo(lcScheduler).noquote()
        << QStringLiteral("the program ends once the relay sequence that runs is over "
                          "(at most %1 s)")
               .arg((dispatch.relayPlayer().remainingMs() + 999) / 1000 + int(AuxDelaySeconds));
    connect(&dispatch, &Scheduler::idle, this, &DispatchEngine::endNow);
}

void DispatchEngine::endNow() {
    if (ended || dispatch.busy())
        return; // ended already, or another sequence was asked for meanwhile
    ended = true;
    dispatch.recordEnd();
    if (closePort)
        link.setPortOpen(false);
    qCInfo(lcScheduler) << "dispatch stopped";
    stopAndMoveTo(madeIn);
    emit finished();
}

void DispatchEngine::stopAndMoveTo(QThread* home) {
    backstop.stop();
    dispatch.stopMinuteTimer();
    if (home && home != thread())
        moveToThread(home);
}
