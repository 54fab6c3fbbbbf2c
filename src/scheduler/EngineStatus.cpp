/*
 * Builds what the status server shows. noteLine keeps a rolling list of recent history lines,
 * counts lines by table and outcome, and keeps the latest lateness per table. publish runs only
 * while the holder wants snapshots. It gathers the board's state, the port name, the firmware
 * reply, the scheduler's next items, today's calendar notes and these counters into one
 * StatusSnapshot for the shared holder. The first publish replaces the recent list with the last
 * lines of a week of history files.
 */
#include "EngineStatus.h"

#include "common/Clock.h"
#include "common/ItemOutcome.h"
#include "common/PlatformPaths.h"
#include "hardware/CommPort.h"
#include "health/HealthBoard.h"
#include "health/HealthNotice.h"
#include "history/HistoryLog.h"
#include "schedule/DispatchRules.h"
#include "schedule/HolidayCalendar.h"

namespace {

StatusItem nextItem(const Scheduler& dispatch, ScheduleKind kind) {
    const bool buzzer = kind == ScheduleKind::Buzzer;
    StatusItem item;
    item.time = buzzer ? dispatch.NextAlarm() : dispatch.NextAux();
    // No next time: the item goes out with every field empty.
    if (item.time.isEmpty())
        return item;
    item.action = buzzer ? dispatch.AlarmPattern() : dispatch.AuxAction();
    item.row = buzzer ? dispatch.AlarmRow() : dispatch.AuxRow();
    if (const SpreadTable* table = dispatch.publishedTables().table(kind))
        item.description = table->cell(item.row, DescriptionCol).text;
    return item;
}

QList<CalendarNote> calendarNotes(const Scheduler& dispatch, const QDate& today) {
    QList<CalendarNote> notes;
    const SpreadTable& holidays = *dispatch.publishedTables().holidayTable();
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        if (const auto row = calendarRowFor(holidays, kind, today))
            notes.append({scheduleLogName(kind), runAsText(row->runAs), row->description});
    }
    return notes;
}

// How late the letters of a sent item were: from the start of their minute, less
// the wait an aux item makes on purpose.
std::optional<double> latenessOf(const HistoryEntry& line) {
    if (line.outcome != qm::outcome::Sent || line.row <= 0 || !line.time.isValid())
        return std::nullopt;
    const QTime at = line.time.time();
    // Example: an aux line at 12:30:07.250 gives 7.25 less AuxDelaySeconds; a buzzer line at
    // 12:30:01.500 gives 1.5.
    double seconds = at.second() + at.msec() / 1000.0;
    if (line.table == scheduleLogName(ScheduleKind::Aux))
        seconds -= AuxDelaySeconds;
    return seconds;
}

} // namespace

// The time of the status's making, shown as the start time.
EngineStatus::EngineStatus() : started(qm::clock().now()) {}

void EngineStatus::noteLine(const HistoryEntry& line) {
    recent.append(line);
    // Only the latest RecentHistoryLines are kept, oldest dropped first.
    while (recent.size() > StatusSnapshot::RecentHistoryLines)
        recent.removeFirst();
    // Health lines join the recent list but not the counts or the lateness.
    if (line.table == health::Table)
        return;
    ++letters[{line.table, line.outcome}];
    if (const auto seconds = latenessOf(line))
        lateness[line.table] = *seconds;
}

void EngineStatus::publish(const HealthBoard& board, const CommPort& link,
                           const Scheduler& dispatch, const HistoryLog& history,
                           const QDateTime& now) {
    // Not wanted: nothing is read or built, and tickPublished() stays false.
    if (!snapshots->wanted())
        return;
    if (!historyRead) {
        historyRead = true;
        // The files hold this run's lines too, unless the drive failed them.
        const QList<HistoryEntry> kept = history.readSince(now.addDays(-7), now.date());
        // An empty result keeps the lines noted so far. Otherwise mid() takes the last
        // RecentHistoryLines of the files, or all of them when there are fewer.
        if (!kept.isEmpty())
            recent = kept.mid(qMax(0, kept.size() - StatusSnapshot::RecentHistoryLines));
    }
    StatusSnapshot snapshot;
    snapshot.health = board.state();
    // Without a port the snapshot's port is left as default-made.
    if (link.hasPort())
        snapshot.port = qm::serialDeviceName(link.CommPortNumber());
    snapshot.firmware = firmware;
    snapshot.nextBuzzer = nextItem(dispatch, ScheduleKind::Buzzer);
    snapshot.nextAux = nextItem(dispatch, ScheduleKind::Aux);
    snapshot.recentHistory = recent;
    snapshot.today = calendarNotes(dispatch, now.date());
    snapshot.letters = letters;
    snapshot.lateness = lateness;
    snapshot.startTime = started;
    snapshot.tickSteady = lastTick;
    snapshots->publish(std::move(snapshot));
    publishedSinceTick = true;
}
