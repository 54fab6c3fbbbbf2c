/*
 * Formats the outcome detail strings; ofWrite picks one fixed word from three checks.
 */
#include "ItemOutcome.h"

namespace qm::outcome {

QString sameMinuteAs(int row) {
    return QStringLiteral("same minute as row %1").arg(row);
}

QString relayNotRestored(const QString& reason) {
    return QStringLiteral("relay not restored: ") + reason;
}

QString runAs(const QString& weekday, const QString& description) {
    return QStringLiteral("run as %1: %2").arg(weekday, description);
}

// Empty parts are dropped: an empty detail yields the note alone, and both set are joined with ";
// ".
QString withDayNote(const QString& detail, const QString& note) {
    if (note.isEmpty())
        return detail;
    if (detail.isEmpty())
        return note;
    return detail + QStringLiteral("; ") + note;
}

// Empty letters win over everything: ("", true, true) still gives "nothing to send".
QString ofWrite(const QString& letters, bool written, bool lineHasPort) {
    if (letters.isEmpty())
        return NothingToSend;
    if (written)
        return Sent;
    return lineHasPort ? NotSent : NoPort;
}

} // namespace qm::outcome
