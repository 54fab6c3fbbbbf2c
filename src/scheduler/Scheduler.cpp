#include "Scheduler.h"

#include "SchedulerTexts.h"

#include "common/CircuitLetters.h"
#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/LetterLine.h"
#include "common/Logging.h"
#include "schedule/ScheduleKind.h"
#include "schedule/SpreadTable.h"

#include <exception>

namespace {
const QString CommandSent = QStringLiteral("COMMAND SENT");
// How far back the relay restore looks for the item that left the relay on or off.
constexpr int RelayLookBackDays = 7;
// cron's rule: a clock set back by up to this much repeats nothing already sent.
constexpr qint64 LargestQuietStepBackMs = 3 * 60 * 60 * 1000;

// The wall clock's reading as a count of milliseconds, free of time zones: a
// daylight-saving change in autumn reads as a step back.
qint64 wallClockMs(const QDateTime& at) {
    return at.date().toJulianDay() * qint64{86'400'000} + at.time().msecsSinceStartOfDay();
}

// A weekday box the dispatch cannot read as a number counts as not ticked; the log
// says so, as the outcome would puzzle otherwise.
void logUnreadableBoxes(const QList<DueRow>& rows, int column) {
    for (const DueRow& row : rows)
        if (const QString value = row.cells.value(column - 1).trimmed(); !boxNumber(value))
            qCWarning(lcScheduler).noquote()
                << QStringLiteral("row %1, column %2 holds \"%3\", not a number: taken as "
                                  "unticked")
                       .arg(row.row)
                       .arg(column)
                       .arg(value);
}
} // namespace

Scheduler::Scheduler(LetterLine& line, QObject* parent) : QObject(parent), line(line) {
    connect(&minuteTimer, &MinuteTimer::minuteStarted, this, &Scheduler::MinuteTimer_Timer);
    connect(&accounting, &ItemAccounting::itemHandled, this, &Scheduler::itemHandled);
    connect(&relays, &RelayPlayer::idle, this, [this] {
        if (!busy())
            emit idle();
    });
    connect(&accounting, &ItemAccounting::heldForHoliday, this, [this](const QString& description) {
        emit statusTextChanged(QStringLiteral("HOLIDAY ") + description);
    });
}

void Scheduler::setTable(ScheduleKind kind, const SpreadTable& table) {
    (kind == ScheduleKind::Buzzer ? current.buzzer : current.aux) = table;
}

void Scheduler::setHolidays(const SpreadTable& holidays) {
    current.holidays = holidays;
}

// ---- searches ----

QString Scheduler::search(ScheduleKind kind, const QDateTime& at, SearchFrom from) {
    TableState& s = state(kind);
    const QString now = minuteText(at);
    NextEvent event;
    if (const SpreadTable* cells = table(kind))
        event = findNextEvent(*cells, kind, now, from);
    s.next = event.time;
    s.action = event.action;
    s.row = event.row;
    s.typedAction = table(kind) ? table(kind)->cell(event.row, ActionCol).text : QString();
    // A time ahead of the search falls due today; a wrap to row 1 on a later day.
    s.dueKey.clear();
    s.dueDate = {};
    if (isScheduleTime(event.time)) {
        const int order = QString::compare(event.time, now);
        const bool today = from == SearchFrom::After ? order > 0 : order >= 0;
        s.dueDate = today ? at.date() : at.date().addDays(1);
        s.dueKey = minuteKey(s.dueDate, event.time);
    }
    const QString id = alarmIdText(event.row);
    if (kind == ScheduleKind::Buzzer)
        emit nextBuzzerRowChanged(id);
    else
        emit nextAuxRowChanged(id);
    return event.time;
}

QString Scheduler::GetNextAlarm() {
    return search(ScheduleKind::Buzzer, qm::clock().now(), SearchFrom::After);
}

QString Scheduler::GetNextAux() {
    return search(ScheduleKind::Aux, qm::clock().now(), SearchFrom::After);
}

void Scheduler::activate() {
    announceDay(qm::clock().now().date());
    accounting.accountStartUpGap(tables(), minuteKey(qm::clock().now()));
    accounting.recordSeen(lastReading); // the tables may have been read again
    GetNextAlarm();
    GetNextAux();
    emit nextBuzzerChanged(buzzer.next + QStringLiteral(":00"));
    emit nextAuxChanged(aux.next + QStringLiteral(":00 ") + aux.action);
}

QString Scheduler::tableResorted(ScheduleKind kind) {
    accounting.recordSeen(lastReading); // a row added behind the clock never fell due
    const QString next = search(kind, qm::clock().now(), SearchFrom::After);
    const QString caption = next + QStringLiteral(":00");
    if (kind == ScheduleKind::Buzzer)
        emit nextBuzzerChanged(caption);
    else
        emit nextAuxChanged(caption);
    return next;
}

void Scheduler::showNext(ScheduleKind kind) {
    const TableState& s = state(kind);
    if (kind == ScheduleKind::Buzzer)
        emit nextBuzzerChanged(s.next + QStringLiteral(":00 ") + s.action.toUpper());
    else
        emit nextAuxChanged(s.next + QStringLiteral(":00 ") + s.action);
}

// ---- the tick ----

void Scheduler::Timer1_Timer() {
    const QDateTime at = qm::clock().now();
    emit clockTextChanged(at.time().toString(QStringLiteral("HH:mm:ss")));
    minuteTimer.checkArming(at);
    dispatchDue(at);
}

void Scheduler::MinuteTimer_Timer() {
    dispatchDue(qm::clock().now());
}

// The one dispatch of both timers. Both tables' rows are taken, and the buzzer's
// letter sent, before anything else may run; the aux item's letters follow on the
// clock's timers, and the dispatch returns to the event loop meanwhile.
void Scheduler::dispatchDue(const QDateTime& at) {
    followClockStep(at);
    if (announcedDay.isValid()) // from the first activation on
        announceDay(at.date());
    const QString nowKey = minuteKey(at);
    const bool auxSkipped = catchUp(at, nowKey);
    QList<DueRow> buzzerRows;
    QList<DueRow> auxRows;
    const bool buzzerDue = takeDueRows(ScheduleKind::Buzzer, nowKey, buzzerRows);
    const bool auxDue = takeDueRows(ScheduleKind::Aux, nowKey, auxRows);
    // The buzzer's letter goes out first; each table moves on to its next item
    // before its labels change and before the aux item's wait.
    if (buzzerDue) {
        dispatchBuzzer(buzzerRows, at, nowKey);
        search(ScheduleKind::Buzzer, at, SearchFrom::After);
        showNext(ScheduleKind::Buzzer);
    }
    // The relay goes where the items the clock skipped would have left it, before
    // this minute's aux item (which may move it again).
    if (auxSkipped)
        restoreRelay(nowKey, QStringLiteral("after the clock jumped"));
    if (auxDue) {
        search(ScheduleKind::Aux, at, SearchFrom::After);
        dispatchAux(auxRows, at, nowKey);
    }
}

// A clock set back by more than three hours (a wrong clock corrected) searches both
// tables afresh from the new time, so the items still ahead sound; a smaller step
// back keeps each table's next item, which lies after everything already sent.
void Scheduler::followClockStep(const QDateTime& at) {
    const QDateTime previous = lastReading;
    lastReading = at;
    if (!previous.isValid() || wallClockMs(previous) - wallClockMs(at) <= LargestQuietStepBackMs)
        return;
    qCWarning(lcScheduler).noquote()
        << QStringLiteral("clock set back from %1 to %2; searching both tables afresh")
               .arg(minuteKey(previous), minuteKey(at));
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        if (state(kind).dueKey.isEmpty())
            continue;                   // no search made yet: activation makes the first
        state(kind).handledKey.clear(); // the minute handled last lies ahead again
        search(kind, at, SearchFrom::AtOrAfter);
        showNext(kind);
    }
}

// A minute that no tick saw (suspend, clock stepped forward, the hour a clock change
// skips) is not made up, but every item it held gets its line with the outcome it
// would have had, and the table moves on to its next item still ahead instead of
// waiting for that time to come round again. A clock set back by more than a day
// finds its next item afresh too.
bool Scheduler::catchUp(const QDateTime& at, const QString& nowKey) {
    std::array<QString, 2> skippedFrom; // per table: the first minute passed unseen
    bool anySkipped = false;
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        const TableState& s = state(kind);
        if (s.dueKey.isEmpty())
            continue;
        if (nowKey > s.dueKey) {
            skippedFrom[int(kind)] = s.dueKey;
            anySkipped = true;
        } else if (s.dueDate > at.date().addDays(1)) {
            qCWarning(lcScheduler).noquote()
                << QStringLiteral("%1 item of row %2 due %3 is out of reach at %4; moving on")
                       .arg(scheduleLogName(kind))
                       .arg(s.row)
                       .arg(s.dueKey, nowKey);
            search(kind, at, SearchFrom::AtOrAfter);
            showNext(kind);
        }
    }
    if (!anySkipped)
        return false;
    const bool auxMissed =
        accounting.accountSpan(tables(), skippedFrom, nowKey, Why::ClockJumped, nowKey);
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        if (skippedFrom[int(kind)].isEmpty())
            continue;
        search(kind, at, SearchFrom::AtOrAfter);
        showNext(kind);
    }
    return auxMissed;
}

// Takes the rows of the table's time when it falls due now, as they stand: remembers
// them and marks the minute as handled. The dispatch moves the table on once the
// buzzer's letter is out.
bool Scheduler::takeDueRows(ScheduleKind kind, const QString& nowKey, QList<DueRow>& rows) {
    TableState& s = state(kind);
    if (s.dueKey.isEmpty() || s.dueKey != nowKey || s.handledKey == nowKey)
        return false;
    rows.clear();
    const SpreadTable* cells = table(kind);
    if (cells)
        rows = rowsDueAt(*cells, s.next);
    // A row whose time was changed in the table, not yet left, after the search
    // chose it: the item goes out as it was found.
    if (rows.isEmpty() && cells && s.row >= 1 && s.row <= cells->maxRows()) {
        DueRow found{s.row, s.next, s.typedAction, {}};
        for (int col = 1; col <= cells->maxCols(); ++col)
            found.cells.append(cells->cell(s.row, col).text);
        rows.append(found);
    }
    s.handledKey = nowKey;
    s.last = s.next;
    return true;
}

void Scheduler::countDispatch() {
    commandCount += 1;
    emit commandCountChanged(formatCommandCount(commandCount));
    emit statusTextChanged(CommandSent);
}

qm::WriteOutcome Scheduler::send(const QString& text) {
    try {
        return line.send(text);
    } catch (const std::exception& error) {
        // A failed write must not end the tick: the schedule goes on with the next item.
        qCWarning(lcScheduler).noquote() << "sending" << text << "failed:" << error.what();
        return qm::WriteOutcome::notWritten(QString::fromLocal8Bit(error.what()));
    }
}

void Scheduler::Delivery::add(const QString& letters, const qm::WriteOutcome& outcome) {
    if (outcome.written) {
        sent += letters;
        return;
    }
    if (notSent.isEmpty())
        reason = outcome.reason;
    notSent += letters;
}

// Written once the letters have gone to the line, or failed to: the line says what
// became of them.
void Scheduler::logDispatch(ScheduleKind kind, const DueRow& item, const QString& nowKey,
                            const QString& letters, const Delivery& delivery, const TableDay& day) {
    const bool hasPort = line.hasPort();
    QString outcome;
    if (!hasPort)
        outcome = QStringLiteral("not sent, no port");
    else if (letters.isEmpty())
        outcome = qm::outcome::NothingToSend;
    else if (delivery.notSent.isEmpty())
        outcome = qm::outcome::Sent;
    else if (delivery.sent.isEmpty())
        outcome = QStringLiteral("not sent: ") + delivery.reason;
    else
        outcome = QStringLiteral("partly sent: \"%1\" sent, \"%2\" not sent: %3")
                      .arg(delivery.sent, delivery.notSent, delivery.reason);
    const QString logLine = QStringLiteral("%1 %2 row %3 \"%4\": letters \"%5\" %6")
                                .arg(nowKey, scheduleLogName(kind))
                                .arg(item.row)
                                .arg(heldAction(kind, item.action), letters, outcome);
    if (delivery.notSent.isEmpty())
        qCInfo(lcScheduler).noquote() << logLine;
    else
        qCWarning(lcScheduler).noquote() << logLine;
    // Without a port nothing was handed to the line.
    const QString result = hasPort ? qm::outcome::ofWrite(letters, delivery.notSent.isEmpty(), true)
                                   : qm::outcome::NoPort;
    QString detail;
    if (result == qm::outcome::NotSent)
        detail = delivery.sent.isEmpty() ? delivery.reason : outcome;
    accounting.account(kind, nowKey, qm::clock().now(), item.row, item.action, letters, result,
                       day.detailWith(detail));
}

// The row that goes out leads: its letter is on the line before any other row's
// line is written. The others follow in row order.
void Scheduler::dispatchBuzzer(const QList<DueRow>& rows, const QDateTime& at,
                               const QString& nowKey) {
    const TableDay day = tableDay(current.holidayTable(), ScheduleKind::Buzzer, at.date());
    const QList<JudgedRow> judged = judgeMinute(rows, day);
    for (const JudgedRow& j : judged)
        if (j.outcome == RowOutcome::GoesOut)
            sendBuzzer(j.due, nowKey, day);
    logUnreadableBoxes(rows, day.dayColumn());
    accounting.accountRowsKeptBack(ScheduleKind::Buzzer, judged, day, nowKey, {}, Why::Live);
    accounting.save();
}

// The relay follows the buzzer by nine seconds, on a timer: the dispatch goes on
// meanwhile, and the next minute's letters go out at their minute.
void Scheduler::dispatchAux(const QList<DueRow>& rows, const QDateTime& at, const QString& nowKey) {
    ++auxWaits;
    qm::clock().after(int(AuxDelaySeconds * 1000), this, [this, rows, at, nowKey] {
        --auxWaits;
        auxWaitEnded(rows, at.date(), nowKey, qm::clock().now().date());
    });
}

// The day the wait ends on decides: its box, its holiday, the weekday it runs as.
// Only a first tick late in 23:59 ends it on the next day; the log says so, as the
// outcome would puzzle otherwise.
void Scheduler::auxWaitEnded(const QList<DueRow>& rows, const QDate& dueDay, const QString& nowKey,
                             const QDate& waitEndsOn) {
    if (waitEndsOn != dueDay) {
        for (const DueRow& row : rows)
            qCInfo(lcScheduler).noquote()
                << QStringLiteral("%1 aux row %2: the wait ran into %3; that day's box decides")
                       .arg(nowKey)
                       .arg(row.row)
                       .arg(waitEndsOn.toString(QStringLiteral("yyyy-MM-dd dddd")));
        announceDay(waitEndsOn); // before its letters: COMMAND SENT stays last
    }
    const TableDay day = tableDay(current.holidayTable(), ScheduleKind::Aux, waitEndsOn);
    const QList<JudgedRow> judged = judgeMinute(rows, day);
    logUnreadableBoxes(rows, day.dayColumn());
    // The rows kept back get their lines once the row that goes out has its own.
    const auto finish = [this, judged, day, nowKey] {
        accounting.accountRowsKeptBack(ScheduleKind::Aux, judged, day, nowKey, {}, Why::Live);
        accounting.save();
        showNext(ScheduleKind::Aux);
        if (!busy())
            emit idle();
    };
    for (const JudgedRow& j : judged)
        if (j.outcome == RowOutcome::GoesOut) {
            sendAux(j.due, nowKey, day, finish);
            return;
        }
    finish();
}

// Display tells a day that runs as another weekday once: at the first activation,
// and when the day begins.
void Scheduler::announceDay(const QDate& day) {
    if (day == announcedDay)
        return;
    announcedDay = day;
    const QString text =
        runsAsAnnouncement({tableDay(current.holidayTable(), ScheduleKind::Buzzer, day),
                            tableDay(current.holidayTable(), ScheduleKind::Aux, day)});
    if (text.isEmpty())
        return;
    qCInfo(lcScheduler).noquote() << day.toString(Qt::ISODate) << text;
    emit statusTextChanged(text);
}

void Scheduler::sendBuzzer(const DueRow& item, const QString& nowKey, const TableDay& day) {
    const QString pattern = heldAction(ScheduleKind::Buzzer, item.action);
    const auto letter = buzzerLetter(pattern);
    if (!letter) {
        countDispatch();
        qCWarning(lcScheduler).noquote()
            << QStringLiteral("%1 buzzer row %2 \"%3\": no letter for that many seconds; "
                              "nothing sent")
                   .arg(nowKey)
                   .arg(item.row)
                   .arg(pattern);
        accounting.account(ScheduleKind::Buzzer, nowKey, qm::clock().now(), item.row, item.action,
                           {}, qm::outcome::NothingToSend,
                           day.detailWith(qm::outcome::NoLetterForSeconds));
        return;
    }
    // The letter first: the count and the labels follow it, nothing runs between.
    Delivery delivery;
    if (line.hasPort() && !letter->isEmpty())
        delivery.add(*letter, send(*letter));
    countDispatch();
    logDispatch(ScheduleKind::Buzzer, item, nowKey, *letter, delivery, day);
}

// The aux item's letters play on the relay player: after a relay sequence (a button's
// AUX A or B) that is still playing, never into it.
void Scheduler::sendAux(const DueRow& item, const QString& nowKey, const TableDay& day,
                        const std::function<void()>& done) {
    const QString action = heldAction(ScheduleKind::Aux, item.action);
    countDispatch();
    const QString letters = itemLetters(ScheduleKind::Aux, action);
    QList<RelayStep> steps;
    // Without a port the sequence and its waits are skipped.
    if (line.hasPort()) {
        const QList<RelayStep> sequence = relaySequence(action);
        if (sequence.isEmpty() && !letters.isEmpty())
            steps.append({RelayStep::Kind::Send, letters, 0});
        for (const RelayStep& step : sequence)
            if (step.kind != RelayStep::Kind::LetEventsRun &&
                !(step.kind == RelayStep::Kind::Send && step.letter.isEmpty()))
                steps.append(step);
    }
    const auto delivery = std::make_shared<Delivery>();
    relays.play(
        steps, [this, delivery](const QString& letter) { delivery->add(letter, send(letter)); },
        [this, item, nowKey, letters, delivery, day, done] {
            logDispatch(ScheduleKind::Aux, item, nowKey, letters, *delivery, day);
            done();
        });
}

bool Scheduler::busy() const {
    return auxWaits > 0 || relays.busy();
}

// ---- start-up and end ----

void Scheduler::accountDowntime() {
    accounting.accountDowntime(tables(), minuteKey(qm::clock().now()));
}

void Scheduler::recordEnd() {
    accounting.recordSeen(lastReading);
}

void Scheduler::restoreRelayAtStartUp() {
    restoreRelay(nextMinuteKey(minuteKey(qm::clock().now())), QStringLiteral("at start-up"));
}

// The relay put back where the schedule says: after a restart, or a clock step that
// skipped an aux item, the relay may stand where the program left it, not where the
// items since would have put it. The latest aux item that would have gone out and
// leaves a known state decides; its letter is sent once. Patterns and buzzer items
// are never replayed.
void Scheduler::restoreRelay(const QString& beforeKey, const QString& occasion) {
    const SpreadTable* cells = table(ScheduleKind::Aux);
    if (!relayRestore || !cells)
        return;
    const std::optional<RelaySwitch> latest =
        lastRelaySwitch(*cells, current.holidayTable(), keyDate(beforeKey), keyMinute(beforeKey),
                        RelayLookBackDays);
    if (!latest) {
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("relay not restored %1: no aux item of the last %2 days left it "
                              "on or off")
                   .arg(occasion)
                   .arg(RelayLookBackDays);
        return;
    }

    const QString letter = latest->leftOn ? CircuitLetters::RelayOn : CircuitLetters::RelayOff;
    QString outcome = qm::outcome::Sent;
    QString detail = qm::outcome::RelayRestored;
    if (!line.hasPort()) {
        outcome = qm::outcome::NoPort;
    } else if (const qm::WriteOutcome written = send(letter); !written.written) {
        outcome = qm::outcome::NotSent;
        detail = qm::outcome::relayNotRestored(written.reason);
    }
    qCInfo(lcScheduler).noquote()
        << QStringLiteral("relay restore %1: aux row %2 \"%3\" of %4 left it %5; letter "
                          "\"%6\" %7")
               .arg(occasion)
               .arg(latest->item.row)
               .arg(heldAction(ScheduleKind::Aux, latest->item.action),
                    minuteKey(latest->day, latest->time),
                    latest->leftOn ? QStringLiteral("on") : QStringLiteral("off"), letter, outcome);
    // No item's line: the item it restores had its own.
    emit itemHandled(qm::clock().now(), ScheduleKind::Aux, latest->item.row, latest->item.action,
                     letter, outcome, detail);
}
