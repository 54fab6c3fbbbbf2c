/*
 * Builds the status.json body. Small helpers turn times, next items, calendar notes and history
 * lines into JSON values, and statusJson gathers them with the health reasons into one indented
 * object. Values not known yet are written as null rather than left out, so the same keys appear
 * on every call.
 */
#include "StatusJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

QJsonValue timeValue(const QDateTime& time) {
    // Converting to a fixed offset equal to its own makes the ISO text carry the offset from UTC;
    // an invalid time becomes null.
    return time.isValid()
               ? QJsonValue(time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs))
               : QJsonValue();
}

QJsonValue itemValue(const StatusItem& item) {
    // An empty time means no item ahead, written as null.
    if (item.time.isEmpty())
        return QJsonValue();
    return QJsonObject{{"time", item.time},
                       {"action", item.action},
                       {"row", item.row},
                       {"description", item.description}};
}

QJsonArray calendarValue(const QList<CalendarNote>& notes) {
    QJsonArray days;
    for (const CalendarNote& note : notes)
        days.append(QJsonObject{{"table", note.table},
                                {"kind", note.runAs.isEmpty() ? "holiday" : "runs_as"},
                                {"run_as", note.runAs},
                                {"description", note.description}});
    return days;
}

// Lines stay in the snapshot's order; only the HTML page shows them reversed.
QJsonArray historyValue(const QList<HistoryEntry>& lines) {
    QJsonArray history;
    for (const HistoryEntry& line : lines)
        history.append(QJsonObject{{"time", timeValue(line.time)},
                                   {"table", line.table},
                                   {"row", line.row},
                                   {"action", line.action},
                                   {"letters", line.letters},
                                   {"outcome", line.outcome},
                                   {"detail", line.detail}});
    return history;
}

} // namespace

namespace status {

QByteArray statusJson(const StatusSnapshot& snapshot, const StatusMoment& moment,
                      const QString& version) {
    const HealthState& health = snapshot.health;
    // Computed by the same function as the health check's, so for one snapshot and moment both
    // give the same status.
    const QStringList reasons = unhealthyReasons(snapshot, moment);
    QJsonObject lastLetter;
    // last_letter stays null until a letter has a valid time.
    if (health.lastLetterTime.isValid())
        lastLetter = {{"letters", health.lastLetters}, {"time", timeValue(health.lastLetterTime)}};
    const QJsonObject body{
        {"version", version},
        {"started", timeValue(snapshot.startTime)},
        {"clock", QJsonObject{{"now", timeValue(moment.now)}, {"synchronised", clockWord(health)}}},
        {"health", QJsonObject{{"status", reasons.isEmpty() ? "ok" : "failing"},
                               {"reasons", QJsonArray::fromStringList(reasons)}}},
        {"port", QJsonObject{{"device", snapshot.port},
                             {"open", health.portOpen},
                             {"device_lost", health.deviceLost}}},
        {"circuit",
         QJsonObject{{"state", circuitWord(health)},
                     {"firmware", snapshot.firmware.isEmpty() ? QJsonValue() : snapshot.firmware}}},
        {"next", QJsonObject{{"buzzer", itemValue(snapshot.nextBuzzer)},
                             {"aux", itemValue(snapshot.nextAux)}}},
        {"today", calendarValue(snapshot.today)},
        {"schedule_file_problems", QJsonArray::fromStringList(health.scheduleFileProblems)},
        {"last_letter", lastLetter.isEmpty() ? QJsonValue() : QJsonValue(lastLetter)},
        {"history", historyValue(snapshot.recentHistory)},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

} // namespace status
