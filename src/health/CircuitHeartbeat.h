#pragma once

#include "HealthNotice.h"
#include "HealthState.h"

#include "common/WriteOutcome.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

namespace qm {
class Clock;
}

// The circuit's heartbeat: every few minutes, at a quiet moment, the status query
// "A" goes to the circuit, so that a circuit that no longer answers (powered off,
// firmware hung, its cable pulled at the far end) is noticed before a buzzer fails
// to sound.
//
// It owns no port: the engine asks check() at its ticks, and the query is written
// through the sender it was given. The engine tells it of every other text written
// to the circuit (textWritten) and of every complete reply (replyArrived), which
// answers whether that reply is the heartbeat's own, to be taken silently.
//
// - A query goes out when `minutes` have passed since the circuit was last heard
//   or asked, no item is due within a minute either side, no relay sequence runs
//   and nothing was written for 5 s.
// - Its reply is taken silently only while it is unanswered and nothing else was
//   written since (and no firmware report is awaited); any other reply is the
//   operator's, handled as ever.
// - No complete reply within 5 s: "CIRCUIT NOT ANSWERING" (once), a journal
//   warning, and the query again every minute; the first complete reply after that,
//   whoever asked for it: "CIRCUIT ANSWERING AGAIN".
class CircuitHeartbeat : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultMinutes = 10;
    static constexpr int MaxMinutes = 24 * 60;
    static constexpr int ReplyTimeoutMs = 5000;
    static constexpr int RepeatMinutes = 1;        // while the circuit does not answer
    static constexpr int QuietAfterWriteMs = 5000; // no query this soon after another text
    static constexpr int NearItemSeconds = 60;     // "within a minute either side"
    static inline const QString Query = QStringLiteral("A");
    static inline const QString SettingName = QStringLiteral("QUELLMARK_HEARTBEAT_MINUTES");

    // Writes `text` to the circuit and says whether it was written.
    using Sender = std::function<qm::WriteOutcome(const QString& text)>;

    // `minutes` between queries, 0: no heartbeat at all (every call then does
    // nothing and replyArrived() answers false). Times are read from `clock`, the
    // program's clock (qm::clock()) when null; the first query is due `minutes`
    // after construction.
    CircuitHeartbeat(int minutes, Sender sender, QObject* parent = nullptr,
                     const qm::Clock* clock = nullptr);

    // QUELLMARK_HEARTBEAT_MINUTES: unset or empty gives DefaultMinutes; a value that
    // is not a whole number of minutes from 0 to MaxMinutes is named in the journal
    // and gives DefaultMinutes too.
    static int minutesFromEnvironment();
    // `text` (blanks around it allowed) as a number of minutes from 0 to MaxMinutes.
    static std::optional<int> parseMinutes(const QString& text);
    // Whether one of `itemTimes` ("HH:MM", a schedule's time of day; others are
    // passed over) falls within NearItemSeconds of `now`, on its day or the day
    // before or after (an item just after midnight is near at 23:59:30).
    static bool itemDueNearby(const QDateTime& now, const QStringList& itemTimes);

    int minutes() const { return interval; }
    bool enabled() const { return interval > 0; }
    CircuitAnswer answer() const { return state; }
    // A query of the heartbeat's waits for its reply.
    bool awaitingReply() const { return awaiting; }
    // When the next query is due, quiet moment permitting; invalid when off.
    QDateTime nextQueryDue() const;

    // Whether a complete reply arriving now would be taken silently.
    bool wouldTakeSilently(bool reportAwaited = false) const;
    // A complete reply came from the circuit (its text without the "."). The circuit
    // answers: the query waiting is answered and its timeout stopped, and a circuit
    // that was not answering is told answering again. Returns whether the reply is
    // the heartbeat's own, to be taken without Display text or box: true only when
    // the heartbeat's query waits, nothing else was written since and
    // `reportAwaited` (the operator asked for the firmware report) is false.
    bool replyArrived(const QString& reply, bool reportAwaited = false);

public slots:
    // The engine's tick: sends the query when it is due and the moment is quiet.
    void check(bool itemDueNearby, bool relaySequenceRunning);
    // Any text written to the circuit other than the heartbeat's own query (a due
    // item's letters, a button's, the operator's status query). The query itself may
    // be reported too, but then from within the sender's call.
    void textWritten(const QString& text);
    // 5 s passed after a query without a complete reply (the timer's; tests call it).
    void replyTimedOut();

signals:
    // The circuit's state changed (Answering after the first reply).
    void circuitChanged(CircuitAnswer answer);
    // Not answering, answering again: for Display and the history.
    void notice(const HealthNotice& notice);

private:
    QDateTime now() const;
    void sendQuery(const QDateTime& at);

    const qm::Clock* clock;
    Sender sender;
    int interval;
    QTimer replyTimer{this};
    CircuitAnswer state = CircuitAnswer::Unknown;
    QDateTime reference;     // the circuit last heard or asked (construction at first)
    QDateTime lastOtherText; // the last text written by anyone else
    QDateTime lastQuery;     // the heartbeat's query written last
    QDateTime notAnsweringSince;
    bool awaiting = false; // the heartbeat's query waits for its reply
    bool timedOut = false; // ... longer than ReplyTimeoutMs
    bool onlyOurs = false; // ... and nothing else was written since
};
