/*
 * Appends history entries to one CSV file per month in a folder, reads them back over a span of
 * months, and deletes month files past a kept span. append() builds the path from the entry's own
 * date, so a line always lands in the file of the month it is stamped with. The failing flag is
 * shared between append() and writing(), and changes only when a write result differs from the
 * last one. readSince() and removeOldFiles() only look at the folder's files and never touch that
 * flag.
 */
#include "HistoryLog.h"

#include "common/Logging.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

HistoryLog::HistoryLog(QString folder, QObject* parent)
    : QObject(parent), historyFolder(std::move(folder)) {}

QString HistoryLog::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/history");
}

bool HistoryLog::append(const HistoryEntry& entry) {
    const QString path = historyFolder + u'/' + history::fileName(entry.time.date());
    QFile file(path);
    QString error;
    // mkpath also succeeds when the folder already exists, so a folder removed while running is
    // made again on the next line.
    if (!QDir().mkpath(historyFolder)) {
        error = QStringLiteral("cannot make the folder");
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = file.errorString();
    } else {
        QByteArray bytes;
        // With Append the size is that of the file as it stands, so the header goes only into a
        // new or emptied file and never between lines.
        if (file.size() == 0)
            bytes = history::Header.toUtf8() + '\n';
        bytes += history::toCsvLine(entry).toUtf8() + '\n';
        // A short write or a failed flush counts as a failure just as a failed open does.
        if (file.write(bytes) != bytes.size() || !file.flush())
            error = file.errorString();
    }
    const bool written = error.isEmpty();
    // Example: failing false and the write fails gives written false, equal to failing, so the
    // warning is logged once; the next failures find failing true and stay quiet.
    if (written == failing) { // writing stopped, or works again: each is told once
        failing = !written;
        if (written)
            qCInfo(lcSchedule).noquote()
                << QStringLiteral("history file %1 written again; the history is kept from "
                                  "this line on")
                       .arg(QDir::toNativeSeparators(path));
        else
            qCWarning(lcSchedule).noquote()
                << QStringLiteral("history file %1 cannot be written (%2); the history is not "
                                  "kept until it can")
                       .arg(QDir::toNativeSeparators(path), error);
        emit writingChanged(written);
    }
    // Sent also when nothing was written, so the view still shows the line while its notice says
    // it is not kept.
    emit appended(entry);
    return written;
}

void HistoryLog::removeOldFiles(const QDate& today, int months) const {
    // Counts from the first of today's month: with months 24, the month file two years back stays
    // and the one before it goes.
    const QDate oldest = QDate(today.year(), today.month(), 1).addMonths(-months);
    static const QRegularExpression monthFile(QStringLiteral("^(\\d{4})-(\\d{2})\\.csv$"));
    const QStringList names = QDir(historyFolder).entryList(QDir::Files);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = monthFile.match(name);
        if (!match.hasMatch())
            continue;
        // A name such as month 13 gives an invalid date and is left alone.
        const QDate month(match.captured(1).toInt(), match.captured(2).toInt(), 1);
        if (month.isValid() && month < oldest && !QFile::remove(historyFolder + u'/' + name))
            qCWarning(lcSchedule).noquote() << "old history file" << name << "cannot be removed";
    }
}

QList<HistoryEntry> HistoryLog::readSince(const QDateTime& from, const QDate& today) const {
    QList<HistoryEntry> entries;
    // Starts at the first of from's month and compares with today's date, so today's own month
    // file is read too.
    for (QDate month(from.date().year(), from.date().month(), 1); month <= today;
         month = month.addMonths(1)) {
        QFile file(historyFolder + u'/' + history::fileName(month));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            // trimmed() drops the line end; the header and unreadable lines give nothing, and
            // lines earlier than from in the first month are dropped by the time test.
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (const auto entry = history::fromCsvLine(line); entry && entry->time >= from)
                entries.append(*entry);
        }
    }
    return entries;
}
