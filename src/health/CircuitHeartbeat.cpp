/*
 * Decides when to send the circuit's status query and judges its replies. The engine calls check()
 * on its ticks, sendQuery writes through the sender and starts a single-shot reply timer, and
 * replyArrived or replyTimedOut then settles the wait, while textWritten marks other writes. The
 * interval is counted from reference, which is moved by a sent query, a reply or a clock set back.
 * The awaiting, onlyOurs and timedOut flags together decide whether a reply is taken silently and
 * whether check() may send again.
 */
#include "CircuitHeartbeat.h"

#include "common/Clock.h"
#include "common/Logging.h"

namespace {

QString timeText(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

CircuitHeartbeat::CircuitHeartbeat(int minutes, Sender sender, QObject* parent,
                                   const qm::Clock* clock)
    : QObject(parent), clock(clock), sender(std::move(sender)),
      interval(qBound(0, minutes, MaxMinutes)) {
    qRegisterMetaType<HealthNotice>();
    qRegisterMetaType<CircuitAnswer>();
    replyTimer.setSingleShot(true);
    replyTimer.setInterval(ReplyTimeoutMs);
    connect(&replyTimer, &QTimer::timeout, this, &CircuitHeartbeat::replyTimedOut);
    reference = now();
}

int CircuitHeartbeat::minutesFromEnvironment() {
    const QString value = qEnvironmentVariable(SettingName.toLatin1().constData());
    if (value.trimmed().isEmpty())
        return DefaultMinutes;
    if (const auto minutes = parseMinutes(value))
        return *minutes;
    qCWarning(lcHealth).noquote()
        << QStringLiteral("%1=\"%2\" is not a number of minutes from 0 to %3: the circuit "
                          "is asked for its status every %4 minutes")
               .arg(SettingName, value)
               .arg(MaxMinutes)
               .arg(DefaultMinutes);
    return DefaultMinutes;
}

std::optional<int> CircuitHeartbeat::parseMinutes(const QString& text) {
    const QString digits = text.trimmed();
    // More than five characters is refused before toInt, so no digit string can overflow an int;
    // "00010" still gives 10.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int minutes = digits.toInt();
    if (minutes > MaxMinutes)
        return std::nullopt;
    return minutes;
}

bool CircuitHeartbeat::itemDueNearby(const QDateTime& now, const QStringList& itemTimes) {
    for (const QString& text : itemTimes) {
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
        if (!time.isValid())
            continue;
        // Checking the day before, the day itself and the day after catches items across midnight:
        // at 23:59:30 an item at 00:00 is 30 s away on the next day.
        for (const int day : {-1, 0, 1}) {
            const QDateTime due(now.date().addDays(day), time);
            if (qAbs(now.secsTo(due)) <= NearItemSeconds)
                return true;
        }
    }
    return false;
}

QDateTime CircuitHeartbeat::now() const {
    return clock ? clock->now() : qm::clock().now();
}

QDateTime CircuitHeartbeat::nextQueryDue() const {
    if (!enabled())
        return {};
    // While the circuit does not answer, the next query is due one minute after reference;
    // otherwise it is due after the configured interval, for example 10 minutes.
    const int minutes = state == CircuitAnswer::NotAnswering ? RepeatMinutes : interval;
    return reference.addSecs(qint64(minutes) * 60);
}

bool CircuitHeartbeat::wouldTakeSilently(bool reportAwaited) const {
    return enabled() && awaiting && onlyOurs && !reportAwaited;
}

void CircuitHeartbeat::check(bool itemDueNearby, bool relaySequenceRunning) {
    // A query still waiting within its 5 s blocks a new one; once it has timed out, check() may
    // send again, which gives the minute-by-minute retries.
    if (!enabled() || (awaiting && !timedOut))
        return;
    const QDateTime at = now();
    if (at < reference) {
        // The clock was set back: count the interval from here.
        reference = at;
        return;
    }
    if (at < nextQueryDue() || itemDueNearby || relaySequenceRunning)
        return;
    // The lastOtherText <= at test passes over a write stamped later than now, as after the clock
    // was set back; otherwise a text less than 5 s old delays the query.
    if (lastOtherText.isValid() && lastOtherText <= at &&
        lastOtherText.msecsTo(at) < QuietAfterWriteMs)
        return;
    sendQuery(at);
}

void CircuitHeartbeat::sendQuery(const QDateTime& at) {
    reference = at;
    // A write the sender reports through textWritten() is this one, and is
    // forgotten below.
    const qm::WriteOutcome outcome = sender ? sender(Query) : qm::WriteOutcome::notWritten({});
    if (!outcome.written) {
        // The port's own messages tell why; the query is tried again an interval on.
        qCDebug(lcHealth).noquote() << "heartbeat: status query not written:" << outcome.reason;
        return;
    }
    qCDebug(lcHealth) << "heartbeat: status query sent";
    lastQuery = at;
    // awaiting now keeps check() from sending until a reply or the timeout, and the cleared
    // timedOut and restarted timer give this query its own 5 s.
    awaiting = true;
    onlyOurs = true;
    timedOut = false;
    replyTimer.start();
}

void CircuitHeartbeat::textWritten(const QString& text) {
    Q_UNUSED(text)
    if (!enabled())
        return;
    lastOtherText = now();
    onlyOurs = false;
}

void CircuitHeartbeat::replyTimedOut() {
    // Ignores a timer firing after the reply has already arrived, and a second timeout for the
    // same query.
    if (!awaiting || timedOut)
        return;
    timedOut = true;
    // When the circuit is already not answering, each retry's timeout only logs, so the notice and
    // the warning come once per outage.
    if (state == CircuitAnswer::NotAnswering) {
        qCDebug(lcHealth) << "heartbeat: the circuit still does not answer";
        return;
    }
    state = CircuitAnswer::NotAnswering;
    // The outage is dated from the query that went unanswered, not from the timeout 5 s later.
    notAnsweringSince = lastQuery;
    const QString detail =
        QStringLiteral("no reply to the status query within %1 s").arg(ReplyTimeoutMs / 1000);
    qCWarning(lcHealth).noquote()
        << QStringLiteral("circuit not answering: %1; asking again every minute - check its "
                          "power, its cable and the adaptor")
               .arg(detail);
    emit circuitChanged(state);
    emit notice({now(),
                 health::CircuitNotAnsweringText,
                 {},
                 health::Heartbeat,
                 health::NotAnswering,
                 detail});
}

bool CircuitHeartbeat::replyArrived(const QString& reply, bool reportAwaited) {
    if (!enabled())
        return false;
    // Decided before the flags are cleared, since wouldTakeSilently reads awaiting and onlyOurs.
    const bool silent = wouldTakeSilently(reportAwaited);
    const QDateTime at = now();
    // Any complete reply counts as the circuit answering, whoever asked for it, so it ends the
    // wait and restarts the interval.
    awaiting = false;
    onlyOurs = false;
    timedOut = false;
    replyTimer.stop();
    reference = at;
    if (silent)
        qCDebug(lcHealth).noquote() << QStringLiteral("heartbeat answered: \"%1\"").arg(reply);
    const CircuitAnswer before = state;
    state = CircuitAnswer::Answering;
    if (before != state)
        emit circuitChanged(state);
    if (before == CircuitAnswer::NotAnswering) {
        const QString detail =
            QStringLiteral("not answering since %1").arg(timeText(notAnsweringSince));
        qCInfo(lcHealth).noquote() << QStringLiteral("circuit answering again (%1)").arg(detail);
        emit notice({at,
                     health::CircuitAnsweringAgainText,
                     {},
                     health::Heartbeat,
                     health::Answering,
                     detail});
    }
    return silent;
}
