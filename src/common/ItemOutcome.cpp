#include "ItemOutcome.h"

namespace qm::outcome {

QString sameMinuteAs(int row) {
    return QStringLiteral("same minute as row %1").arg(row);
}

QString relayNotRestored(const QString& reason) {
    return QStringLiteral("relay not restored: ") + reason;
}

QString ofWrite(const QString& letters, bool written, bool lineHasPort) {
    if (letters.isEmpty())
        return NothingToSend;
    if (written)
        return Sent;
    return lineHasPort ? NotSent : NoPort;
}

} // namespace qm::outcome
