#include "SchedulerFixture.h"

#include "schedule/SpreadModel.h"

std::unique_ptr<SpreadGrid> makeScheduleTable(int rows) {
    auto grid = std::make_unique<SpreadGrid>(nullptr, rows, 10);
    grid->setRow(-1);
    grid->setCol(1);
    grid->setCellType(CellFormat::time());
    grid->setCol(3);
    grid->setCol2(9);
    grid->setRow2(-1);
    grid->setBlockMode(true);
    grid->setCellType(CellFormat::checkBox());
    grid->setValue(true);
    grid->setBlockMode(false);
    grid->setRow(1);
    grid->setCol(1);
    return grid;
}

void putItem(SpreadGrid& grid, int row, const QString& time, const QString& action,
             const QString& days) {
    grid.cells().setCellText(row, 1, time);
    grid.cells().setCellText(row, 2, action);
    for (int d = 0; d < 7; ++d)
        grid.cells().setCellText(row, 3 + d, days.mid(d, 1));
}

QDateTime at(int day, const QString& hhmmss) {
    return QDateTime(QDate(2026, 12, day), QTime::fromString(hhmmss, QStringLiteral("HH:mm:ss")));
}

SchedulerRig::SchedulerRig(const QDateTime& start, qint16 port) : clock(start) {
    scheduler.setPortNumber(port);
    scheduler.setSendCommand([this](const QString& text) {
        sent.append({clock.now(), text});
        return qm::WriteOutcome::done();
    });
    QObject::connect(&scheduler, &Scheduler::DClockChanged,
                     [this](const QString& t) { DClock = t; });
    QObject::connect(&scheduler, &Scheduler::ACChanged, [this](const QString& t) { AC = t; });
    QObject::connect(&scheduler, &Scheduler::DisplayChanged,
                     [this](const QString& t) { Display = t; });
    QObject::connect(&scheduler, &Scheduler::AlarmChanged, [this](const QString& t) { Alarm = t; });
    QObject::connect(&scheduler, &Scheduler::AlarmUChanged,
                     [this](const QString& t) { AlarmU = t; });
    QObject::connect(&scheduler, &Scheduler::AIDChanged, [this](const QString& t) { AID = t; });
    QObject::connect(&scheduler, &Scheduler::AIDUChanged, [this](const QString& t) { AIDU = t; });
}

QStringList SchedulerRig::sentTexts() const {
    QStringList texts;
    for (const Sent& s : sent)
        texts << s.text;
    return texts;
}

QStringList SchedulerRig::sentAt() const {
    QStringList texts;
    for (const Sent& s : sent)
        texts << s.when.toString(QStringLiteral("HH:mm:ss ")) + s.text;
    return texts;
}

void SchedulerRig::tickUntil(const QDateTime& until) {
    while (clock.now() < until) {
        scheduler.Timer1_Timer();
        clock.advanceMs(800);
    }
}
