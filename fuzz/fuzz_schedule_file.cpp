// Fuzz target: a schedule file's bytes through the CSV reader and the table's
// loader, in every form the loader takes (commas or semicolons, quotes, AM/PM
// times, TRUE/FALSE ticks, bad lines among good ones). Records that were read write
// back to the same fields; a load either refuses the file and leaves the table as
// it was, or takes every data line but the ones it names as left out, holds only
// the program's own cell forms, and saves so that loading again gives the same
// table.
#include "FuzzTables.h"

#include "schedule/ScheduleTables.h"
#include "schedule/SpreadCsv.h"
#include "schedule/SpreadModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Never destroyed: libFuzzer ends the process with exit(), after Qt's own globals.
TableFixture* fixture = nullptr;

// The program's own time text: "HH:MM" on the 24-hour clock, or empty.
bool isOwnTime(const QString& text) {
    static const QRegularExpression own(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return text.isEmpty() || own.match(text).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Every refused file is logged; thousands of lines a second only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("quellmark.*=false"));
    fixture = new TableFixture; // lives for the whole run, never destroyed (see below)
    fixture->app = std::make_unique<QCoreApplication>(*argc, *argv);
    fixture->folder = std::make_unique<QTemporaryDir>();
    FUZZ_CHECK(fixture->folder->isValid());
    fixture->grid = std::make_unique<FuzzTable>(ScheduleRows, ScheduleCols);
    fixture->copy = std::make_unique<FuzzTable>(ScheduleRows, ScheduleCols);
    setUpScheduleTable(fixture->grid->cells, ScheduleKind::Buzzer);
    setUpScheduleTable(fixture->copy->cells, ScheduleKind::Buzzer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const SpreadCsv::Parsed parsed = SpreadCsv::parse(bytes);
    if (parsed.ok()) {
        int lastLine = 0;
        bool allRead = true;
        QList<QStringList> fields;
        for (const SpreadCsv::Record& record : parsed.records) {
            FUZZ_CHECK(record.line > lastLine);
            lastLine = record.line;
            allRead = allRead && record.ok();
            fields.append(record.fields);
        }
        if (allRead) {
            // The program writes commas whatever the file it read had.
            const SpreadCsv::Parsed again =
                SpreadCsv::parse(SpreadCsv::write(fields), QLatin1Char(','));
            FUZZ_CHECK(again.ok());
            QList<QStringList> againFields;
            for (const SpreadCsv::Record& record : again.records) {
                FUZZ_CHECK(record.ok());
                againFields.append(record.fields);
            }
            FUZZ_CHECK(againFields == fields);
        }
    }

    FuzzTable& grid = *fixture->grid;
    const QString path = fixture->folder->filePath(QStringLiteral("ALARM.DAT"));
    writeFile(path, bytes);
    const QList<QStringList> before = contentOf(grid.cells);
    if (!grid.file.load(path)) {
        FUZZ_CHECK(!grid.file.lastError().isEmpty());
        FUZZ_CHECK(grid.file.lastLoadOutcome() == SpreadFile::LoadOutcome::Refused);
        FUZZ_CHECK(contentOf(grid.cells) == before);
        return 0;
    }
    FUZZ_CHECK(parsed.ok());
    const qsizetype leftOut = grid.file.lastLoadLeftOut().size();
    FUZZ_CHECK(grid.cells.maxRows() + leftOut == parsed.records.size() - 1);
    FUZZ_CHECK(grid.file.lastLoadOutcome() == (leftOut == 0 ? SpreadFile::LoadOutcome::Complete
                                                            : SpreadFile::LoadOutcome::Partial));
    const QList<QStringList> loaded = contentOf(grid.cells);
    for (qsizetype row = 1; row < loaded.size(); ++row) {
        FUZZ_CHECK(isOwnTime(loaded.at(row).at(TimeCol - 1)));
        for (int col = FirstDayCol; col <= LastDayCol; ++col)
            FUZZ_CHECK(loaded.at(row).at(col - 1) == QLatin1String("0") ||
                       loaded.at(row).at(col - 1) == QLatin1String("1"));
    }

    const QString savedPath = fixture->folder->filePath(QStringLiteral("SAVED.DAT"));
    FUZZ_CHECK(grid.file.save(savedPath));
    FUZZ_CHECK(fixture->copy->file.load(savedPath));
    FUZZ_CHECK(fixture->copy->file.lastLoadOutcome() == SpreadFile::LoadOutcome::Complete);
    FUZZ_CHECK(contentOf(fixture->copy->cells) == loaded);
    return 0;
}
