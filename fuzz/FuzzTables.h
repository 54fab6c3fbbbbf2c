#pragma once

// What the table-file fuzz targets share: one application, a scratch folder and two
// tables with their files for the whole run, the table's text as data, and writing
// an input to disk.
#include "FuzzCheck.h"

#include "schedule/SpreadFile.h"
#include "schedule/SpreadModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A table with its file, as the schedule book keeps each of its tables.
struct FuzzTable {
    FuzzTable(int rows, int cols) : cells(rows, cols) {}
    SpreadModel cells;
    SpreadFile file{cells};
};

struct TableFixture {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FuzzTable> grid;
    std::unique_ptr<FuzzTable> copy;
};

inline QList<QStringList> contentOf(const SpreadModel& table) {
    QList<QStringList> rows;
    for (int row = 0; row <= table.maxRows(); ++row) {
        QStringList cells;
        for (int col = 1; col <= table.maxCols(); ++col)
            cells.append(table.cell(row, col).text);
        rows.append(cells);
    }
    return rows;
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}
