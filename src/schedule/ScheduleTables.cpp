/*
 * Builds the shape of the schedule and holiday tables: header texts in row 0, per-column cell
 * formats, tab-ended choice lists and data file paths. formatColumn and fillColumn set every
 * existing row and also the column default, so rows added later match. setUpHolidayTable sets the
 * row count first so those loops reach every row. setUpHolidayRow repeats the per-row part for one
 * row and has to stay in step with it. setUpHolidayFile sets how the holidays file reads and
 * writes.
 */
#include "ScheduleTables.h"

#include "DispatchRules.h"
#include "HolidayCalendar.h"
#include "SpreadFile.h"
#include "SpreadFileValues.h"
#include "SpreadModel.h"
#include "common/PlatformPaths.h"

namespace {
// Gives the choices "1 SEC" to "15 SEC".
constexpr int BuzzerDurations = 15; // "1 SEC" to "15 SEC"
// The separator of the grid's choice lists (AlarmCode::TabChar, one tab).
const QString Tab = QStringLiteral("\t");

// Every row of column `col`, and the rows the table grows later, take `format`.
void formatColumn(SpreadModel& table, int col, const CellFormat& format) {
    // Row 0 holds the headers and is not touched by these loops.
    for (int row = 1; row <= table.maxRows(); ++row)
        table.setCellFormat(row, col, format);
    table.setColumnDefaultFormat(col, format);
}

// The same for the text (a box's tick).
void fillColumn(SpreadModel& table, int col, const QString& text) {
    for (int row = 1; row <= table.maxRows(); ++row)
        table.setCellText(row, col, text);
    table.setColumnDefaultText(col, text);
}

void writeHeaders(SpreadModel& table, const QStringList& headers) {
    // Header i of the list goes to column i + 1 of row 0.
    for (int col = 1; col <= headers.size(); ++col)
        table.setCellText(0, col, headers.at(col - 1));
}

const QString Ticked = QStringLiteral("1");
const QString Clear = QStringLiteral("0");
} // namespace

QStringList scheduleHeaders(ScheduleKind kind) {
    const QString action =
        kind == ScheduleKind::Buzzer ? QStringLiteral("Alarm") : QStringLiteral("O/C");
    return QStringList{QStringLiteral("TIME"), action} + weekdayHeaders() +
           QStringList{QStringLiteral("DESCRIPTION")};
}

QString scheduleChoiceList(ScheduleKind kind) {
    // The ending Tab + Tab makes the last choice empty. After CellFormat::choice drops the
    // trailing piece, the choices are ON, OFF, ALA, ALB and "".
    if (kind == ScheduleKind::Aux)
        return QStringLiteral("ON") + Tab + QStringLiteral("OFF") + Tab + QStringLiteral("ALA") +
               Tab + QStringLiteral("ALB") + Tab + Tab;
    // The leading Tab makes the first choice empty. The three patterns come next, then the
    // durations, each followed by one tab.
    QString list = Tab + QStringLiteral("#####") + Tab + QStringLiteral("##-##") + Tab +
                   QStringLiteral("#-#-#") + Tab;
    for (int seconds = 1; seconds <= BuzzerDurations; ++seconds)
        list += QString::number(seconds) + QStringLiteral(" SEC") + Tab;
    return list;
}

void setUpScheduleTable(SpreadModel& table, ScheduleKind kind) {
    writeHeaders(table, scheduleHeaders(kind));
    // TIME cells use a 24-hour clock with no seconds.
    formatColumn(table, TimeCol, CellFormat::time(true, false));
    formatColumn(table, ActionCol, CellFormat::choice(scheduleChoiceList(kind), true));
    for (int col = FirstDayCol; col <= LastDayCol; ++col) {
        formatColumn(table, col, CellFormat::checkBox(true));
        // "1" is the ticked value of a check box, so every weekday starts ticked.
        fillColumn(table, col, Ticked);
    }
}

QString scheduleFilePath(const QString& DataDrive, ScheduleKind kind) {
    return qm::dataPath(DataDrive, kind == ScheduleKind::Buzzer
                                       ? QStringLiteral("\\QUELMARK\\ALARM.DAT")
                                       : QStringLiteral("\\QUELMARK\\ALARMAUX.DAT"));
}

QStringList holidayHeaders() {
    return {QStringLiteral("FROM"),       QStringLiteral("TO"),  QStringLiteral("YEARLY"),
            QStringLiteral("BUZZER"),     QStringLiteral("AUX"), QStringLiteral("RUN AS"),
            QStringLiteral("DESCRIPTION")};
}

QString runAsChoiceList() {
    return Tab + weekdayHeaders().join(Tab) + Tab;
}

void setUpHolidayTable(SpreadModel& table) {
    // The row count is set before formatting so that the column loops cover HolidayRows rows.
    table.setMaxRows(HolidayRows);
    writeHeaders(table, holidayHeaders());
    for (int col : {HolidayFromCol, HolidayToCol})
        formatColumn(table, col, CellFormat::date());
    for (int col : {HolidayYearlyCol, HolidayBuzzerCol, HolidayAuxCol}) {
        formatColumn(table, col, CellFormat::checkBox(true));
        // YEARLY starts clear, while BUZZER and AUX start ticked.
        fillColumn(table, col, col == HolidayYearlyCol ? Clear : Ticked);
    }
    // The editable flag is false, so RUN AS takes only a listed day or the empty choice.
    formatColumn(table, HolidayRunAsCol, CellFormat::choice(runAsChoiceList(), false));
}

void setUpHolidayRow(SpreadModel& table, int row) {
    for (int col : {HolidayFromCol, HolidayToCol})
        table.setCellFormat(row, col, CellFormat::date());
    for (int col : {HolidayYearlyCol, HolidayBuzzerCol, HolidayAuxCol}) {
        table.setCellFormat(row, col, CellFormat::checkBox(true));
        table.setCellText(row, col, col == HolidayYearlyCol ? Clear : Ticked);
    }
    table.setCellFormat(row, HolidayRunAsCol, CellFormat::choice(runAsChoiceList(), false));
}

void setUpHolidayFile(SpreadFile& file) {
    // The holidays are a list, not a timetable: their file holds the rows in use.
    file.setSaveFilledRowsOnly(true);
    file.setOptionalColumn(HolidayRunAsCol);
    // Each RUN AS value read from the file is passed through runAsWeekday. Text that is not a
    // weekday gives an empty value plus a problem message; a weekday is stored as runAsText writes
    // it.
    file.setColumnReader(HolidayRunAsCol, [](const QString& value) -> SpreadFileValues::Reading {
        const std::optional<int> weekday = runAsWeekday(value);
        if (!weekday)
            return {QString(),
                    QStringLiteral("\"%1\" is not a weekday (Mon to Sun) to run as").arg(value)};
        return {runAsText(*weekday), {}};
    });
}

QString holidayFilePath(const QString& DataDrive) {
    return qm::dataPath(DataDrive, QStringLiteral("\\QUELMARK\\HOLIDAY.DAT"));
}
