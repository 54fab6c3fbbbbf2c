#pragma once

#include "schedule/ScheduleTables.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

// Every cell of a table as "text|kind", header row first, to compare whole tables.
inline QList<QStringList> tableDump(const SpreadGrid& grid) {
    QList<QStringList> rows;
    for (int row = 0; row <= grid.MaxRows(); ++row) {
        QStringList cells;
        for (int col = 1; col <= grid.MaxCols(); ++col) {
            const SpreadCell& cell = grid.cells().cell(row, col);
            cells << cell.text + QLatin1Char('|') + QString::number(int(cell.format.kind));
        }
        rows << cells;
    }
    return rows;
}

// Puts a whole schedule row: time, action, the seven ticks ("1011100") and description.
inline void putRow(SpreadGrid& grid, int row, const QString& time, const QString& action,
                   const QString& ticks, const QString& description) {
    SpreadModel& cells = grid.cells();
    cells.setCellText(row, TimeCol, time);
    cells.setCellText(row, ActionCol, action);
    for (int day = 0; day < 7; ++day)
        cells.setCellText(row, FirstDayCol + day, ticks.mid(day, 1));
    cells.setCellText(row, DescriptionCol, description);
}

inline QStringList rowTexts(const SpreadGrid& grid, int row) {
    QStringList texts;
    for (int col = 1; col <= grid.MaxCols(); ++col)
        texts << grid.cellText(row, col);
    return texts;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
