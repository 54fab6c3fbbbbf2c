#include "DispatchEngine.h"

#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/Logging.h"
#include "schedule/ScheduleKind.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QThread>

namespace {

std::unique_ptr<ClockSyncSource> clockSource(const EngineSettings& settings) {
    return settings.clockSyncSource ? settings.clockSyncSource() : ClockSyncSource::forProgram();
}

// A table's next item as the window shows it, for systemd's status line.
QString itemText(const QString& time, const QString& action) {
    if (time.isEmpty())
        return {};
    return action.isEmpty() ? time + QStringLiteral(":00") : time + QStringLiteral(":00 ") + action;
}

} // namespace

DispatchEngine::DispatchEngine(const EngineSettings& settings, QObject* parent)
    : QObject(parent), ledger(settings.ledgerPath), historyLog(settings.historyFolder, this),
      heartbeat(
          settings.heartbeatMinutes,
          [this](const QString& text) {
              const QScopedValueRollback writing(heartbeatWriting, true);
              return link.Output(text);
          },
          this),
      clockHealth(clockSource(settings), this), minuteTimerWanted(settings.minuteTimer) {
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
    watchHealth();
#ifdef QM_TEST_HOOKS
    testGate = qEnvironmentVariable("QUELLMARK_TEST_ENGINE_HOLD");
#endif
}

// Every due item's outcome and every button's write goes into the history, after
// the letters went out, in the engine's thread: a slow drive never holds a letter
// back, as the letters are on the line before their line is written.
void DispatchEngine::keepHistory() {
    connect(&dispatch, &Scheduler::itemHandled, &historyLog,
            [this](const QDateTime& when, ScheduleKind kind, int row, const QString& action,
                   const QString& letters, const QString& outcome, const QString& detail) {
                writeHistory({when, scheduleLogName(kind), row, action, letters, outcome, detail});
            });
    buttons.setWriteReport(
        [this](const QString& button, const QString& letters, const qm::WriteOutcome& written) {
            writeHistory({qm::clock().now(), QStringLiteral("manual"), 0, button, letters,
                          qm::outcome::ofWrite(letters, written.written, link.PortOpen()),
                          written.reason});
        });
}

// The facts of the health board come from the parts that know them; a change of
// health is told on Display, in the history and (by the part that saw it) in the
// journal; systemd's status line follows the board.
void DispatchEngine::watchHealth() {
    // The heartbeat's own answer is taken silently; every other text written ends
    // that, and is the last letter sent.
    replyHandler.setSilentTake([this](const QString& reply, bool reportAwaited) {
        const bool heartbeatsOwn = heartbeat.replyArrived(reply, reportAwaited);
        if (heartbeatsOwn || reportAwaited)
            status.noteFirmware(reply); // the answer to a status query
        return heartbeatsOwn;
    });
    connect(&link, &CommPort::commandWritten, this, &DispatchEngine::textWritten);
    connect(&heartbeat, &CircuitHeartbeat::circuitChanged, &healthBoard, &HealthBoard::setCircuit);
    connect(&heartbeat, &CircuitHeartbeat::notice, this, &DispatchEngine::noteHealth);
    connect(&clockHealth, &ClockHealth::clockChanged, &healthBoard, &HealthBoard::setClock);
    connect(&clockHealth, &ClockHealth::notice, this, &DispatchEngine::noteHealth);
    connect(&dispatch, &Scheduler::nextBuzzerChanged, this, &DispatchEngine::updateNextItems);
    connect(&dispatch, &Scheduler::nextAuxChanged, this, &DispatchEngine::updateNextItems);
    // The board may change in the window's thread too (the files' problems): the
    // status goes out from the engine's.
    connect(&healthBoard, &HealthBoard::changed, &notifier,
            [this](const HealthState& state) { notifier.setStatus(health::statusText(state)); });
    // The status server sees a change of health at once, not at the next tick.
    connect(&healthBoard, &HealthBoard::changed, this, &DispatchEngine::publishStatus);
}

void DispatchEngine::publishStatus() {
    status.publish(healthBoard, link, dispatch, historyLog, qm::clock().now());
}

void DispatchEngine::textWritten(const QString& text) {
    if (heartbeatWriting)
        return; // the heartbeat's own query: no letter, and its reply is still its own
    heartbeat.textWritten(text);
    healthBoard.setLastLetter(text, qm::clock().now());
}

// The status server counts the line and shows it, also when the drive fails.
void DispatchEngine::writeHistory(const HistoryEntry& line) {
    status.noteLine(line);
    historyLog.append(line);
}

void DispatchEngine::noteHealth(const HealthNotice& notice) {
    writeHistory({notice.time, health::Table, 0, notice.action, {}, notice.outcome, notice.detail});
    emit healthNoticed(notice);
}

void DispatchEngine::updateNextItems() {
    healthBoard.setNextBuzzer(itemText(dispatch.NextAlarm(), dispatch.AlarmPattern().toUpper()));
    healthBoard.setNextAux(itemText(dispatch.NextAux(), dispatch.AuxAction()));
}

void DispatchEngine::run() {
    backstop.start();
    if (minuteTimerWanted)
        dispatch.startMinuteTimer();
    lastTick.start();
    clockHealth.start();
    // Running, with the tables loaded: systemd may count the program as started.
    notifier.ready();
    notifier.startWatchdog([this] { return dispatchAlive(); });
}

bool DispatchEngine::dispatchAlive() const {
    if (minuteTimerWanted && !dispatch.minuteTimerArmed())
        return false;
    return lastTick.isValid() && lastTick.elapsed() <= TickRecentMs;
}

void DispatchEngine::tick() {
    holdWhileTestGateExists();
    dispatch.Timer1_Timer();
    lastTick.start();
    status.noteTick();
    const QDateTime now = qm::clock().now();
    checkHealth(now);
    checkWindow();
    // One snapshot a tick: the board's change (the tick's time, at the least) has
    // usually made it already.
    if (!status.tickPublished())
        publishStatus();
}

// After the dispatch's own work: the facts the tick sees, and the heartbeat's query
// when one is due, never within a minute of an item or during a relay sequence.
void DispatchEngine::checkHealth(const QDateTime& now) {
    healthBoard.setEngineTick(now);
    healthBoard.setPortOpen(link.PortOpen());
    healthBoard.setDeviceLost(link.deviceLost());
    if (!link.PortOpen() || link.deviceLost())
        return; // nothing to ask through; the link tells its own state
    const QStringList itemTimes{dispatch.NextAlarm(), dispatch.LastAlarm(), dispatch.NextAux(),
                                dispatch.LastAux()};
    heartbeat.check(CircuitHeartbeat::itemDueNearby(now, itemTimes), dispatch.busy());
}

void DispatchEngine::windowAlive() {
    if (windowSilent)
        qCInfo(lcHealth).noquote() << QStringLiteral("the window answers again, after %1 s")
                                          .arg(windowHeard.elapsed() / 1000);
    windowSilent = false;
    windowHeard.start();
}

// A window that hangs while the dispatch ticks is not restarted (the bell still
// rings), but the journal says so.
void DispatchEngine::checkWindow() {
    if (windowSilent || !windowHeard.isValid() || windowHeard.elapsed() < WindowSilentMs)
        return;
    windowSilent = true;
    qCWarning(lcHealth).noquote()
        << QStringLiteral("the window has not answered for %1 s; the dispatch goes on")
               .arg(WindowSilentMs / 1000);
}

// QUELLMARK_TEST_ENGINE_HOLD=<file>, honoured only in a build with test hooks: while
// the file exists the engine's thread stands still at its tick, as a hung dispatch
// would (the watchdog's end-to-end test).
void DispatchEngine::holdWhileTestGateExists() {
    if (testGate.isEmpty() || !QFileInfo::exists(testGate))
        return;
    qCWarning(lcScheduler).noquote() << "dispatch held while" << testGate << "exists (test)";
    while (QFileInfo::exists(testGate))
        QThread::msleep(50);
    qCWarning(lcScheduler) << "dispatch no longer held (test)";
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
    notifier.stopping();
    qCInfo(lcScheduler) << "dispatch stopped";
    stopAndMoveTo(madeIn);
    emit finished();
}

void DispatchEngine::stopAndMoveTo(QThread* home) {
    backstop.stop();
    dispatch.stopMinuteTimer();
    clockHealth.stop();
    notifier.stopWatchdog();
    // Every other timer of the parts too (the heartbeat's reply wait, the link's
    // checks): nothing runs any more, and a timer moved while active is re-registered
    // through a call queued to the new thread, which may never come.
    for (QTimer* timer : findChildren<QTimer*>())
        timer->stop();
    if (home && home != thread())
        moveToThread(home);
}
