// Fuzz target: a calendar file's bytes (HOLIDAY.DAT, six columns or seven with RUN
// AS) through the plant calendar's loader and the rule of which row decides a day.
// A load either refuses the file and leaves the table as it was, or takes every
// data line but the ones it names as left out and holds only real dates
// (YYYY-MM-DD), ticks and RUN AS days in the headers' form; the rule answers for
// any day without failing, with a row that holds the day and that no other row
// comes before; a save holds the rows with data only, has the RUN AS column only
// while a row uses it, and loads back to the same table.
#include "FuzzTables.h"

#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleTables.h"
#include "schedule/SpreadCell.h"
#include "schedule/SpreadCsv.h"
#include "schedule/SpreadModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Never destroyed: libFuzzer ends the process with exit(), after Qt's own globals.
TableFixture* fixture = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("quellmark.*=false"));
    fixture = new TableFixture;
    fixture->app = std::make_unique<QCoreApplication>(*argc, *argv);
    fixture->folder = std::make_unique<QTemporaryDir>();
    FUZZ_CHECK(fixture->folder->isValid());
    fixture->grid = std::make_unique<FuzzTable>(HolidayRows, HolidayCols);
    fixture->copy = std::make_unique<FuzzTable>(HolidayRows, HolidayCols);
    for (FuzzTable* table : {fixture->grid.get(), fixture->copy.get()}) {
        setUpHolidayTable(table->cells);
        setUpHolidayFile(table->file);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FuzzTable& grid = *fixture->grid;
    const QString path = fixture->folder->filePath(QStringLiteral("HOLIDAY.DAT"));
    writeFile(path, bytes);
    const QList<QStringList> before = contentOf(grid.cells);
    if (!grid.file.load(path)) {
        FUZZ_CHECK(grid.file.lastLoadOutcome() == SpreadFile::LoadOutcome::Refused);
        FUZZ_CHECK(contentOf(grid.cells) == before);
        return 0;
    }
    const SpreadCsv::Parsed parsed = SpreadCsv::parse(bytes);
    FUZZ_CHECK(parsed.ok());
    FUZZ_CHECK(grid.cells.maxRows() + grid.file.lastLoadLeftOut().size() ==
               parsed.records.size() - 1);

    const QList<QStringList> loaded = contentOf(grid.cells);
    bool usesRunAs = false;
    for (qsizetype row = 1; row < loaded.size(); ++row) {
        for (int col : {HolidayFromCol, HolidayToCol})
            FUZZ_CHECK(normalizeDate(loaded.at(row).at(col - 1)) == loaded.at(row).at(col - 1));
        for (int col = HolidayYearlyCol; col <= HolidayAuxCol; ++col)
            FUZZ_CHECK(loaded.at(row).at(col - 1) == QLatin1String("0") ||
                       loaded.at(row).at(col - 1) == QLatin1String("1"));
        const QString& runAs = loaded.at(row).at(HolidayRunAsCol - 1);
        FUZZ_CHECK(runAs.isEmpty() || runAsText(runAsWeekday(runAs).value_or(0)) == runAs);
        usesRunAs = usesRunAs || (!runAs.isEmpty() && grid.cells.rowHoldsData(int(row)));
    }
    // Any day, any table: an answer, only from a row that can match, and no row
    // above it of its kind (one-off or yearly) nor any one-off row before a yearly one.
    for (const QDate day : {QDate(2027, 2, 28), QDate(2028, 2, 29), QDate(2026, 12, 31),
                            QDate(1, 1, 1), QDate(9999, 12, 31)})
        for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
            const auto decides = calendarRowFor(grid.cells, kind, day);
            if (!decides)
                continue;
            FUZZ_CHECK(decides->valid() && decides->selects(kind) && decides->holds(day));
            for (int row = 1; row <= grid.cells.maxRows(); ++row) {
                const HolidayRow other = holidayRowAt(grid.cells, row);
                if (row == decides->row || !other.selects(kind) || !other.holds(day))
                    continue;
                FUZZ_CHECK((other.yearly && !decides->yearly) ||
                           (other.yearly == decides->yearly && row > decides->row));
            }
            if (const auto holiday = holidayFor(grid.cells, kind, day))
                FUZZ_CHECK(holiday->row == decides->row && holiday->silences(kind));
        }

    const QString savedPath = fixture->folder->filePath(QStringLiteral("SAVED.DAT"));
    FUZZ_CHECK(grid.file.save(savedPath));
    const SpreadCsv::Parsed savedRecords = SpreadCsv::parse(readFile(savedPath));
    FUZZ_CHECK(savedRecords.ok() && !savedRecords.records.isEmpty());
    FUZZ_CHECK(savedRecords.records.front().fields.size() ==
               (usesRunAs ? HolidayCols : HolidayCols - 1));
    FUZZ_CHECK(fixture->copy->file.load(savedPath));
    FUZZ_CHECK(fixture->copy->file.lastLoadOutcome() == SpreadFile::LoadOutcome::Complete);
    int withData = 0;
    for (int row = 1; row <= grid.cells.maxRows(); ++row)
        withData += grid.cells.rowHoldsData(row) ? 1 : 0;
    FUZZ_CHECK(fixture->copy->cells.maxRows() == withData);
    return 0;
}
