#include "WeekView.h"

#include "common/Clock.h"
#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int HourLabelWidth = 40;
constexpr int HeaderHeight = 20;
// A week with a day that runs as another weekday says which under the day's date.
constexpr int RunsAsHeaderHeight = 32;
const QColor TodayColour(232, 240, 255);
const QColor HolidayColour(255, 226, 160);
const QColor RunsAsColour(226, 214, 250);
const QColor BuzzerColour(20, 40, 160);
const QColor RelayColour(40, 160, 60);
const QColor PatternColour(220, 110, 0);
const QColor NowColour(220, 0, 0);
const QColor GivesWayColour(150, 150, 150);
// A mark of a row that gives way to another of the same minute stands this much
// lower per rank, so that neither hides the other.
constexpr int RankStep = 12;
// A week with a day that runs as another weekday has a legend below its days.
constexpr int LegendHeight = 18;

// Where things go in a picture of `area`.
struct Geometry {
    QRect area;
    int firstMinute;
    int minutes;
    int header = HeaderHeight;

    double dayWidth() const { return (area.width() - HourLabelWidth) / 7.0; }
    int dayLeft(int day) const { return area.left() + HourLabelWidth + int(day * dayWidth()); }
    // The buzzer's lane is the left half of a day, the relay's the right half.
    QRect lane(int day, ScheduleKind kind) const {
        const int half = int(dayWidth() / 2);
        const int left = dayLeft(day) + (kind == ScheduleKind::Buzzer ? 0 : half);
        return QRect(left, area.top() + header, half, area.height() - header);
    }
    int y(int minute) const {
        const int height = area.height() - header;
        return area.top() + header + int(double(minute - firstMinute) * height / minutes);
    }
    // Where a mark and its label stand: at its minute, lower by its rank.
    int y(const WeekPlan::Mark& mark) const {
        return y(mark.minute) + mark.sameMinuteRank * RankStep;
    }
};

bool hasLegend(const WeekPlan& plan) {
    return !plan.runsAs.isEmpty();
}

// The days and hours of a picture of `area`: all of it, or all above the legend.
Geometry geometryOf(const WeekPlan& plan, const QRect& area) {
    const QRect days = hasLegend(plan) ? area.adjusted(0, 0, 0, -LegendHeight) : area;
    return {days, plan.firstHour * 60, std::max(60, (plan.lastHour - plan.firstHour) * 60),
            hasLegend(plan) ? RunsAsHeaderHeight : HeaderHeight};
}

// "as Sat: Stocktaking": what a lane that runs as another weekday says.
QString runsAsLabel(const WeekPlan::RunsAs& runsAs) {
    return QStringLiteral("as %1: %2").arg(runAsText(runsAs.weekday), runsAs.description);
}

// The same calendar row makes both lanes of the day run as one weekday.
bool sharesTheDay(const WeekPlan& plan, const WeekPlan::RunsAs& runsAs) {
    return std::any_of(plan.runsAs.cbegin(), plan.runsAs.cend(), [&](const auto& other) {
        return other.day == runsAs.day && other.kind != runsAs.kind &&
               other.weekday == runsAs.weekday && other.description == runsAs.description;
    });
}

// What the tints mean, in a line under the days: each day that runs as another
// weekday, then the holidays' tint when the week has one.
void paintLegend(QPainter& painter, const QRect& strip, const WeekPlan& plan) {
    QList<std::pair<QColor, QString>> entries;
    for (const WeekPlan::RunsAs& runsAs : plan.runsAs) {
        const bool wholeDay = sharesTheDay(plan, runsAs);
        if (runsAs.kind == ScheduleKind::Aux && wholeDay)
            continue; // told once for the day
        QString text = plan.monday.addDays(runsAs.day).toString(QStringLiteral("ddd dd.MM "));
        if (!wholeDay)
            text += runsAs.kind == ScheduleKind::Buzzer ? QStringLiteral("buzzer ")
                                                        : QStringLiteral("relay ");
        entries.append({RunsAsColour, text + QStringLiteral("runs ") + runsAsLabel(runsAs)});
    }
    if (!plan.holidays.isEmpty())
        entries.append({HolidayColour, QStringLiteral("holiday: nothing sent")});
    int left = strip.left() + HourLabelWidth;
    for (const auto& [colour, text] : std::as_const(entries)) {
        if (left >= strip.right() - 20)
            break;
        const QRect swatch(left, strip.top() + 4, 14, strip.height() - 8);
        painter.fillRect(swatch, colour);
        painter.setPen(Qt::darkGray);
        painter.drawRect(swatch);
        const QRect label(swatch.right() + 4, strip.top(), strip.right() - swatch.right() - 4,
                          strip.height());
        painter.setPen(Qt::black);
        QRect used;
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, label.width()),
                         &used);
        left = used.right() + 16;
    }
}

// The next mark of each table after `now` in the week, to be drawn bold.
QList<const WeekPlan::Mark*> nextMarks(const WeekPlan& plan, const QDateTime& now) {
    const int today = int(plan.monday.daysTo(now.date()));
    const int nowMinute = now.time().hour() * 60 + now.time().minute();
    QList<const WeekPlan::Mark*> next;
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux})
        for (const WeekPlan::Mark& mark : plan.marks)
            if (mark.kind == kind &&
                std::pair(mark.day, mark.minute) > std::pair(today, nowMinute)) {
                next.append(&mark);
                break;
            }
    return next;
}

// The relay's next switch after `now` (an "ON" or "OFF" that starts or ends a bar;
// not a bar carried over midnight), as {day, minute}; {7, 0} when none.
std::pair<int, int> nextSwitch(const WeekPlan& plan, const QDateTime& now) {
    const std::pair<int, int> after(int(plan.monday.daysTo(now.date())),
                                    now.time().hour() * 60 + now.time().minute());
    std::pair<int, int> next(7, 0);
    for (const WeekPlan::Bar& bar : plan.bars)
        for (const int minute : {bar.fromMinute, bar.toMinute})
            if (minute != 0 && minute != 24 * 60 && std::pair(bar.day, minute) > after)
                next = std::min(next, std::pair(bar.day, minute));
    return next;
}
} // namespace

WeekView::WeekView(const SpreadModel& buzzer, const SpreadModel& aux, const SpreadModel* holidays,
                   QWidget* parent)
    : QWidget(parent), buzzer(&buzzer), aux(&aux), holidays(holidays) {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    clockTimer.setInterval(30 * 1000);
    connect(&clockTimer, &QTimer::timeout, this, &WeekView::tick);
    clockTimer.start();
    refresh();
}

void WeekView::refresh() {
    if (buzzer && aux)
        current = planWeek(qm::clock().now().date(), *buzzer, *aux,
                           holidays ? &holidays->table() : nullptr);
    update();
}

void WeekView::tick() {
    // A new day (midnight) may be a new week, and always moves today's column.
    if (current.monday.addDays(6) < qm::clock().now().date() ||
        current.monday > qm::clock().now().date())
        refresh();
    else
        update();
}

void WeekView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect().adjusted(2, 2, -2, -2));
}

void WeekView::paint(QPainter& painter, const QRect& area) const {
    const Geometry g = geometryOf(current, area);
    const QDateTime now = qm::clock().now();
    const int today = int(current.monday.daysTo(now.date()));
    const int bottom = g.area.bottom();
    painter.setFont(QFont(font().family(), 7));

    if (today >= 0 && today < 7)
        painter.fillRect(QRect(g.dayLeft(today), area.top(), int(g.dayWidth()), g.area.height()),
                         TodayColour);
    for (const WeekPlan::Holiday& holiday : current.holidays) {
        const QRect lane = g.lane(holiday.day, holiday.kind);
        painter.fillRect(lane, HolidayColour);
        painter.setPen(Qt::darkGray);
        painter.drawText(lane.adjusted(2, 2, -2, -2),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, holiday.description);
    }
    for (const WeekPlan::RunsAs& runsAs : current.runsAs) {
        painter.fillRect(g.lane(runsAs.day, runsAs.kind), RunsAsColour);
        // Under the date: across the day when one row is for both lanes, else over
        // its lane.
        const bool wholeDay = sharesTheDay(current, runsAs);
        if (runsAs.kind == ScheduleKind::Aux && wholeDay)
            continue;
        const QRect lane = g.lane(runsAs.day, wholeDay ? ScheduleKind::Buzzer : runsAs.kind);
        const QRect label(lane.left() + 2, area.top() + HeaderHeight - 4,
                          (wholeDay ? int(g.dayWidth()) : lane.width()) - 4,
                          RunsAsHeaderHeight - HeaderHeight + 4);
        painter.fillRect(label, RunsAsColour);
        painter.setPen(Qt::black);
        painter.drawText(label, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(wholeDay ? runsAsLabel(runsAs)
                                                                   : QStringLiteral("as ") +
                                                                         runAsText(runsAs.weekday),
                                                          Qt::ElideRight, label.width()));
    }
    if (hasLegend(current))
        paintLegend(
            painter,
            QRect(area.left(), g.area.bottom() + 1, area.width(), area.bottom() - g.area.bottom()),
            current);
    // The grid: days across, hours down.
    painter.setPen(Qt::lightGray);
    for (int hour = current.firstHour; hour <= current.lastHour; ++hour) {
        const int y = g.y(hour * 60);
        painter.drawLine(area.left() + HourLabelWidth, y, area.right(), y);
        painter.drawText(QRect(area.left(), y - 7, HourLabelWidth - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    }
    painter.setPen(Qt::black);
    for (int day = 0; day < 7; ++day) {
        painter.drawLine(g.dayLeft(day), area.top(), g.dayLeft(day), bottom);
        painter.drawText(QRect(g.dayLeft(day), area.top(), int(g.dayWidth()), HeaderHeight - 2),
                         Qt::AlignCenter,
                         current.monday.addDays(day).toString(QStringLiteral("ddd dd.MM")));
    }
    for (const WeekPlan::Bar& bar : current.bars) {
        const QRect lane = g.lane(bar.day, ScheduleKind::Aux);
        painter.fillRect(
            QRect(QPoint(lane.left() + 4, g.y(std::max(bar.fromMinute, g.firstMinute))),
                  QPoint(lane.right() - 4, g.y(std::min(bar.toMinute, g.firstMinute + g.minutes)))),
            RelayColour);
    }
    QList<const WeekPlan::Mark*> next = nextMarks(current, now);
    // The aux table's next item is a switch of the relay or a pattern, whichever comes first.
    const std::pair<int, int> relaySwitch = nextSwitch(current, now);
    for (const WeekPlan::Mark* mark : std::as_const(next))
        if (mark->kind == ScheduleKind::Aux && std::pair(mark->day, mark->minute) > relaySwitch)
            next.removeOne(mark);
    const bool switchFirst =
        std::none_of(next.cbegin(), next.cend(),
                     [](const WeekPlan::Mark* mark) { return mark->kind == ScheduleKind::Aux; });
    if (switchFirst && relaySwitch.first < 7) {
        const QRect lane = g.lane(relaySwitch.first, ScheduleKind::Aux);
        painter.setPen(QPen(Qt::black, 4));
        const int y = g.y(relaySwitch.second);
        painter.drawLine(lane.left() + 2, y, lane.right() - 2, y);
    }
    for (const WeekPlan::Mark& mark : current.marks) {
        const QRect lane = g.lane(mark.day, mark.kind);
        const bool bold = next.contains(&mark);
        const QColor colour = mark.sameMinuteRank > 0             ? GivesWayColour
                              : mark.kind == ScheduleKind::Buzzer ? BuzzerColour
                                                                  : PatternColour;
        painter.setPen(QPen(colour, bold ? 4 : 2));
        const int y = g.y(mark);
        if (mark.sameMinuteRank > 0) // down from its minute, where the one that sounds stands
            painter.drawLine(lane.left() + 2, g.y(mark.minute), lane.left() + 2, y);
        painter.drawLine(lane.left() + 2, y, lane.left() + 8, y);
        QFont labelFont = painter.font();
        labelFont.setBold(bold);
        painter.setFont(labelFont);
        painter.drawText(QRect(lane.left() + 10, y - 7, lane.width() - 10, 14),
                         Qt::AlignLeft | Qt::AlignVCenter, mark.label);
        labelFont.setBold(false);
        painter.setFont(labelFont);
    }
    const int nowMinute = now.time().hour() * 60 + now.time().minute();
    if (today >= 0 && today < 7 && nowMinute >= g.firstMinute &&
        nowMinute <= g.firstMinute + g.minutes) {
        painter.setPen(QPen(NowColour, 2));
        painter.drawLine(g.dayLeft(today), g.y(nowMinute), g.dayLeft(today) + int(g.dayWidth()),
                         g.y(nowMinute));
    }
}

void WeekView::mousePressEvent(QMouseEvent* event) {
    const Geometry g = geometryOf(current, rect().adjusted(2, 2, -2, -2));
    const QPoint at = event->position().toPoint();
    // The nearest mark within reach, so that of marks standing close the one under
    // the pointer counts.
    const WeekPlan::Mark* hit = nullptr;
    int distance = 7;
    for (const WeekPlan::Mark& mark : current.marks) {
        const QRect lane = g.lane(mark.day, mark.kind);
        const int off = std::abs(at.y() - g.y(mark));
        if (lane.left() <= at.x() && at.x() <= lane.right() && off < distance) {
            hit = &mark;
            distance = off;
        }
    }
    if (hit) {
        emit itemClicked(hit->kind, hit->row);
        return;
    }
    QWidget::mousePressEvent(event);
}
