#include "WeekPlan.h"

#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadModel.h"

#include <QTime>
#include <algorithm>
#include <cmath>

namespace {
constexpr int DayMinutes = 24 * 60;
constexpr int FirstDayColumn = 3; // Mon; columns 1 and 2 hold time and action

struct Item {
    int minute = 0;
    int row = 0;
    QString action;
    QList<bool> ticked; // Monday to Sunday
};

// A weekday box counts as ticked as the dispatch counts it: a number of size 1.
bool isTicked(const QString& text) {
    bool isNumber = false;
    const double value = text.trimmed().toDouble(&isNumber);
    return isNumber && std::fabs(value) == 1.0;
}

QList<Item> itemsOf(const SpreadModel& table) {
    QList<Item> items;
    for (int row = 1; row <= table.maxRows(); ++row) {
        const QTime time =
            QTime::fromString(table.cell(row, 1).text.trimmed(), QStringLiteral("HH:mm"));
        if (!time.isValid())
            continue;
        Item item{time.hour() * 60 + time.minute(), row, table.cell(row, 2).text.trimmed(), {}};
        for (int day = 0; day < 7; ++day)
            item.ticked.append(isTicked(table.cell(row, FirstDayColumn + day).text));
        items.append(item);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.minute < b.minute; });
    return items;
}

// How many rows of the same minute before items[index] are ticked for `weekday`:
// 0 when that item is the one that sounds. Items are in minute order, rows of one
// minute in row order.
int sameMinuteRank(const QList<Item>& items, qsizetype index, int weekday) {
    int rank = 0;
    for (qsizetype i = index - 1; i >= 0 && items.at(i).minute == items.at(index).minute; --i)
        if (items.at(i).ticked.at(weekday))
            ++rank;
    return rank;
}

bool isOn(const QString& action) {
    return action == QLatin1String("ON") || action == QLatin1String("C");
}
bool isOff(const QString& action) {
    return action == QLatin1String("OFF") || action == QLatin1String("O") ||
           action == QLatin1String("ALA") || action == QLatin1String("ALB");
}

bool heldBack(const SpreadModel* holidays, ScheduleKind kind, const QDate& date) {
    return holidays && holidayFor(*holidays, kind, date).has_value();
}

// Whether the relay is on when `date` begins: the last switching item on one of
// the seven days before decides.
bool onAtStartOf(const QDate& date, const QList<Item>& items, const SpreadModel* holidays) {
    for (int back = 1; back <= 7; ++back) {
        const QDate day = date.addDays(-back);
        if (heldBack(holidays, ScheduleKind::Aux, day))
            continue;
        const int weekday = day.dayOfWeek() - 1;
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            const Item& item = items.at(i);
            if (item.ticked.at(weekday) && (isOn(item.action) || isOff(item.action)) &&
                sameMinuteRank(items, i, weekday) == 0)
                return isOn(item.action);
        }
    }
    return false;
}
} // namespace

WeekPlan planWeek(const QDate& day, const SpreadModel& buzzer, const SpreadModel& aux,
                  const SpreadModel* holidays) {
    WeekPlan plan;
    plan.monday = day.addDays(1 - day.dayOfWeek());
    const QList<Item> buzzerItems = itemsOf(buzzer);
    const QList<Item> auxItems = itemsOf(aux);
    int earliest = DayMinutes;
    int latest = -1;
    bool on = onAtStartOf(plan.monday, auxItems, holidays);
    int onSince = 0;
    int onRow = 0;
    for (int d = 0; d < 7; ++d) {
        const QDate date = plan.monday.addDays(d);
        for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux})
            if (holidays)
                if (const auto holiday = holidayFor(*holidays, kind, date))
                    plan.holidays.append({d, kind, holiday->description});
        for (qsizetype i = 0; i < buzzerItems.size(); ++i) {
            const Item& item = buzzerItems.at(i);
            if (!item.ticked.at(d))
                continue;
            plan.marks.append({d, item.minute, ScheduleKind::Buzzer, item.row, item.action,
                               sameMinuteRank(buzzerItems, i, d)});
            earliest = std::min(earliest, item.minute);
            latest = std::max(latest, item.minute);
        }
        const bool auxHeld = heldBack(holidays, ScheduleKind::Aux, date);
        for (qsizetype i = 0; i < auxItems.size(); ++i) {
            const Item& item = auxItems.at(i);
            if (!item.ticked.at(d))
                continue;
            earliest = std::min(earliest, item.minute);
            latest = std::max(latest, item.minute);
            const int rank = sameMinuteRank(auxItems, i, d);
            if (item.action == QLatin1String("ALA") || item.action == QLatin1String("ALB"))
                plan.marks.append({d, item.minute, ScheduleKind::Aux, item.row, item.action, rank});
            if (auxHeld || rank > 0)
                continue;
            if (isOn(item.action) && !on) {
                on = true;
                onSince = item.minute;
                onRow = item.row;
            } else if (isOff(item.action) && on) {
                on = false;
                plan.bars.append({d, onSince, item.minute, onRow});
            }
        }
        if (on) { // carried into the next day
            plan.bars.append({d, onSince, DayMinutes, onRow});
            onSince = 0;
        }
    }
    std::stable_sort(plan.marks.begin(), plan.marks.end(), [](const auto& a, const auto& b) {
        return std::pair(a.day, a.minute) < std::pair(b.day, b.minute);
    });
    const bool carried = std::any_of(plan.bars.cbegin(), plan.bars.cend(), [](const auto& bar) {
        return bar.fromMinute == 0 || bar.toMinute == DayMinutes;
    });
    if (latest >= 0 && !carried) {
        plan.firstHour = std::max(0, earliest / 60 - 1);
        plan.lastHour = std::min(24, latest / 60 + 2);
    }
    return plan;
}
