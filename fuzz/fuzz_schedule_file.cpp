// Fuzz target: a schedule file's bytes through the CSV reader and the table's
// loader. A file that parses writes back to the same records; a load either
// refuses the file and leaves the table as it was, or fills it so that saving and
// loading again gives the same table.
#include "FuzzCheck.h"

#include "schedule/ScheduleTables.h"
#include "schedule/SpreadCsv.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Fixture {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<SpreadGrid> grid;
    std::unique_ptr<SpreadGrid> copy;
};
// Never destroyed: libFuzzer ends the process with exit(), after Qt's own globals.
Fixture* fixture = nullptr;

QList<QStringList> contentOf(const SpreadGrid& grid) {
    QList<QStringList> rows;
    for (int row = 0; row <= grid.MaxRows(); ++row) {
        QStringList cells;
        for (int col = 1; col <= grid.MaxCols(); ++col)
            cells.append(grid.cellText(row, col));
        rows.append(cells);
    }
    return rows;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every refused file is logged; thousands of lines a second only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("quellmark.*=false"));
    fixture = new Fixture; // lives for the whole run, never destroyed (see below)
    fixture->app = std::make_unique<QApplication>(*argc, *argv);
    fixture->folder = std::make_unique<QTemporaryDir>();
    FUZZ_CHECK(fixture->folder->isValid());
    fixture->grid = std::make_unique<SpreadGrid>();
    fixture->copy = std::make_unique<SpreadGrid>();
    setUpScheduleTable(*fixture->grid, ScheduleKind::Buzzer);
    setUpScheduleTable(*fixture->copy, ScheduleKind::Buzzer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const SpreadCsv::Parsed parsed = SpreadCsv::parse(bytes);
    if (parsed.ok()) {
        const SpreadCsv::Parsed again = SpreadCsv::parse(SpreadCsv::write(parsed.records));
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again.records == parsed.records);
    }

    SpreadGrid& grid = *fixture->grid;
    const QString path = fixture->folder->filePath(QStringLiteral("ALARM.DAT"));
    writeFile(path, bytes);
    const QList<QStringList> before = contentOf(grid);
    if (!grid.LoadFromFile(path)) {
        FUZZ_CHECK(!grid.lastFileError().isEmpty());
        FUZZ_CHECK(contentOf(grid) == before);
        return 0;
    }
    FUZZ_CHECK(parsed.ok());

    const QString savedPath = fixture->folder->filePath(QStringLiteral("SAVED.DAT"));
    FUZZ_CHECK(grid.SaveToFile(savedPath));
    FUZZ_CHECK(fixture->copy->LoadFromFile(savedPath));
    FUZZ_CHECK(contentOf(*fixture->copy) == contentOf(grid));
    return 0;
}
