#pragma once

#include "DispatchTables.h"

#include "schedule/DispatchRules.h"
#include "schedule/ScheduleKind.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

class DispatchLedger;

// Every item that falls due gets exactly one history line: the dispatch's own, or,
// for an item whose minute passed unseen (the clock jumped, the computer slept, the
// program was not running), the line of the outcome it would have had. The ledger
// keeps across runs what has been accounted for, so that the next start lists the
// items due while the program was not running, and no item twice.
//
// The scheduler owns one and tells through it; the lines leave as itemHandled().
class ItemAccounting : public QObject {
    Q_OBJECT
public:
    // Where the line of an item that did not go out comes from.
    enum class Why { Live, ClockJumped, NotRunning };

    using QObject::QObject;

    // Where what has been accounted for is kept across runs; none: the start-up
    // accounts nothing.
    void setLedger(DispatchLedger* kept) { ledger = kept; }

    // One item's one line, noted in the ledger with it; save() writes the ledger
    // once a minute's lines are out.
    void account(ScheduleKind kind, const QString& dueKey, const QDateTime& when, int row,
                 const QString& action, const QString& letters, const QString& outcome,
                 const QString& detail);
    void save();
    // The lines of the rows of one minute of the table's `day` that do not go out:
    // not ticked, holiday, same minute as the row that goes out. `when` is the due
    // minute of a minute that passed unseen; a live line takes the clock's reading.
    void accountRowsKeptBack(ScheduleKind kind, const QList<JudgedRow>& judged, const TableDay& day,
                             const QString& dueKey, const QDateTime& when, Why why);
    // Gives each item of the tables due from first[int(kind)] (included) to `end`
    // (excluded) its one line, in time order, the buzzer before aux in a minute:
    // the outcome it would have had, `missed` where it would have gone out. Sends
    // nothing. Returns whether an aux item that would have gone out was missed.
    bool accountSpan(const DispatchTables& tables, const std::array<QString, 2>& first,
                     const QString& end, Why why, const QString& nowKey);

    // Start-up, once the tables are loaded: every item that fell due since the
    // program last ran (the last seven days at most), the minute `nowKey` included,
    // gets its line. With no ledger file (the first run) nothing is accounted.
    void accountDowntime(const DispatchTables& tables, const QString& nowKey);
    // The first activation comes just after the start-up: a minute begun between the
    // two would be passed over by its search without a line.
    void accountStartUpGap(const DispatchTables& tables, const QString& nowKey);
    // Every item up to the minute of `lastReading` has its line: the tables may have
    // changed, and an item added behind that minute never fell due.
    void recordSeen(const QDateTime& lastReading);

signals:
    // As Scheduler::itemHandled.
    void itemHandled(const QDateTime& when, ScheduleKind kind, int row, const QString& action,
                     const QString& letters, const QString& outcome, const QString& detail);
    // A live item of this minute held back by a holiday (told once a minute).
    void heldForHoliday(const QString& description);

private:
    DispatchLedger* ledger = nullptr;
    // The start-up accounted for every item up to this minute.
    QString accountedAtStartUp;
};
