#pragma once

#include "SpreadFileValues.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class SpreadModel;

// A table's file on disk: the cells of one SpreadModel as UTF-8 CSV (SpreadCsv), the
// header row first. Qt Core only; the schedule book keeps one for each of its tables.
//
// load() reads and checks the whole file before it changes the table. It takes the
// file's rows that fit the cell kinds (in the forms spreadsheet programs write, see
// SpreadFileValues) and leaves out, with their line and reason in the log, the ones
// that do not; the table then has the rows taken (callers then set its row count). A
// file that cannot be read at all (missing, not text, too large, a header line that
// does not fit the columns) changes nothing and the result is false.
//
// save() writes the header row and every data row, atomically (QSaveFile), into an
// existing folder. Both log failures to quellmark.schedule.
class SpreadFile {
public:
    enum class LoadOutcome { Complete, Partial, Refused, Missing };
    struct LeftOutLine {
        int line; // in the file, counting from 1 (the header line)
        QString reason;
    };

    explicit SpreadFile(SpreadModel& table) : table(table) {}

    bool load(const QString& path);
    bool save(const QString& path);

    // A table that is a list rather than a timetable saves only the data rows that
    // hold data (SpreadModel::rowHoldsData); by default every row is saved, so that
    // row positions survive.
    void setSaveFilledRowsOnly(bool on) { filledRowsOnly = on; }
    // A column that files of an older shape leave out (0: none). load() takes a file
    // one column short as having that column empty in every row; save() leaves it out
    // while no data row it writes has text there, so such a file stays as it was.
    void setOptionalColumn(int col) { optionalCol = col; }
    // How a file's values of column `col` become the cell texts; a value the reader
    // refuses leaves its row out. Without one a column is read by its cell kind.
    using ColumnReader = std::function<SpreadFileValues::Reading(const QString&)>;
    void setColumnReader(int col, ColumnReader reader) { readers.insert(col, std::move(reader)); }
    // Why the last load or save failed, for the log.
    QString lastError() const { return fileError; }

    // How the last load went, and the lines it left out.
    LoadOutcome lastLoadOutcome() const { return loadOutcome; }
    const QList<LeftOutLine>& lastLoadLeftOut() const { return leftOut; }
    // The last load replaced the table's rows (Complete or Partial).
    bool lastLoadReplacedRows() const {
        return loadOutcome == LoadOutcome::Complete || loadOutcome == LoadOutcome::Partial;
    }
    // The file line that data row `row` came from in the last load; 0 for rows the
    // file did not give. Valid until the rows are next changed.
    int lastLoadLine(int row) const;

    // An existing file at `path` that did not load completely is marked: before
    // save() first replaces it, it is kept beside it as
    // <path>.unread-YYYYMMDD-HHMMSS, so that nothing typed into it is lost. A
    // complete load of the path or a save to it clears the mark.
    bool keepsBeforeSave(const QString& path) const;
    void setKeepBeforeSave(const QString& path, bool keep);

private:
    bool refuseLoad(const QString& path, const QString& reason, LoadOutcome outcome);
    bool keepUnreadFile(const QString& path);
    QString checkedRecord(int row, QStringList& record) const;
    bool optionalColumnInUse() const;

    SpreadModel& table;
    QString fileError;
    bool filledRowsOnly = false;
    int optionalCol = 0;
    QHash<int, ColumnReader> readers;
    LoadOutcome loadOutcome = LoadOutcome::Missing;
    QList<LeftOutLine> leftOut;
    QList<int> loadedLines;    // the file line of each data row taken, row 1 first
    QSet<QString> unreadFiles; // absolute paths marked for keeping
};
