/*
 * Chooses where the program's clock readings come from and implements the scripted test source.
 * forProgram() returns the system source, unless a test-hook build finds the script variable set.
 * The scripted source starts from the system's wall, monotonic and uptime values. It overrides
 * sync, error and uptime with keys read from its file on every call, so a test can change the file
 * between readings.
 */
#include "ClockSyncSource.h"

#include "common/Logging.h"

#include <QDateTime>
#include <QFile>

std::unique_ptr<ClockSyncSource> ClockSyncSource::forProgram() {
#ifdef QM_TEST_HOOKS
    const QString script =
        qEnvironmentVariable(ScriptedClockSyncSource::FileVariable.toLatin1().constData());
    if (!script.isEmpty()) {
        qCInfo(lcHealth).noquote() << "clock state read from" << script << "(test build)";
        return std::make_unique<ScriptedClockSyncSource>(script);
    }
#endif
    return system();
}

namespace {

std::optional<ClockSync> syncFromText(const QString& text) {
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("yes") || word == QLatin1String("1"))
        return ClockSync::Synchronised;
    if (word == QLatin1String("no") || word == QLatin1String("0"))
        return ClockSync::NotSynchronised;
    if (word == QLatin1String("unknown"))
        return ClockSync::Unknown;
    return std::nullopt;
}

} // namespace

ClockSyncReading ScriptedClockSyncSource::read() {
    // Starting from the system reading keeps the wall and monotonic clocks real, so wall-clock
    // steps are still seen under a script.
    ClockSyncReading reading = readSystemClocks();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return reading;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("synchronised")) {
            // An unrecognised word counts as Unknown. When a key is repeated, the later line wins.
            reading.sync = syncFromText(value).value_or(ClockSync::Unknown);
        } else if (key == QLatin1String("esterror_us")) {
            bool ok = false;
            const qint64 error = value.toLongLong(&ok);
            // A negative or non-numeric value leaves the error at what readSystemClocks gave.
            if (ok && error >= 0)
                reading.estimatedErrorUs = error;
        } else if (key == QLatin1String("booted_at")) {
            const QDateTime booted = QDateTime::fromString(value, Qt::ISODate);
            if (booted.isValid())
                reading.uptimeMs = qMax<qint64>(0, reading.wallMs - booted.toMSecsSinceEpoch());
        }
    }
    return reading;
}
