#pragma once

// What the table-file fuzz targets share: one application, a scratch folder and two
// grids for the whole run, the table's text as data, and writing an input to disk.
#include "FuzzCheck.h"

#include "schedule/SpreadGrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct TableFixture {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<SpreadGrid> grid;
    std::unique_ptr<SpreadGrid> copy;
};

inline QList<QStringList> contentOf(const SpreadGrid& grid) {
    QList<QStringList> rows;
    for (int row = 0; row <= grid.MaxRows(); ++row) {
        QStringList cells;
        for (int col = 1; col <= grid.MaxCols(); ++col)
            cells.append(grid.cellText(row, col));
        rows.append(cells);
    }
    return rows;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}
