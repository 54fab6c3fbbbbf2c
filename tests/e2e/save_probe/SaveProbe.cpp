// qm-save-probe: drives the schedule book's own load and save code for the
// kill tests, which stop it (or the program) with SIGKILL in the middle of saves.
//
//   qm-save-probe write <folder> <A|B>   writes both schedule files with schedule A or B
//   qm-save-probe loop <folder>          loads each file, swaps it to the other
//                                        schedule and saves it, for ever
//   qm-save-probe check <folder> <ref>...  both files must load and equal, table by
//                                        table, the same file in one of the ref folders
//   qm-save-probe canon <from> <to>      loads both files as the program does at
//                                        start-up and saves them to <to>: the bytes the
//                                        program's Save writes for that schedule
//
// <folder> is the QUELMARK folder itself. Exit codes: 0 done, 1 a file differs from
// every reference, 2 a file does not load, 3 usage or a failed save.

#include "schedule/ScheduleBook.h"
#include "schedule/ScheduleTables.h"
#include "schedule/SpreadFile.h"
#include "schedule/SpreadModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr std::array Kinds{ScheduleKind::Buzzer, ScheduleKind::Aux};

QString fileName(ScheduleKind kind) {
    return kind == ScheduleKind::Buzzer ? QStringLiteral("ALARM.DAT")
                                        : QStringLiteral("ALARMAUX.DAT");
}

QString filePath(const QString& folder, ScheduleKind kind) {
    return QDir(folder).filePath(fileName(kind));
}

// One schedule table with its file, shaped as the book shapes it.
struct Table {
    explicit Table(ScheduleKind kind) : cells(ScheduleRows, ScheduleCols) {
        setUpScheduleTable(cells, kind);
    }
    SpreadModel cells;
    SpreadFile file{cells};
};

std::unique_ptr<Table> freshTable(ScheduleKind kind) {
    return std::make_unique<Table>(kind);
}

// Two plainly different schedules of the same size; B moves every time, changes
// the actions and day boxes and quotes its descriptions.
void fillSchedule(Table& table, ScheduleKind kind, QChar variant) {
    static const QStringList buzzer{"#####", "##-##", "#-#-#", "3 SEC", "5 SEC", "15 SEC"};
    static const QStringList aux{"ON", "OFF", "ALA", "ALB"};
    const QStringList& actions = kind == ScheduleKind::Buzzer ? buzzer : aux;
    const bool b = variant == QLatin1Char('B');
    const int filled = b ? 110 : 96;
    SpreadModel& cells = table.cells;
    for (int row = 1; row <= ScheduleRows; ++row) {
        const bool used = row <= filled;
        const int minutes = 5 * 60 + row * (b ? 9 : 11);
        cells.setCellText(row, TimeCol,
                          used ? QStringLiteral("%1:%2")
                                     .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
                                     .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                               : QString());
        cells.setCellText(row, ActionCol,
                          used ? actions.at((row + (b ? 1 : 0)) % actions.size()) : QString());
        for (int day = 0; day < 7; ++day)
            cells.setCellText(row, FirstDayCol + day,
                              ((row + day + (b ? 3 : 0)) % 3 != 0) ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
        cells.setCellText(row, DescriptionCol,
                          !used ? QString()
                          : b   ? QStringLiteral("Bell %1, hall \"B\" – Spätschicht").arg(row)
                                : QStringLiteral("Bell %1 hall A").arg(row));
    }
}

QList<QStringList> tableTexts(const Table& table) {
    const SpreadModel& cells = table.cells;
    QList<QStringList> rows;
    for (int row = 0; row <= cells.maxRows(); ++row) {
        QStringList texts;
        for (int col = 1; col <= cells.maxCols(); ++col)
            texts << cells.cell(row, col).text;
        rows << texts;
    }
    return rows;
}

bool saveTable(Table& table, const QString& path) {
    if (table.file.save(path))
        return true;
    std::fprintf(stderr, "cannot save %s: %s\n", qPrintable(path),
                 qPrintable(table.file.lastError()));
    return false;
}

int writeBoth(const QString& folder, QChar variant) {
    QDir().mkpath(folder);
    for (const ScheduleKind kind : Kinds) {
        auto table = freshTable(kind);
        fillSchedule(*table, kind, variant);
        if (!saveTable(*table, filePath(folder, kind)))
            return 3;
    }
    return 0;
}

// Load, change, save, like an operator's edit and Save, as fast as it goes.
int saveLoop(const QString& folder) {
    std::array<std::unique_ptr<Table>, 2> tables{freshTable(Kinds[0]), freshTable(Kinds[1])};
    std::array<QList<QStringList>, 2> scheduleA;
    for (int i = 0; i < 2; ++i) {
        auto a = freshTable(Kinds[i]);
        fillSchedule(*a, Kinds[i], QLatin1Char('A'));
        scheduleA[i] = tableTexts(*a);
    }
    std::printf("saving\n");
    std::fflush(stdout);
    for (quint64 round = 0;; ++round) {
        for (int i = 0; i < 2; ++i) {
            Table& table = *tables[i];
            const QString path = filePath(folder, Kinds[i]);
            if (!table.file.load(path)) {
                std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(path),
                             qPrintable(table.file.lastError()));
                return 2;
            }
            const bool isA = tableTexts(table) == scheduleA[i];
            fillSchedule(table, Kinds[i], isA ? QLatin1Char('B') : QLatin1Char('A'));
            if (!saveTable(table, path))
                return 3;
        }
    }
}

int checkBoth(const QString& folder, const QStringList& references) {
    int result = 0;
    for (const ScheduleKind kind : Kinds) {
        const QString path = filePath(folder, kind);
        auto table = freshTable(kind);
        if (!table->file.load(path)) {
            std::printf("%s does not load: %s\n", qPrintable(path),
                        qPrintable(table->file.lastError()));
            return 2;
        }
        const QList<QStringList> loaded = tableTexts(*table);
        QString matched;
        for (const QString& reference : references) {
            auto ref = freshTable(kind);
            if (ref->file.load(filePath(reference, kind)) && tableTexts(*ref) == loaded) {
                matched = reference;
                break;
            }
        }
        if (matched.isEmpty()) {
            std::printf("%s equals no reference\n", qPrintable(path));
            result = 1;
        } else {
            std::printf("%s = %s\n", qPrintable(fileName(kind)), qPrintable(matched));
        }
    }
    return result;
}

int canonical(const QString& from, const QString& to) {
    // The book wants the drive; the folder's parent is it.
    const QString drive = QDir(from).absoluteFilePath(QStringLiteral(".."));
    qputenv("QUELLMARK_DRIVE_C", QDir::cleanPath(drive).toLocal8Bit());
    ScheduleBook book(QStringLiteral("C:"));
    book.loadAtStartUp();
    QDir().mkpath(to);
    for (const ScheduleKind kind : Kinds) {
        SpreadFile file(book.table(kind));
        if (!file.save(filePath(to, kind))) {
            std::fprintf(stderr, "cannot save %s: %s\n", qPrintable(filePath(to, kind)),
                         qPrintable(file.lastError()));
            return 3;
        }
    }
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: qm-save-probe write <folder> <A|B> | loop <folder> | "
                         "check <folder> <ref>... | canon <from> <to>\n");
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("write") && args.size() == 3 &&
        (args[2] == QLatin1String("A") || args[2] == QLatin1String("B")))
        return writeBoth(args[1], args[2].at(0));
    if (mode == QLatin1String("loop") && args.size() == 2)
        return saveLoop(args[1]);
    if (mode == QLatin1String("check") && args.size() >= 3)
        return checkBoth(args[1], args.mid(2));
    if (mode == QLatin1String("canon") && args.size() == 3)
        return canonical(args[1], args[2]);
    return usage();
}
