#pragma once

#include "HistoryEntry.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>

// The history of what was sent: one CSV file per month, `YYYY-MM.csv`, in a folder
// of the application data folder (not the schedule drive, which several plant
// computers may share). Each entry is appended and flushed on its own, so a crash
// loses at most the line being written. A folder that cannot be written never stops
// the caller: the failure is logged once, and so is the first write that works again.
class HistoryLog : public QObject {
    Q_OBJECT
public:
    explicit HistoryLog(QString folder, QObject* parent = nullptr);

    // `history` under the user's application data folder.
    static QString defaultFolder();
    const QString& folder() const { return historyFolder; }

    // Appends the entry to its month's file (made with its header when new), then
    // tells it through appended(). Returns whether it was written.
    bool append(const HistoryEntry& entry);
    // Removes the month files more than `months` months before `today`'s month.
    void removeOldFiles(const QDate& today, int months = 24) const;
    // The entries from `from` on, oldest first, from the month files that hold them.
    QList<HistoryEntry> readSince(const QDateTime& from, const QDate& today) const;
    // False from a write that failed until one works again.
    bool writing() const { return !failing; }

signals:
    void appended(const HistoryEntry& entry);
    // Writing stopped working (false), or works again (true).
    void writingChanged(bool works);

private:
    QString historyFolder;
    std::atomic<bool> failing{false}; // read by the window, written by the engine
};
