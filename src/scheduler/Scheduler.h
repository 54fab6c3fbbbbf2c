#pragma once

#include "DispatchTables.h"
#include "ItemAccounting.h"
#include "MinuteTimer.h"
#include "NextEventSearch.h"

#include "common/RelayPlayer.h"
#include "common/WriteOutcome.h"
#include "schedule/DispatchRules.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class DispatchLedger;
class LetterLine;

// The clock tick and the dispatch of due schedule items. At the start of every
// minute the minute timer, and every 800 ms Timer1 through Timer1_Timer(), run the
// one dispatch: in the first of them in an item's minute it sends the item's command
// letter (or relay sequence) when the item applies today, then moves on to the
// table's next item. The circuit plays one pattern at a time: of the rows of a
// table due in one minute, the first ticked for the day goes out. Every item that
// falls due is told once through itemHandled(). Timer1 also tells the time and is
// the backstop should the minute timer be late or off.
//
// What an item does on a date (whether it applies, which row of a minute goes out,
// its letters, where it leaves the relay) is written once, in the rules the Week tab
// draws by too (schedule/DispatchRules.h); the lines of the items that do not go
// out, and of minutes that passed unseen, come from ItemAccounting.
//
// The scheduler reads copies of the tables' data (SpreadTable), tells what changed through its
// signals and sends through the LetterLine it is given (the serial link, which also
// answers whether there is a port at all); it knows no widget and no serial port,
// and needs Qt Core only.
//
// The letters of the items that fell due go to the line before the dispatch first
// lets events run: nothing the operator or the circuit starts there (a box, a
// nested tick, an activation, a re-sort) can hold them back or change them, and
// each item is sent once, with its own command. The guard holds the date with the
// minute, so an item that is its table's only time still falls due on each later
// day.
//
// Clock steps: a minute no reading saw is not made up (each of its items is told,
// and the relay put back where they would have left it), and the table moves on to
// its next item still ahead; a step back of up to three hours (a daylight-saving change
// among them) repeats nothing already sent; a larger step back searches both tables
// afresh from the new time.
class Scheduler : public QObject {
    Q_OBJECT
public:
    // `line` takes every letter the scheduler sends, and tells whether a port was
    // configured at all: without one everything runs but nothing is sent. The line
    // outlives the scheduler. The tables start empty; the schedule book publishes
    // copies of its tables through setTable() and setHolidays() on every change.
    explicit Scheduler(LetterLine& line, QObject* parent = nullptr);
    // The table's data from now on, a copy as the book published it: the two
    // schedules, and the plant calendar (HolidayCalendar), on a holiday of which for
    // a table that table's items that fall due send nothing, and on a day run as
    // another weekday the items ticked for that weekday go out.
    void setTable(ScheduleKind kind, const SpreadTable& table);
    void setHolidays(const SpreadTable& holidays);

    // Where the dispatch keeps, across runs, what it has accounted for; none: the
    // start-up accounts nothing.
    void setLedger(DispatchLedger* kept) { accounting.setLedger(kept); }
    // Whether the relay is put back where the schedule says at start-up and after
    // the clock skipped an aux item (on unless the plant turns it off).
    void setRelayRestore(bool on) { relayRestore = on; }

    // Start-up, once the tables are loaded: every item that fell due since the
    // program last ran (the last seven days at most), this minute's included, gets
    // its history line; nothing is sent for them. With no ledger file (the first
    // run) nothing is accounted (ItemAccounting).
    void accountDowntime();
    // Start-up: sends once the relay letter of the state the latest applying aux
    // item of the last seven days left the relay in.
    void restoreRelayAtStartUp();
    // A clean end: every item up to the minute the dispatch saw last has its line.
    void recordEnd();

    // The first search, when the main window is activated: stores NextAlarm and
    // NextAux, tells the next buzzer item as "HH:MM:00" and the next aux item as
    // "HH:MM:00 ACTION". An item in the minute of the search is passed over. On a day
    // that runs as another weekday, the first activation tells it on Display ("RUNS
    // AS SATURDAY: Inventory"), as the first dispatch of each later day does.
    void activate();
    // After a table was re-sorted on leaving it: searches that table again, stores
    // NextAlarm or NextAux and tells that table's next item as "HH:MM:00". Returns
    // the time.
    QString tableResorted(ScheduleKind kind);

    // The next-event searches. Each finds the table's next item after the current
    // minute, stores its time (NextAlarm / NextAux) with its action and row, tells
    // the item's row ("ALARM #01"), and returns the time text.
    QString GetNextAlarm();
    QString GetNextAux();

    // Schedule state, for the window and for tests.
    const QString& NextAlarm() const { return buzzer.next; }
    const QString& LastAlarm() const { return buzzer.last; }
    const QString& AlarmPattern() const { return buzzer.action; }
    int AlarmRow() const { return buzzer.row; }
    const QString& NextAux() const { return aux.next; }
    const QString& LastAux() const { return aux.last; }
    const QString& AuxAction() const { return aux.action; }
    int AuxRow() const { return aux.row; }
    double CommandCount() const { return commandCount; }
    // The tables as the book last published them.
    const DispatchTables& publishedTables() const { return current; }

    // The minute-aligned dispatch; off unless started. The timer arms itself again
    // each time it fires.
    void startMinuteTimer() { minuteTimer.start(); }
    void stopMinuteTimer() { minuteTimer.stop(); }
    // When the minute timer fires next, on the program's clock; invalid while off.
    QDateTime minuteTimerDue() const { return minuteTimer.due(); }
    bool minuteTimerArmed() const { return minuteTimer.isActive(); }

    // The relay's one player: the aux items' letters and relay sequences, and the
    // manual buttons' (HardwareControls), one sequence at a time.
    RelayPlayer& relayPlayer() { return relays; }
    // True while an aux item waits its nine seconds or a sequence plays; idle() tells
    // when that ends.
    bool busy() const;

public slots:
    // One clock tick; Timer1 runs it every 800 ms, start-up once directly.
    void Timer1_Timer();
    // The minute timer's firing (the timer is armed again already): the dispatch
    // alone.
    void MinuteTimer_Timer();

signals:
    // What the operator is to see, as text ready to show.
    void clockTextChanged(const QString& text);     // the time of day, "HH:MM:SS"
    void commandCountChanged(const QString& text);  // dispatches so far, "1,000"
    void statusTextChanged(const QString& text);    // "COMMAND SENT", "RUNS AS SATURDAY: ..."
    void nextBuzzerChanged(const QString& text);    // the next buzzer item, "HH:MM:00 ..."
    void nextAuxChanged(const QString& text);       // the next aux item, "HH:MM:00 ..."
    void nextBuzzerRowChanged(const QString& text); // its row, "ALARM #01"
    void nextAuxRowChanged(const QString& text);
    // What became of a due item, told once its letters went to the line (or did
    // not), so that whoever keeps it never delays a letter: every item that falls
    // due is told once, also when its minute passed unseen. `outcome` is one of the
    // words of common/ItemOutcome.h ("sent", "not ticked", "holiday", "no port",
    // "not sent", "missed", "nothing to send"); `detail` says why in words. `when`
    // is the moment of the letters, or for an item whose minute passed unseen its
    // due minute; `action` is as the table holds it. The relay restore is told here
    // too ("relay restored"), as no item's line.
    // No aux item waits and no sequence plays any more (see busy()).
    void idle();
    void itemHandled(const QDateTime& when, ScheduleKind kind, int row, const QString& action,
                     const QString& letters, const QString& outcome, const QString& detail);

private:
    struct TableState {
        QString next;        // NextAlarm / NextAux
        QString last;        // LastAlarm / LastAux
        QString action;      // AlarmPattern / AuxAction
        int row = 0;         // AlarmRow / AuxRow
        QString dueKey;      // "yyyy-MM-dd HH:mm" when `next` falls due; empty: never
        QDate dueDate;       // its date
        QString handledKey;  // "yyyy-MM-dd HH:mm" of the minute handled last
        QString typedAction; // `action` as the table holds it
    };
    using Why = ItemAccounting::Why;

    TableState& state(ScheduleKind kind) { return kind == ScheduleKind::Buzzer ? buzzer : aux; }
    const DispatchTables& tables() const { return current; }
    const SpreadTable* table(ScheduleKind kind) const { return current.table(kind); }
    QString search(ScheduleKind kind, const QDateTime& at, SearchFrom from);
    void dispatchDue(const QDateTime& at);
    void followClockStep(const QDateTime& at);
    // Moves a table whose item's minute passed unseen on to its next item; returns
    // whether an aux item that would have gone out was among those skipped.
    bool catchUp(const QDateTime& at, const QString& nowKey);
    bool takeDueRows(ScheduleKind kind, const QString& nowKey, QList<DueRow>& rows);
    // Puts the relay where the latest applying aux item due before `beforeKey` left
    // it; `occasion` says when, for the log.
    void restoreRelay(const QString& beforeKey, const QString& occasion);

    // What became of the letters of one dispatch, for its log line.
    struct Delivery {
        QString sent;
        QString notSent;
        QString reason; // why the first letter not sent was not
        void add(const QString& letters, const qm::WriteOutcome& outcome);
    };
    void countDispatch();
    qm::WriteOutcome send(const QString& text);
    void logDispatch(ScheduleKind kind, const DueRow& item, const QString& nowKey,
                     const QString& letters, const Delivery& delivery, const TableDay& day);
    void dispatchBuzzer(const QList<DueRow>& rows, const QDateTime& at, const QString& nowKey);
    void dispatchAux(const QList<DueRow>& rows, const QDateTime& at, const QString& nowKey);
    // The aux rows of the minute `nowKey` of `dueDay` once their wait has ended, on
    // `waitEndsOn`, the day that decides.
    void auxWaitEnded(const QList<DueRow>& rows, const QDate& dueDay, const QString& nowKey,
                      const QDate& waitEndsOn);
    void sendBuzzer(const DueRow& item, const QString& nowKey, const TableDay& day);
    void sendAux(const DueRow& item, const QString& nowKey, const TableDay& day,
                 const std::function<void()>& done);
    void announceDay(const QDate& day);
    void showNext(ScheduleKind kind);

    DispatchTables current;
    LetterLine& line;
    bool relayRestore = true;
    ItemAccounting accounting{this};
    TableState buzzer;
    TableState aux;
    double commandCount = 0;
    QDateTime lastReading; // the clock as the dispatch read it last
    QDate announcedDay;    // the day Display was last told about; none before activation
    MinuteTimer minuteTimer{this};
    RelayPlayer relays{this};
    int auxWaits = 0; // aux items within their nine seconds
};
