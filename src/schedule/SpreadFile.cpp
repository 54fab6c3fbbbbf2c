#include "SpreadGrid.h"

#include "SpreadCsv.h"
#include "SpreadModel.h"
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

// Checks one data record against the kinds of the cells it will fill and returns
// the texts to store (times as "HH:MM"); an error text when a value does not fit.
QString checkedRecord(const SpreadModel& cells, int row, QStringList& record) {
    if (record.size() != cells.maxCols())
        return QStringLiteral("data row %1 has %2 fields, the table has %3 columns")
            .arg(row)
            .arg(record.size())
            .arg(cells.maxCols());
    for (int col = 1; col <= cells.maxCols(); ++col) {
        QString& text = record[col - 1];
        const CellFormat& format = formatFor(cells, row, col);
        if (format.kind == CellKind::Time) {
            const QString time = normalizeTime(text, format.timeSeconds);
            if (time.isNull())
                return QStringLiteral("row %1, column %2: \"%3\" is not a time of day")
                    .arg(row)
                    .arg(col)
                    .arg(text);
            text = time;
        } else if (format.kind == CellKind::CheckBox) {
            const QString tick = text.trimmed();
            if (tick != QLatin1String("0") && tick != QLatin1String("1"))
                return QStringLiteral("row %1, column %2: \"%3\" is not a tick (1 or 0)")
                    .arg(row)
                    .arg(col)
                    .arg(text);
            text = tick;
        }
    }
    return {};
}

} // namespace

bool SpreadGrid::LoadFromFile(const QString& path) {
    const auto fail = [&](const QString& reason) {
        fileError = reason;
        qCWarning(lcSchedule).noquote() << "cannot load" << path << "-" << reason;
        return false;
    };

    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("the file does not exist"));
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("the path is a folder"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Read one byte past the cap, so that a file that grows while it is read is caught.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > MaxFileBytes)
        return fail(QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes));

    SpreadCsv::Parsed parsed = SpreadCsv::parse(bytes);
    if (!parsed.ok())
        return fail(parsed.error);
    if (parsed.records.isEmpty())
        return fail(QStringLiteral("the file is empty"));
    if (parsed.records.size() - 1 > MaxFileRows)
        return fail(QStringLiteral("the file has more than %1 rows").arg(MaxFileRows));
    if (parsed.records.front().size() != sheet->maxCols())
        return fail(QStringLiteral("the header line has %1 fields, the table has %2 columns")
                        .arg(parsed.records.front().size())
                        .arg(sheet->maxCols()));
    for (int row = 1; row < parsed.records.size(); ++row) {
        const QString problem = checkedRecord(*sheet, row, parsed.records[row]);
        if (!problem.isEmpty())
            return fail(problem);
    }

    const QModelIndex cursor = currentIndex();
    sheet->replaceAll(parsed.records);
    restoreCursor(cursor.row(), cursor.column());
    fileError.clear();
    return true;
}

bool SpreadGrid::SaveToFile(const QString& path, bool) {
    // The file holds only the cells' data either way; the flag is kept for callers
    // written against grids that could also store their formatting.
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

    QList<QStringList> records;
    records.reserve(sheet->maxRows() + 1);
    for (int row = 0; row <= sheet->maxRows(); ++row) {
        QStringList record;
        for (int col = 1; col <= sheet->maxCols(); ++col) {
            const SpreadCell& cell = sheet->cell(row, col);
            if (row > 0 && cell.format.kind == CellKind::CheckBox)
                record.append(cell.text == QLatin1String("1") ? QStringLiteral("1")
                                                              : QStringLiteral("0"));
            else
                record.append(cell.text);
        }
        records.append(record);
    }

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
    fileError.clear();
    return true;
}
