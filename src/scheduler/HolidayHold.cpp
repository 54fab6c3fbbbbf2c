// The holiday check of the dispatch: an item that falls due on a plant holiday of
// its table is held back, not sent and not counted.
#include "Scheduler.h"

#include "common/Clock.h"
#include "common/Logging.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/ScheduleKind.h"
#include "schedule/SpreadModel.h"

void Scheduler::setHolidays(const SpreadModel* holidays) {
    holidayTable = holidays;
}

bool Scheduler::heldBackByHoliday(ScheduleKind kind, const DueItem& item, const QDate& day,
                                  const QString& nowKey) {
    if (!holidayTable)
        return false;
    const std::optional<HolidayRow> holiday = holidayFor(*holidayTable, kind, day);
    if (!holiday)
        return false;
    qCInfo(lcScheduler).noquote() << QStringLiteral("%1 %2 row %3 \"%4\": held back: holiday %5")
                                         .arg(nowKey, scheduleLogName(kind))
                                         .arg(item.row)
                                         .arg(item.action, holiday->description);
    emit statusTextChanged(QStringLiteral("HOLIDAY ") + holiday->description);
    emit itemHandled(qm::clock().now(), kind, item.row, item.action, {}, QStringLiteral("holiday"),
                     holiday->description);
    return true;
}
