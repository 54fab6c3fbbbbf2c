// Load and save times of the two schedule tables filled to their 120 rows with
// plant-like text. Prints "figure<TAB>value" lines for bench/run-benchmarks.sh.
#include "schedule/ScheduleTables.h"
#include "schedule/SpreadFile.h"
#include "schedule/SpreadModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Rows take these in turn (r % 6), so the saved tables carry text with a double quote and a line
// break among the plain descriptions.
const QStringList Descriptions = {
    QStringLiteral("Day shift start, line 1 and 2"),
    QStringLiteral("Break \"short\" - canteen"),
    QStringLiteral("Lunch, all halls"),
    QStringLiteral("Compressor on for paint shop"),
    QStringLiteral("Night shift handover\nsee board in hall 3"),
    QStringLiteral("Cleaning round"),
};

// Row r of a full table: times a few minutes apart across the day, every kind of
// action, a week pattern and a description.
void fill(SpreadModel& table, ScheduleKind kind) {
    const QStringList buzzer = {QStringLiteral("#####"), QStringLiteral("##-##"),
                                QStringLiteral("#-#-#"), QStringLiteral("3 SEC"),
                                QStringLiteral("10 SEC")};
    const QStringList aux = {QStringLiteral("ON"), QStringLiteral("OFF"), QStringLiteral("ALA"),
                             QStringLiteral("ALB")};
    // The action column cycles through the list for the table's kind: buzzer row 7 takes index 7 %
    // 5 = 2, "#-#-#".
    const QStringList& actions = kind == ScheduleKind::Buzzer ? buzzer : aux;
    // The header row from scheduleHeaders comes first, then ScheduleRows data rows, and replaceAll
    // takes the whole list at once.
    QList<QStringList> rows{scheduleHeaders(kind)};
    for (int r = 0; r < ScheduleRows; ++r) {
        // Each row lies 11 minutes after the one before, from 05:00, and the hour wraps past
        // midnight: row 10 gives 410 minutes, so 06:50; row 110 gives 1510 minutes, hour 25 % 24 =
        // 1, so 01:10.
        const int minute = 5 * 60 + r * 11;
        QStringList row{QStringLiteral("%1:%2")
                            .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
                            .arg(minute % 60, 2, 10, QLatin1Char('0')),
                        actions.at(r % actions.size())};
        // Seven day ticks: "0" where (r + day) % 3 == 0, so row 0 is off on days 0, 3 and 6 and on
        // for the rest.
        for (int day = 0; day < 7; ++day)
            row.append((r + day) % 3 == 0 ? QStringLiteral("0") : QStringLiteral("1"));
        // The 1-based row number after the description makes every row's text different.
        row.append(Descriptions.at(r % Descriptions.size()) + QStringLiteral(" #%1").arg(r + 1));
        rows.append(row);
    }
    table.replaceAll(rows);
}

struct Figures {
    double median, worst;
};

// Sorts its own copy; the median is the element at size / 2, the upper middle for an even count
// (index 25 of 50 rounds), and worst is the largest. Needs at least one value, which rounds >= 1
// ensures.
Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv) {
    // Turns the program's logging categories off, so log output is neither printed nor timed.
    QLoggingCategory::setFilterRules(QStringLiteral("quellmark.*=false"));
    QCoreApplication app(argc, argv);
    // The first argument sets the round count; a non-number or anything below 1 gives 1, no
    // argument gives 50.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;

    SpreadModel buzzerTable(ScheduleRows, ScheduleCols), auxTable(ScheduleRows, ScheduleCols);
    setUpScheduleTable(buzzerTable, ScheduleKind::Buzzer);
    setUpScheduleTable(auxTable, ScheduleKind::Aux);
    fill(buzzerTable, ScheduleKind::Buzzer);
    fill(auxTable, ScheduleKind::Aux);
    SpreadFile grid(buzzerTable), agrid(auxTable);

    QTemporaryDir folder;
    const QString alarm = folder.filePath(QStringLiteral("ALARM.DAT"));
    const QString aux = folder.filePath(QStringLiteral("ALARMAUX.DAT"));
    std::vector<double> saves, loads;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // With && a failed buzzer save skips the aux save; the time is still recorded before the
        // check below.
        const bool saved = grid.save(alarm) && agrid.save(aux);
        saves.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // Reads back the files just written into the same tables.
        const bool loaded = grid.load(alarm) && agrid.load(aux);
        loads.push_back(timer.nsecsElapsed() / 1e6);
        // Any failed round ends the run with status 1 before figures are printed.
        if (!saved || !loaded) {
            std::fprintf(stderr, "save or load failed: %s %s\n", qPrintable(grid.lastError()),
                         qPrintable(agrid.lastError()));
            return 1;
        }
    }
    const Figures save = figures(saves), load = figures(loads);
    std::printf("save two full tables, median ms\t%.2f\n", save.median);
    std::printf("save two full tables, worst ms\t%.2f\n", save.worst);
    std::printf("load two full tables, median ms\t%.2f\n", load.median);
    std::printf("load two full tables, worst ms\t%.2f\n", load.worst);
    // Sizes of the pair written in the last round.
    std::printf("schedule file bytes (both)\t%lld\n",
                QFileInfo(alarm).size() + QFileInfo(aux).size());
    return 0;
}
