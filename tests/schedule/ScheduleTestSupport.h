#pragma once

#include "schedule/ScheduleTables.h"
#include "schedule/SpreadModel.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

// The helpers take a table (SpreadModel) or a grid on one (anything with cells()).
inline const SpreadModel& cellsOf(const SpreadModel& table) {
    return table;
}
inline SpreadModel& cellsOf(SpreadModel& table) {
    return table;
}
template <typename Grid>
requires requires(Grid& grid) {
    grid.cells();
}
auto& cellsOf(Grid& grid) {
    return grid.cells();
}

// Every cell of a table as "text|kind", header row first, to compare whole tables.
template <typename Table> QList<QStringList> tableDump(const Table& table) {
    const SpreadModel& cells = cellsOf(table);
    QList<QStringList> rows;
    for (int row = 0; row <= cells.maxRows(); ++row) {
        QStringList texts;
        for (int col = 1; col <= cells.maxCols(); ++col) {
            const SpreadCell& cell = cells.cell(row, col);
            texts << cell.text + QLatin1Char('|') + QString::number(int(cell.format.kind));
        }
        rows << texts;
    }
    return rows;
}

// Puts a whole schedule row: time, action, the seven ticks ("1011100") and description.
template <typename Table>
void putRow(Table& table, int row, const QString& time, const QString& action, const QString& ticks,
            const QString& description) {
    SpreadModel& cells = cellsOf(table);
    cells.setCellText(row, TimeCol, time);
    cells.setCellText(row, ActionCol, action);
    for (int day = 0; day < 7; ++day)
        cells.setCellText(row, FirstDayCol + day, ticks.mid(day, 1));
    cells.setCellText(row, DescriptionCol, description);
}

template <typename Table> QStringList rowTexts(const Table& table, int row) {
    const SpreadModel& cells = cellsOf(table);
    QStringList texts;
    for (int col = 1; col <= cells.maxCols(); ++col)
        texts << cells.cell(row, col).text;
    return texts;
}

// A schedule table as the schedule book shapes it.
struct ScheduleTable : SpreadModel {
    explicit ScheduleTable(ScheduleKind kind) : SpreadModel(ScheduleRows, ScheduleCols) {
        setUpScheduleTable(*this, kind);
    }
};

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
