#pragma once

#include <QString>

// The words that say what became of a due schedule item or a written command: the
// scheduler tells them, the history keeps them, the History tab filters by them.
// One place, so that a reader of the history and a reader of the dispatch meet the
// same words.
namespace qm::outcome {

inline const QString Sent = QStringLiteral("sent");
inline const QString NotTicked = QStringLiteral("not ticked");
inline const QString Holiday = QStringLiteral("holiday");
inline const QString NoPort = QStringLiteral("no port");
inline const QString NotSent = QStringLiteral("not sent");
inline const QString Missed = QStringLiteral("missed");
inline const QString NothingToSend = QStringLiteral("nothing to send");

// Details that are words of their own, beside an outcome.
inline const QString ClockJumped = QStringLiteral("clock jumped");              // missed
inline const QString ProgramNotRunning = QStringLiteral("program not running"); // missed
inline const QString RelayRestored = QStringLiteral("relay restored");          // sent, no port
inline const QString NoLetterForSeconds =
    QStringLiteral("no letter for that many seconds"); // nothing to send
// "same minute as row 3": not sent, as another row of the minute went out.
QString sameMinuteAs(int row);
// "relay not restored: serial device lost"
QString relayNotRestored(const QString& reason);
// "run as Sat: Inventory": the note of a day that runs as another weekday, on each
// line of that day's items.
QString runAs(const QString& weekday, const QString& description);
// A line's detail with a day's note: either alone, or "<detail>; <note>".
QString withDayNote(const QString& detail, const QString& note);

// The outcome of `letters` handed to a line: nothing to send, sent, or not sent,
// which is "no port" when the line has none.
QString ofWrite(const QString& letters, bool written, bool lineHasPort);

} // namespace qm::outcome
