#include "SpreadFile.h"

#include "SpreadCsv.h"
#include "SpreadFileValues.h"
#include "SpreadModel.h"
#include "common/Clock.h"
#include "common/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A schedule file is a few kilobytes; anything near this is not one of ours.
constexpr qint64 MaxFileBytes = 1024 * 1024;
constexpr int MaxFileRows = 10000;

const CellFormat& formatFor(const SpreadModel& cells, int row, int col) {
    return row <= cells.maxRows() ? cells.cell(row, col).format : cells.columnDefault(col).format;
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

// Checks one data record, in the table's columns, against the kinds of the cells of
// `row` (or the column's reader) and turns its values into the texts the cells keep
// (times as "HH:MM", ticks as 1 or 0); the reason when a value does not fit.
QString SpreadFile::checkedRecord(int row, QStringList& record) const {
    const SpreadModel& cells = table;
    for (int col = 1; col <= cells.maxCols(); ++col) {
        QString& text = record[col - 1];
        const CellFormat& format = formatFor(cells, row, col);
        SpreadFileValues::Reading reading;
        if (const auto reader = readers.constFind(col); reader != readers.cend())
            reading = (*reader)(text);
        else if (format.kind == CellKind::Time)
            reading = SpreadFileValues::time(text, format.timeSeconds);
        else if (format.kind == CellKind::CheckBox)
            reading = SpreadFileValues::tick(text);
        else if (format.kind == CellKind::Date)
            reading = SpreadFileValues::date(text);
        else
            continue;
        if (!reading.ok())
            return QStringLiteral("column %1: %2").arg(col).arg(reading.why);
        text = reading.text;
    }
    return {};
}

// A data row the save writes has text in the optional column.
bool SpreadFile::optionalColumnInUse() const {
    for (int row = 1; row <= table.maxRows(); ++row)
        if ((!filledRowsOnly || table.rowHoldsData(row)) &&
            !table.cell(row, optionalCol).text.isEmpty())
            return true;
    return false;
}

bool SpreadFile::refuseLoad(const QString& path, const QString& reason, LoadOutcome outcome) {
    fileError = reason;
    loadOutcome = outcome;
    loadedLines.clear();
    qCWarning(lcSchedule).noquote() << "cannot load" << path << "-" << reason;
    // Something is there that this run did not read: keep it from the next save.
    if (QFileInfo(path).isFile())
        setKeepBeforeSave(path, true);
    return false;
}

bool SpreadFile::load(const QString& path) {
    leftOut.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return refuseLoad(path, QStringLiteral("the file does not exist"), LoadOutcome::Missing);
    if (info.isDir())
        return refuseLoad(path, QStringLiteral("the path is a folder"), LoadOutcome::Refused);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuseLoad(path, file.errorString(), LoadOutcome::Refused);
    // Read one byte past the cap, so that a file that grows while it is read is caught.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuseLoad(path, file.errorString(), LoadOutcome::Refused);
    if (bytes.size() > MaxFileBytes)
        return refuseLoad(path,
                          QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes),
                          LoadOutcome::Refused);

    const SpreadCsv::Parsed parsed = SpreadCsv::parse(bytes);
    if (!parsed.ok())
        return refuseLoad(path, parsed.error, LoadOutcome::Refused);
    if (parsed.records.isEmpty())
        return refuseLoad(path, QStringLiteral("the file is empty"), LoadOutcome::Refused);
    const SpreadCsv::Record& header = parsed.records.front();
    if (!header.ok())
        return refuseLoad(path, QStringLiteral("the header line: ") + header.problem,
                          LoadOutcome::Refused);
    // A file of the older shape, without the optional column: its rows get it empty.
    const bool withoutOptional = optionalCol >= 1 && optionalCol <= table.maxCols() &&
                                 header.fields.size() == table.maxCols() - 1;
    if (header.fields.size() != table.maxCols() && !withoutOptional)
        return refuseLoad(path,
                          QStringLiteral("the header line has %1 fields, the table has %2 columns")
                              .arg(header.fields.size())
                              .arg(table.maxCols()),
                          LoadOutcome::Refused);
    if (parsed.records.size() - 1 > MaxFileRows)
        return refuseLoad(path, QStringLiteral("the file has more than %1 rows").arg(MaxFileRows),
                          LoadOutcome::Refused);

    QStringList headers = header.fields;
    if (withoutOptional)
        headers.insert(optionalCol - 1, table.cell(0, optionalCol).text);
    QList<QStringList> rows{headers};
    QList<int> lines;
    const qsizetype fields = header.fields.size();
    for (qsizetype i = 1; i < parsed.records.size(); ++i) {
        SpreadCsv::Record record = parsed.records.at(i);
        QString problem = record.problem;
        if (problem.isEmpty() && record.fields.size() != fields)
            problem = QStringLiteral("it has %1 field%2, the %3 has %4 columns")
                          .arg(record.fields.size())
                          .arg(record.fields.size() == 1 ? "" : "s")
                          .arg(withoutOptional ? QStringLiteral("file") : QStringLiteral("table"))
                          .arg(fields);
        if (problem.isEmpty()) {
            if (withoutOptional)
                record.fields.insert(optionalCol - 1, QString());
            problem = checkedRecord(int(rows.size()), record.fields);
        }
        if (!problem.isEmpty()) {
            leftOut.append({record.line, problem});
            continue;
        }
        rows.append(record.fields);
        lines.append(record.line);
    }

    table.replaceAll(rows);
    loadedLines = lines;
    fileError.clear();
    for (const LeftOutLine& line : std::as_const(leftOut))
        qCWarning(lcSchedule).noquote()
            << path << "line" << line.line << "left out:" << line.reason;
    loadOutcome = leftOut.isEmpty() ? LoadOutcome::Complete : LoadOutcome::Partial;
    setKeepBeforeSave(path, !leftOut.isEmpty());
    return true;
}

int SpreadFile::lastLoadLine(int row) const {
    return row >= 1 && row <= loadedLines.size() ? loadedLines.at(row - 1) : 0;
}

bool SpreadFile::keepsBeforeSave(const QString& path) const {
    return unreadFiles.contains(absolute(path));
}

void SpreadFile::setKeepBeforeSave(const QString& path, bool keep) {
    if (keep)
        unreadFiles.insert(absolute(path));
    else
        unreadFiles.remove(absolute(path));
}

// Copies the file at `path` to <path>.unread-YYYYMMDD-HHMMSS (with a number added
// when that name is taken); false, with the reason in fileError, when it cannot.
bool SpreadFile::keepUnreadFile(const QString& path) {
    const QString stem = path + QStringLiteral(".unread-") +
                         qm::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = stem;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = stem + QLatin1Char('-') + QString::number(n);
    QFile old(path);
    if (!old.copy(kept)) {
        fileError = QStringLiteral("the file did not load completely and cannot be kept as %1: %2")
                        .arg(kept, old.errorString());
        return false;
    }
    qCWarning(lcSchedule).noquote()
        << path << "did not load completely; kept it as" << kept << "before saving over it";
    return true;
}

bool SpreadFile::save(const QString& path) {
    const auto fail = [&](const QString& reason) {
        fileError = reason;
        qCWarning(lcSchedule).noquote() << "cannot save" << path << "-" << reason;
        return false;
    };

    const QFileInfo info(path);
    if (info.isDir())
        return fail(QStringLiteral("the path is a folder"));
    // Checked here too because the write permission test of the file system is not
    // made for every user (an administrator passes it).
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return fail(QStringLiteral("the file is read-only"));

    // A file that never used the optional column keeps its older shape.
    const int leftOutCol =
        optionalCol >= 1 && optionalCol <= table.maxCols() && !optionalColumnInUse() ? optionalCol
                                                                                     : 0;
    QList<QStringList> records;
    records.reserve(table.maxRows() + 1);
    for (int row = 0; row <= table.maxRows(); ++row) {
        if (row > 0 && filledRowsOnly && !table.rowHoldsData(row))
            continue;
        QStringList record;
        for (int col = 1; col <= table.maxCols(); ++col) {
            if (col == leftOutCol)
                continue;
            const SpreadCell& cell = table.cell(row, col);
            if (row > 0 && cell.format.kind == CellKind::CheckBox)
                record.append(cell.text == QLatin1String("1") ? QStringLiteral("1")
                                                              : QStringLiteral("0"));
            else
                record.append(cell.text);
        }
        records.append(record);
    }

    if (keepsBeforeSave(path) && info.isFile() && !keepUnreadFile(path))
        return fail(fileError);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = SpreadCsv::write(records);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    setKeepBeforeSave(path, false);
    fileError.clear();
    return true;
}
