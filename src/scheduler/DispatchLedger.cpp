/*
 * Reads the ledger file once, when it is made, and keeps two copies of its entries: the entries as
 * the file held them, and a working copy. noteItem and noteAccountedBefore change only the working
 * copy and mark it changed. save writes the whole object again, and only when something was noted.
 * A failed save leaves the changes marked, so the next save tries again, and only the first
 * failure after a success is logged.
 */
#include "DispatchLedger.h"

#include "SchedulerTexts.h"

#include "common/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
const QString BuzzerKey = QStringLiteral("buzzer");
const QString AuxKey = QStringLiteral("aux");
const QString AccountedBeforeKey = QStringLiteral("accountedBefore");

// A field that holds no minute key reads as empty: that table has no record.
QString keyField(const QJsonObject& object, const QString& name) {
    // A missing field, or one that is not a string, comes back from toString() as an empty string.
    const QString value = object.value(name).toString();
    return isMinuteKey(value) ? value : QString();
}
} // namespace

DispatchLedger::DispatchLedger(QString filePath) : path(std::move(filePath)) {
    QFile file(path);
    if (!file.exists())
        return;
    QJsonParseError error{};
    // When open fails, the empty document is not an object, so the warning below gives the file's
    // error rather than the parser's.
    const QJsonDocument document = file.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(file.readAll(), &error)
                                       : QJsonDocument();
    if (!document.isObject()) {
        qCWarning(lcScheduler).noquote()
            << QStringLiteral("%1 does not read (%2); taken as no record of an earlier run")
                   .arg(QDir::toNativeSeparators(path),
                        file.isOpen() ? error.errorString() : file.errorString());
        return;
    }
    const QJsonObject object = document.object();
    current = {keyField(object, BuzzerKey), keyField(object, AuxKey),
               keyField(object, AccountedBeforeKey)};
    // previous is set only here, so with no file or an unreadable one it stays empty and current
    // keeps empty keys.
    previous = current;
}

void DispatchLedger::noteItem(ScheduleKind kind, const QString& dueKey) {
    (kind == ScheduleKind::Buzzer ? current.buzzer : current.aux) = dueKey;
    current.accountedBefore = dueKey;
    changed = true;
}

void DispatchLedger::noteAccountedBefore(const QString& key) {
    current.accountedBefore = key;
    changed = true;
}

void DispatchLedger::save() {
    // Nothing noted since the last good save: the disk is not touched.
    if (!changed)
        return;
    const QJsonObject object{{BuzzerKey, current.buzzer},
                             {AuxKey, current.aux},
                             {AccountedBeforeKey, current.accountedBefore}};
    QSaveFile file(path);
    QString error;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).path()))
        error = QStringLiteral("cannot make the folder");
    else if (!file.open(QIODevice::WriteOnly) ||
             file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        error = file.errorString();
    // A good write clears changed and re-arms the log. A failure leaves changed set, so the next
    // save writes the same entries again.
    if (error.isEmpty()) {
        changed = false;
        failureLogged = false;
    } else if (!failureLogged) {
        failureLogged = true;
        qCWarning(lcScheduler).noquote()
            << QStringLiteral("%1 cannot be written (%2); the next start may list again "
                              "items that have their history line")
                   .arg(QDir::toNativeSeparators(path), error);
    }
}
