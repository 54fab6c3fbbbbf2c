#pragma once

#include "schedule/ScheduleKind.h"

#include <QString>
#include <optional>

// What the dispatch has accounted for, kept across runs in a small file of the
// application data folder (never on the schedule drive), so that the next start
// can give every item that fell due while the program was not running its history
// line, and no item two. Minutes are keys "yyyy-MM-dd HH:mm" (SchedulerTexts.h).
//
// It lives with the scheduler, the one thing that writes and reads it, and knows
// the tables by ScheduleKind; the history (common only) knows no schedule tables.
// The application object only names the file.
//
// Written whole through QSaveFile: a crash or power cut leaves the old file or the
// new one. A file that cannot be written is logged once, until it
// can again, and never stops a dispatch.
class DispatchLedger {
public:
    struct Entries {
        QString buzzer; // due minute of the last buzzer item given its line
        QString aux;    // and of the last aux item
        // Every item of both tables due before this minute has its line (or was not
        // in its table while its minute passed).
        QString accountedBefore;

        const QString& last(ScheduleKind kind) const {
            return kind == ScheduleKind::Buzzer ? buzzer : aux;
        }
    };

    // Reads the file, if there is one; a file that does not read is logged and
    // taken as none.
    explicit DispatchLedger(QString filePath);

    const QString& filePath() const { return path; }
    // The entries as the file held them when the program started; nothing when
    // there was no file (the first run) or it did not read.
    const std::optional<Entries>& previousRun() const { return previous; }

    // An item of `kind` due at `dueKey` got its line: lines go out in time order,
    // so every item before that minute has one too. Kept in memory until save().
    void noteItem(ScheduleKind kind, const QString& dueKey);
    // Every item due before `key` has its line.
    void noteAccountedBefore(const QString& key);
    // Writes what was noted since the last save, if anything. The dispatch saves
    // once a minute's lines are written (a few a day); a long span of lines is
    // saved once at its end, as each save waits for the disk.
    void save();

    // The name of the file in the application data folder.
    static QString fileName() { return QStringLiteral("dispatch-ledger.json"); }

private:
    QString path;
    std::optional<Entries> previous;
    Entries current;
    bool changed = false;
    bool failureLogged = false;
};
