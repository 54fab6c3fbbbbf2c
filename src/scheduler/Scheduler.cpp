#include "Scheduler.h"

#include "CommandLetters.h"
#include "SchedulerTexts.h"

#include "common/CircuitLetters.h"
#include "common/Clock.h"
#include "common/EventPump.h"
#include "common/Logging.h"
#include "common/Pause.h"
#include "schedule/ScheduleKind.h"
#include "schedule/SpreadModel.h"

#include <cmath>
#include <exception>

namespace {
const QString CommandSent = QStringLiteral("COMMAND SENT");
constexpr float AuxDelaySeconds = 9;

// A local date and minute, "yyyy-MM-dd HH:mm"; ordered as text, free of time zones,
// so a minute that a clock change repeats is still the same minute.
QString minuteKey(const QDate& date, const QString& minute) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + minute;
}
QString minuteKey(const QDateTime& at) {
    return minuteKey(at.date(), minuteText(at));
}
} // namespace

Scheduler::Scheduler(const SpreadModel* buzzerTable, const SpreadModel* auxTable, QObject* parent)
    : QObject(parent), buzzerTable(buzzerTable), auxTable(auxTable) {}

void Scheduler::setTables(const SpreadModel* buzzer, const SpreadModel* aux) {
    buzzerTable = buzzer;
    auxTable = aux;
}

const SpreadModel* Scheduler::table(ScheduleKind kind) const {
    return kind == ScheduleKind::Buzzer ? buzzerTable.data() : auxTable.data();
}

// ---- searches ----

QString Scheduler::search(ScheduleKind kind, const QDateTime& at, SearchFrom from) {
    TableState& s = state(kind);
    const QString now = minuteText(at);
    NextEvent event;
    if (const SpreadModel* cells = table(kind))
        event = findNextEvent(*cells, kind, now, from);
    s.next = event.time;
    s.action = event.action;
    s.row = event.row;
    // A time ahead of the search falls due today; a wrap to row 1 on a later day.
    s.dueKey.clear();
    if (isScheduleTime(event.time)) {
        const int order = QString::compare(event.time, now);
        const bool today = from == SearchFrom::After ? order > 0 : order >= 0;
        s.dueKey = minuteKey(today ? at.date() : at.date().addDays(1), event.time);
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
    GetNextAlarm();
    GetNextAux();
    emit nextBuzzerChanged(buzzer.next + QStringLiteral(":00"));
    emit nextAuxChanged(aux.next + QStringLiteral(":00 ") + aux.action);
}

QString Scheduler::tableResorted(ScheduleKind kind) {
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
    const QString nowKey = minuteKey(at);
    catchUp(ScheduleKind::Buzzer, at, nowKey);
    catchUp(ScheduleKind::Aux, at, nowKey);
    // Both items are taken before the tick first lets events run, so that nothing
    // running there (a nested tick, an activation, a re-sort) can take or move them.
    DueItem buzzerItem;
    DueItem auxItem;
    const bool buzzerDue = takeDueItem(ScheduleKind::Buzzer, at, nowKey, buzzerItem);
    const bool auxDue = takeDueItem(ScheduleKind::Aux, at, nowKey, auxItem);
    if (buzzerDue)
        dispatchBuzzer(buzzerItem, at, nowKey);
    if (auxDue)
        dispatchAux(auxItem, at, nowKey);
}

// A minute that no tick saw (suspend, clock stepped forward, the hour a clock change
// skips) is not made up, but the table moves on to its next item still ahead
// instead of waiting for that time to come round again. A clock set back by more
// than a day finds its next item afresh too.
void Scheduler::catchUp(ScheduleKind kind, const QDateTime& at, const QString& nowKey) {
    const TableState& s = state(kind);
    if (s.dueKey.isEmpty())
        return;
    const QDate dueDate = QDate::fromString(s.dueKey.left(10), QStringLiteral("yyyy-MM-dd"));
    const bool missed = nowKey > s.dueKey;
    const bool clockWentBack = dueDate > at.date().addDays(1);
    if (!missed && !clockWentBack)
        return;
    qCWarning(lcScheduler).noquote()
        << QStringLiteral("%1 item of row %2 due %3 %4 at %5; moving on")
               .arg(scheduleLogName(kind))
               .arg(s.row)
               .arg(s.dueKey, missed ? QStringLiteral("missed") : QStringLiteral("is out of reach"),
                    nowKey);
    if (missed)
        emit itemHandled(at, kind, s.row, s.action, {}, QStringLiteral("missed"),
                         QStringLiteral("due ") + s.dueKey);
    search(kind, at, SearchFrom::AtOrAfter);
    showNext(kind);
}

// Takes the table's item when it falls due now: remembers it, marks its minute as
// handled and moves the table on, all before anything else may run.
bool Scheduler::takeDueItem(ScheduleKind kind, const QDateTime& at, const QString& nowKey,
                            DueItem& item) {
    TableState& s = state(kind);
    if (s.dueKey.isEmpty() || s.dueKey != nowKey || s.handledKey == nowKey)
        return false;
    item.time = s.next;
    item.action = s.action;
    item.row = s.row;
    item.cells.clear();
    if (const SpreadModel* cells = table(kind))
        for (int col = 1; col <= cells->maxCols(); ++col)
            item.cells.append(cells->cell(s.row, col).text);
    s.handledKey = nowKey;
    s.last = s.next;
    search(kind, at, SearchFrom::After);
    return true;
}

// A weekday box counts as ticked when its value is a number of size 1; anything
// that does not read as a number counts as not ticked.
bool Scheduler::appliesOn(const DueItem& item, const QDate& day) {
    const int column = dayColumn(day);
    const QString value = item.cells.value(column - 1).trimmed();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber) {
        qCWarning(lcScheduler).noquote()
            << QStringLiteral("row %1, column %2 holds \"%3\", not a number: taken as unticked")
                   .arg(item.row)
                   .arg(column)
                   .arg(value);
        return false;
    }
    return std::fabs(number) == 1.0;
}

void Scheduler::countDispatch() {
    commandCount += 1;
    emit commandCountChanged(formatCommandCount(commandCount));
    emit statusTextChanged(CommandSent);
}

qm::WriteOutcome Scheduler::send(const QString& text) {
    if (!sendCommand) {
        qCWarning(lcScheduler) << "no serial link connected; not sent:" << text;
        return qm::WriteOutcome::notWritten(QStringLiteral("no serial link connected"));
    }
    try {
        return sendCommand(text);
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
void Scheduler::logDispatch(ScheduleKind kind, const DueItem& item, const QString& nowKey,
                            const QString& letters, const Delivery& delivery) {
    QString outcome;
    if (portNumber == 0)
        outcome = QStringLiteral("not sent, no port");
    else if (letters.isEmpty())
        outcome = QStringLiteral("nothing to send");
    else if (delivery.notSent.isEmpty())
        outcome = QStringLiteral("sent");
    else if (delivery.sent.isEmpty())
        outcome = QStringLiteral("not sent: ") + delivery.reason;
    else
        outcome = QStringLiteral("partly sent: \"%1\" sent, \"%2\" not sent: %3")
                      .arg(delivery.sent, delivery.notSent, delivery.reason);
    const QString line = QStringLiteral("%1 %2 row %3 \"%4\": letters \"%5\" %6")
                             .arg(nowKey, scheduleLogName(kind))
                             .arg(item.row)
                             .arg(item.action, letters, outcome);
    if (delivery.notSent.isEmpty())
        qCInfo(lcScheduler).noquote() << line;
    else
        qCWarning(lcScheduler).noquote() << line;
    QString result = QStringLiteral("not sent");
    QString detail = delivery.sent.isEmpty() ? delivery.reason : outcome;
    if (portNumber == 0 || letters.isEmpty() || delivery.notSent.isEmpty()) {
        detail.clear();
        result = portNumber == 0     ? QStringLiteral("no port")
                 : letters.isEmpty() ? QStringLiteral("nothing to send")
                                     : QStringLiteral("sent");
    }
    emit itemHandled(qm::clock().now(), kind, item.row, item.action, letters, result, detail);
}

void Scheduler::logNotTicked(ScheduleKind kind, const DueItem& item, const QString& nowKey) {
    qCInfo(lcScheduler).noquote() << QStringLiteral("%1 %2 row %3: not ticked for today")
                                         .arg(nowKey, scheduleLogName(kind))
                                         .arg(item.row);
    emit itemHandled(qm::clock().now(), kind, item.row, item.action, {},
                     QStringLiteral("not ticked"), {});
}

void Scheduler::dispatchBuzzer(const DueItem& item, const QDateTime& at, const QString& nowKey) {
    // An item held back by a holiday is told as such, not as not ticked.
    const bool ticked = appliesOn(item, at.date());
    if (ticked && !heldBackByHoliday(ScheduleKind::Buzzer, item, at.date(), nowKey)) {
        countDispatch();
        qm::letEventsRun();
        if (const auto letter = buzzerLetter(item.action)) {
            Delivery delivery;
            if (portNumber != 0 && !letter->isEmpty())
                delivery.add(*letter, send(*letter));
            logDispatch(ScheduleKind::Buzzer, item, nowKey, *letter, delivery);
        } else {
            qCWarning(lcScheduler).noquote()
                << QStringLiteral("%1 buzzer row %2 \"%3\": no letter for that many seconds; "
                                  "nothing sent")
                       .arg(nowKey)
                       .arg(item.row)
                       .arg(item.action);
            emit itemHandled(qm::clock().now(), ScheduleKind::Buzzer, item.row, item.action, {},
                             QStringLiteral("nothing to send"),
                             QStringLiteral("no letter for that many seconds"));
        }
    } else if (!ticked) {
        logNotTicked(ScheduleKind::Buzzer, item, nowKey);
    }
    qm::letEventsRun();
    showNext(ScheduleKind::Buzzer);
}

void Scheduler::dispatchAux(const DueItem& item, const QDateTime& at, const QString& nowKey) {
    qm::letEventsRun();
    Pause(AuxDelaySeconds); // the relay follows the buzzer by nine seconds
    // The box of the day the wait ends on decides. Only a first tick late in 23:59
    // ends it on the next day; the log says so, as the outcome would puzzle otherwise.
    const QDate day = qm::clock().now().date();
    if (day != at.date())
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("%1 aux row %2: the wait ran into %3; that day's box decides")
                   .arg(nowKey)
                   .arg(item.row)
                   .arg(day.toString(QStringLiteral("yyyy-MM-dd dddd")));
    // The holiday of that same day decides too.
    const bool ticked = appliesOn(item, day);
    if (ticked && !heldBackByHoliday(ScheduleKind::Aux, item, day, nowKey)) {
        countDispatch();
        qm::letEventsRun();
        const QList<RelayStep> sequence = relaySequence(item.action);
        Delivery delivery;
        if (sequence.isEmpty()) {
            const QString letter = relayLetter(item.action);
            if (portNumber != 0 && !letter.isEmpty())
                delivery.add(letter, send(letter));
            logDispatch(ScheduleKind::Aux, item, nowKey, letter, delivery);
        } else {
            QString letters;
            for (const RelayStep& step : sequence)
                letters += step.letter;
            if (portNumber != 0)
                CircuitLetters::playRelaySequence(sequence, [&](const QString& letter) {
                    if (!letter.isEmpty())
                        delivery.add(letter, send(letter));
                });
            logDispatch(ScheduleKind::Aux, item, nowKey, letters, delivery);
        }
    } else if (!ticked) {
        logNotTicked(ScheduleKind::Aux, item, nowKey);
    }
    qm::letEventsRun();
    showNext(ScheduleKind::Aux);
}
