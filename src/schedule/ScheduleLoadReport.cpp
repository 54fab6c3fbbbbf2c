/*
 * Chooses the status text shown after a load. Problem files come first, then same-minute files. If
 * there are neither, an earlier line starting with either prefix is replaced by "READY.", and any
 * other text is returned unchanged.
 */
#include "ScheduleLoadReport.h"

namespace {
const QString ProblemPrefix = QStringLiteral("SCHEDULE FILE PROBLEM: ");
const QString SameMinutePrefix = QStringLiteral("SAME-MINUTE ROWS: ");
} // namespace

QString ScheduleLoadReport::displayText(const QString& shown) const {
    if (!complete())
        return ProblemPrefix + problemFiles.join(QStringLiteral(", "));
    if (!sameMinuteFiles.isEmpty())
        return SameMinutePrefix + sameMinuteFiles.join(QStringLiteral(", "));
    return shown.startsWith(ProblemPrefix) || shown.startsWith(SameMinutePrefix)
               ? QStringLiteral("READY.")
               : shown;
}
