/*
 * Lays out one week of a WeekPlan inside a given rectangle and paints it. The constructor sets
 * fonts, the header, legend and day areas, today's column and the relay's next switch. It then
 * calls layOutTexts, which fills drawnTexts, and layOutItems, which turns marks and switches into
 * drawnItems and places their labels around those texts. paint draws only from that stored layout,
 * and itemAt, describe, laneNoteAt and unlabelled answer queries from it, so a new size, font or
 * time needs a new scene.
 */
#include "WeekScene.h"

#include "schedule/HolidayCalendar.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {
// The first four colours fill the today column, holiday lanes and runs-as lanes under everything
// else. The rest colour ticks, bars, the now line and the hour lines.
const QColor TodayColour(232, 240, 255);
const QColor TodayFrameColour(30, 90, 200);
const QColor HolidayColour(255, 226, 160);
const QColor RunsAsColour(226, 214, 250);
const QColor BuzzerColour(20, 40, 160);
const QColor RelayColour(40, 160, 60);
const QColor SwitchColour(0, 90, 20);
const QColor PatternColour(220, 110, 0);
const QColor NowColour(220, 0, 0);
const QColor GivesWayColour(150, 150, 150);
const QColor HourLineColour(210, 210, 210);
// A label stands on a light box so that lines and bars under it do not strike it out.
const QColor LabelBackground(255, 255, 255, 200);
// A bar ending at this minute was carried past midnight; a bar starting at 0 was carried in from
// the day before.
constexpr int DayMinutes = 24 * 60;

// Zero-padded hours and minutes: 545 gives "09:05" and 1440 gives "24:00", the last hour's label.
QString timeText(int minute) {
    return QStringLiteral("%1:%2")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// "as Sat: Stocktaking": what a lane that runs as another weekday says.
QString runsAsLabel(const WeekPlan::RunsAs& runsAs) {
    // Combines the weekday text with the calendar row's description.
    return QStringLiteral("as %1: %2").arg(runAsText(runsAs.weekday), runsAs.description);
}

// The same calendar row makes both lanes of the day run as one weekday.
bool sharesTheDay(const WeekPlan& plan, const WeekPlan::RunsAs& runsAs) {
    // True when the buzzer and aux entries of one day name the same weekday and description. Only
    // the buzzer entry is then shown, and it stands for the whole day column.
    return std::any_of(plan.runsAs.cbegin(), plan.runsAs.cend(), [&](const auto& other) {
        return other.day == runsAs.day && other.kind != runsAs.kind &&
               other.weekday == runsAs.weekday && other.description == runsAs.description;
    });
}

// The words of `text` in lines no wider than `width`, at most `maxLines` of them (0:
// any number); a word wider than a line is cut between characters when `elide` is
// false, else the last line ends in "…" when the text does not fit.
QStringList wrapWords(const QString& text, qreal width, int maxLines, bool elide,
                      const std::function<qreal(const QString&)>& measure) {
    // Greedy wrapping: each word joins the current line while the measured result fits, else it
    // starts a new line.
    QStringList lines;
    QString line;
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words.at(w);
        // With elide, the first word that cannot fit on any line ends the wrapping. The remaining
        // words go into one line, which the loop at the end shortens.
        if (elide && measure(word) > width) {
            // A word wider than a line: the rest of the text in one shortened line.
            if (!line.isEmpty())
                lines.append(line);
            line = words.mid(w).join(QLatin1Char(' '));
            break;
        }
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (measure(longer) <= width) {
            line = longer;
            continue;
        }
        // The full line is kept and the word opens the next one.
        if (!line.isEmpty())
            lines.append(line);
        line = word;
        // Without elide, an overlong word is cut into fitting pieces, keeping at least one
        // character each. With room for three letters, "ABCDEFG" gives "ABC" and "DEF", and "G"
        // carries on as the open line.
        while (!elide && measure(line) > width && line.size() > 1) {
            qsizetype keep = line.size() - 1;
            while (keep > 1 && measure(line.left(keep)) > width)
                --keep;
            lines.append(line.left(keep));
            line = line.mid(keep);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    if (maxLines > 0 && lines.size() > maxLines) {
        const QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, maxLines - 1);
        lines.append(rest);
    }
    if (elide)
        for (QString& l : lines)
            if (measure(l) > width)
                l = elideToWidth(l, width, measure);
    // Empty lines are dropped so they take no row in the lane.
    lines.removeAll(QString());
    return lines;
}

// The metrics are built for the target device and captured by value, so widths match that device's
// resolution.
std::function<qreal(const QString&)> measurer(const QFont& font, QPaintDevice* device) {
    return [metrics = QFontMetricsF(font, device)](const QString& text) {
        return metrics.horizontalAdvance(text);
    };
}

// Short weekday name followed by day and month, as in the header and the tooltips.
QString dayName(const QDate& date) {
    return date.toString(QStringLiteral("ddd dd.MM"));
}
} // namespace

WeekScene::WeekScene(const WeekPlan& plan, const QRectF& area, const QFont& font,
                     QPaintDevice* device, const WeekPaintOptions& options)
    : plan(plan), options(options), whole(area) {
    // Scale from logical pixels at 96 dpi: 1.0 on a 96 dpi device, 2.0 at 192. Every length below
    // is multiplied by px.
    px = device ? device->logicalDpiY() / 96.0 : 1.0;
    smallFont = font;
    hourFont = font;
    if (options.forPrint) {
        smallFont.setPointSizeF(7);
        hourFont.setPointSizeF(8);
    } else {
        // A larger window shows larger type, a step per 200 pixels of height.
        const qreal size =
            std::clamp(7.0 + std::floor((area.height() / px - 300) / 200), 7.0, 10.0);
        // For example, 700 logical pixels of height give 7 + floor(400 / 200) = 9 points. Anything
        // under 500 stays at 7, and 1100 or more is clamped to 10.
        smallFont.setPointSizeF(size);
        hourFont.setPointSizeF(size);
    }
    lineHeight = QFontMetricsF(smallFont, device).height();
    // The column must hold the widest hour label, because timeText always gives two-digit hours.
    hourColumn =
        QFontMetricsF(hourFont, device).horizontalAdvance(QStringLiteral("24:00")) + 6 * px;
    headerHeight = lineHeight + 6 * px;
    // A second header row holds the runs-as headers, only when some day runs as another weekday.
    if (!plan.runsAs.isEmpty())
        headerHeight += lineHeight + 2 * px;
    firstMinute = plan.firstHour * 60;
    // At least one hour, so y() never divides by zero when firstHour equals lastHour.
    minutes = std::max(60, (plan.lastHour - plan.firstHour) * 60);
    if (!options.forPrint && options.now.isValid()) {
        const qint64 d = plan.monday.daysTo(options.now.date());
        // Today is the column index 0 to 6 when now falls in this week, else -1. Printing never
        // marks a today.
        today = d >= 0 && d < 7 ? int(d) : -1;
    }

    // On the screen a line under the days tells what the tints mean; on paper the
    // page carries the legend.
    if (!options.forPrint) {
        // Legend entries must exist before layOutTexts places them, and before the legend strip's
        // height is known.
        for (const WeekPlan::RunsAs& runsAs : plan.runsAs) {
            const bool wholeDay = sharesTheDay(plan, runsAs);
            if (runsAs.kind == ScheduleKind::Aux && wholeDay)
                continue; // told once for the day
            QString text = dayName(plan.monday.addDays(runsAs.day)) + QLatin1Char(' ');
            if (!wholeDay)
                text += runsAs.kind == ScheduleKind::Buzzer ? QStringLiteral("buzzer ")
                                                            : QStringLiteral("relay ");
            legend.append({RunsAsColour, text + QStringLiteral("runs ") + runsAsLabel(runsAs)});
        }
        if (!plan.holidays.isEmpty())
            legend.append({HolidayColour, QStringLiteral("holiday: nothing sent")});
    }
    // Without legend entries the strip has no height and the days area reaches the bottom.
    const qreal legendHeight = legend.isEmpty() ? 0 : lineHeight + 6 * px;
    legendStrip = QRectF(area.left(), area.bottom() - legendHeight, area.width(), legendHeight);
    daysArea = QRectF(area.left() + hourColumn, area.top() + headerHeight,
                      area.width() - hourColumn, area.height() - headerHeight - legendHeight);

    // The relay's next switch after now (an "ON" or "OFF" that starts or ends a bar;
    // not a bar carried over midnight).
    if (today >= 0) {
        // Pairs compare day first, then minute. A switch later today or on any later day counts;
        // one at this very minute does not.
        const std::pair<int, int> after(today, options.now.time().hour() * 60 +
                                                   options.now.time().minute());
        // Minutes 0 and 1440 are the edges of carried bars, not switches, so they are skipped.
        for (const WeekPlan::Bar& bar : plan.bars)
            for (const int minute : {bar.fromMinute, bar.toMinute})
                if (minute != 0 && minute != DayMinutes && std::pair(bar.day, minute) > after)
                    nextRelaySwitch = std::min(nextRelaySwitch, std::pair(bar.day, minute));
    }
    // Texts come first, because layOutItems uses them as obstacles when placing labels.
    layOutTexts(device);
    layOutItems(device);
}

QRectF WeekScene::dayColumn(int day) const {
    // Seven equal columns across the days area.
    const qreal width = daysArea.width() / 7;
    return QRectF(daysArea.left() + day * width, daysArea.top(), width, daysArea.height());
}

QRectF WeekScene::lane(int day, ScheduleKind kind) const {
    QRectF column = dayColumn(day);
    column.setWidth(column.width() / 2);
    // The left half of a column is the buzzer lane, the right half the aux lane.
    return kind == ScheduleKind::Buzzer ? column : column.translated(column.width(), 0);
}

qreal WeekScene::y(int minute) const {
    // A linear mapping of minutes. With hours 6 to 18, noon (720) lands halfway down. Minutes
    // before firstMinute map above the area.
    return daysArea.top() + double(minute - firstMinute) * daysArea.height() / minutes;
}

// The texts around the items: the days' names, the special days' headers, the
// hour numbers and the holidays' descriptions, none over another.
void WeekScene::layOutTexts(QPaintDevice* device) {
    const auto measure = measurer(smallFont, device);
    QFont bold = smallFont;
    bold.setBold(true);
    const auto measureBold = measurer(bold, device);
    for (int day = 0; day < 7; ++day) {
        const QRectF column = dayColumn(day);
        const QRectF cell(column.left() + px, whole.top(), column.width() - 2 * px,
                          lineHeight + 6 * px);
        const QDate date = plan.monday.addDays(day);
        // Today's header is drawn bold, so it must be measured bold.
        const auto& width = day == today ? measureBold : measure;
        // The date when there is room, else the weekday alone.
        QString text = dayName(date);
        // Fallbacks in order: the date, then the weekday alone, then an elided weekday.
        if (width(text) > cell.width())
            text = date.toString(QStringLiteral("ddd"));
        if (width(text) > cell.width())
            text = elideToWidth(text, cell.width(), width);
        drawnTexts.append(
            {TextRole::DayHeader, cell, text, day == today ? Qt::white : Qt::black, day == today});
    }
    for (const WeekPlan::RunsAs& runsAs : plan.runsAs) {
        const bool wholeDay = sharesTheDay(plan, runsAs);
        if (runsAs.kind == ScheduleKind::Aux && wholeDay)
            continue;
        // A whole-day header starts at the buzzer lane but spans the full column width.
        const QRectF lane = this->lane(runsAs.day, wholeDay ? ScheduleKind::Buzzer : runsAs.kind);
        const QRectF cell(lane.left() + 2 * px, whole.top() + lineHeight + 6 * px,
                          (wholeDay ? dayColumn(runsAs.day).width() : lane.width()) - 4 * px,
                          lineHeight + 2 * px);
        const QString shortText = QStringLiteral("as ") + runAsText(runsAs.weekday);
        QString text = wholeDay ? runsAsLabel(runsAs) : shortText;
        // The long whole-day text falls back to "as" plus the weekday; on paper it is never
        // elided.
        if (measure(text) > cell.width())
            text = shortText;
        if (measure(text) > cell.width() && !options.forPrint)
            text = elideToWidth(text, cell.width(), measure);
        drawnTexts.append({TextRole::RunsAsHeader, cell, text, Qt::black});
    }
    // Hour numbers: as many as fit, on whole steps of hours; the first stands under
    // its line and the last above it, so that neither leaves the picture.
    const QFontMetricsF hours(hourFont, device);
    const qreal hourHeight = hours.height();
    // Pixels per hour. The step loop picks the smallest step whose labels are at least a text
    // height plus px apart. With a height of 14 at px 1 and 10 per hour, step 1 gives 10 < 15 and
    // step 2 gives 20, so the step is 2. If nothing fits, the step ends as 24.
    const qreal perHour = daysArea.height() * 60 / minutes;
    int step = 1;
    for (const int s : {1, 2, 3, 4, 6, 12, 24}) {
        step = s;
        if (perHour * s >= hourHeight + px)
            break;
    }
    const QColor hourColour = options.forPrint ? Qt::black : QColor(90, 90, 90);
    QList<int> labelled;
    for (int hour = plan.firstHour; hour <= plan.lastHour; hour += step)
        labelled.append(hour);
    // The last hour is always requested. With hours 6 to 19 and step 2, the list is 6, 8 … 18 and
    // then 19.
    if (labelled.last() != plan.lastHour)
        labelled.append(plan.lastHour);
    QList<Text> numbers;
    for (const int hour : std::as_const(labelled)) {
        const qreal at = y(hour * 60);
        qreal top = at - hourHeight / 2;
        if (hour == plan.firstHour)
            top = at;
        else if (hour == plan.lastHour)
            top = at - hourHeight;
        // Keeps every number between the picture's top and the days area's bottom.
        top = std::clamp(top, whole.top(), daysArea.bottom() - hourHeight);
        const QRectF rect(whole.left(), top, hourColumn - 4 * px, hourHeight);
        // The last hour always shows: the one before it gives way.
        while (!numbers.isEmpty() && numbers.last().rect.intersects(rect) &&
               hour == plan.lastHour && numbers.size() > 1)
            numbers.removeLast();
        // Any other hour that would overlap the number before it is skipped. That includes the
        // last hour when only the first number is left to collide with.
        if (!numbers.isEmpty() && numbers.last().rect.intersects(rect))
            continue;
        numbers.append({TextRole::HourNumber, rect, timeText(hour * 60), hourColour});
    }
    drawnTexts.append(numbers);
    // A holiday's description at the top of its lane, in as many lines as it needs
    // (on the screen three at most, the last with "…" when it is longer).
    for (const WeekPlan::Holiday& holiday : plan.holidays) {
        const QRectF lane = this->lane(holiday.day, holiday.kind);
        const qreal width = lane.width() - 4 * px;
        // On paper all lines are kept and overlong words are cut. On screen at most three lines
        // are kept, with elision.
        const int maxLines = options.forPrint ? 0 : 3;
        const QStringList lines =
            wrapWords(holiday.description, width, maxLines, !options.forPrint, measure);
        qreal top = lane.top() + 2 * px;
        for (const QString& line : lines) {
            // Lines that would pass the lane's bottom are dropped.
            if (top + lineHeight > lane.bottom())
                break;
            const qreal w = measure(line);
            drawnTexts.append({TextRole::HolidayText,
                               QRectF(lane.center().x() - w / 2, top, w, lineHeight), line,
                               QColor(110, 80, 0)});
            top += lineHeight;
        }
    }
    if (!legend.isEmpty()) {
        // Each entry is an 18 px swatch gap, its text and a 16 px gap. Entries stop when under 20
        // px remain. paintLegend finds the swatch by going 18 px left of the text.
        qreal left = legendStrip.left() + hourColumn;
        for (const auto& [colour, text] : std::as_const(legend)) {
            const qreal room = legendStrip.right() - left - 18 * px;
            if (room < 20 * px)
                break;
            const QString shown = elideToWidth(text, room, measure);
            if (shown.isEmpty())
                break;
            const QRectF rect(left + 18 * px, legendStrip.top() + 3 * px, measure(shown),
                              lineHeight);
            drawnTexts.append({TextRole::Legend, rect, shown, Qt::black});
            left = rect.right() + 16 * px;
        }
    }
}

void WeekScene::layOutItems(QPaintDevice* device) {
    QFont bold = smallFont;
    bold.setBold(true);
    const auto measure = measurer(smallFont, device);
    const auto measureBold = measurer(bold, device);
    // Only used when today is set, which already requires a valid now.
    const int nowMinute =
        options.now.isValid() ? options.now.time().hour() * 60 + options.now.time().minute() : 0;

    // The next mark of each table after now that puts letters on the line; of the
    // aux table a switch of the relay may come first.
    std::pair<int, int> nextOf[2] = {{7, 0}, {7, 0}};
    // The array is indexed by whether the mark is aux: 0 for buzzer, 1 for aux. (7, 0) lies past
    // every day, so it means none found.
    if (today >= 0)
        for (const WeekPlan::Mark& mark : plan.marks) {
            auto& next = nextOf[mark.kind == ScheduleKind::Aux];
            const std::pair when(mark.day, mark.minute);
            if (mark.goesOut() && when > std::pair(today, nowMinute) && when < next)
                next = when;
        }
    // When a relay switch comes before the next aux mark, only the switch is highlighted.
    if (nextRelaySwitch < nextOf[1])
        nextOf[1] = {7, 0};

    auto add = [&](const WeekPlan::Mark& mark, bool relaySwitch) {
        Item item;
        item.mark = mark;
        item.relaySwitch = relaySwitch;
        // A mark that gives way is drawn one text line lower per rank. paintItem links it back to
        // its minute.
        item.y = y(mark.minute) + mark.sameMinuteRank * lineHeight;
        if (relaySwitch)
            item.next = mark.goesOut() && std::pair(mark.day, mark.minute) == nextRelaySwitch;
        else
            item.next = mark.goesOut() &&
                        std::pair(mark.day, mark.minute) == nextOf[mark.kind == ScheduleKind::Aux];
        const QRectF lane = this->lane(mark.day, mark.kind);
        // The clickable band is the whole lane width and at least 7 px either side of the tick. A
        // placed label widens it later.
        const qreal reach = std::max(7 * px, lineHeight / 2);
        item.reach = QRectF(lane.left(), item.y - reach, lane.width(), 2 * reach);
        drawnItems.append(item);
    };
    for (const WeekPlan::Mark& mark : plan.marks)
        add(mark, false);
    for (const WeekPlan::Mark& mark : plan.switches)
        add(mark, true);

    // What goes out is labelled first; of those, the earlier first.
    QList<int> order(drawnItems.size());
    std::iota(order.begin(), order.end(), 0);
    // Items that go out get their labels placed first, then earlier before later. The stable sort
    // keeps marks ahead of switches on ties.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const WeekPlan::Mark& x = drawnItems.at(a).mark;
        const WeekPlan::Mark& y = drawnItems.at(b).mark;
        return std::tuple(!x.goesOut(), x.day, x.minute, x.sameMinuteRank) <
               std::tuple(!y.goesOut(), y.day, y.minute, y.sameMinuteRank);
    });
    QList<LabelRequest> requests;
    for (const int index : std::as_const(order)) {
        const Item& item = drawnItems.at(index);
        const QRectF lane = this->lane(item.mark.day, item.mark.kind);
        // Each label starts just past the tick, which ends at 8 px, and may reach the lane's right
        // edge. Two texts are offered, the time with the label and the label alone.
        requests.append(
            {QPointF(lane.left() + 10 * px, item.y),
             lane.right() - px,
             {timeText(item.mark.minute) + QLatin1Char(' ') + item.mark.label, item.mark.label},
             item.next});
    }
    // Headers, hour numbers, holiday lines and legend texts must not be covered by labels.
    QList<QRectF> obstacles;
    for (const Text& text : std::as_const(drawnTexts))
        obstacles.append(text.rect);
    LabelLayoutRules rules;
    // On paper the full text is required: no shorter text and no elision.
    if (options.forPrint) {
        rules.allowShorterTexts = false;
        rules.allowElide = false;
    }
    const QList<PlacedLabel> placed =
        layoutLabels(requests, daysArea, obstacles, {measure, lineHeight, measureBold}, rules);
    // placed[i] is used as the answer to requests[i], so order.at(i) maps it back to its item.
    for (qsizetype i = 0; i < placed.size(); ++i) {
        Item& item = drawnItems[order.at(i)];
        item.label = placed.at(i);
        if (item.label.shown)
            item.reach = item.reach.united(item.label.rect);
    }
}

const WeekScene::Item* WeekScene::itemAt(const QPointF& point) const {
    // The nearest within reach, so that of marks standing close the one under the
    // pointer counts.
    const Item* hit = nullptr;
    // Inside a shown label the distance counts as 0, else the vertical distance to the tick. A tie
    // keeps the earlier item.
    qreal distance = 0;
    for (const Item& item : drawnItems) {
        if (!item.reach.contains(point))
            continue;
        const qreal off =
            item.label.shown && item.label.rect.contains(point) ? 0 : std::abs(point.y() - item.y);
        if (!hit || off < distance) {
            hit = &item;
            distance = off;
        }
    }
    return hit;
}

QString WeekScene::describe(const Item& item) const {
    const WeekPlan::Mark& mark = item.mark;
    // Day, time, table, row and label, followed by the row's description when it is not blank.
    QString text = QStringLiteral("%1 %2 %3 row %4: %5")
                       .arg(dayName(plan.monday.addDays(mark.day)), timeText(mark.minute),
                            mark.kind == ScheduleKind::Buzzer ? QStringLiteral("buzzer")
                                                              : QStringLiteral("aux"))
                       .arg(mark.row)
                       .arg(mark.label);
    if (!mark.description.trimmed().isEmpty())
        text += QStringLiteral(" \u2013 ") + mark.description.trimmed();
    // A held-back mark names its lane's holiday. A mark that gives way names the rank-0 row at its
    // minute, searched only in its own list (switches or marks).
    if (mark.heldBack) {
        for (const WeekPlan::Holiday& holiday : plan.holidays)
            if (holiday.day == mark.day && holiday.kind == mark.kind)
                text += QStringLiteral("\nheld back: holiday ") + holiday.description;
    } else if (mark.sameMinuteRank > 0) {
        const QList<WeekPlan::Mark>& list = item.relaySwitch ? plan.switches : plan.marks;
        for (const WeekPlan::Mark& other : list)
            if (other.day == mark.day && other.minute == mark.minute && other.kind == mark.kind &&
                other.sameMinuteRank == 0)
                text += QStringLiteral("\nnot sent: same minute as row %1").arg(other.row);
    }
    return text;
}

// A holiday note wins over a runs-as note for the same lane. A point outside every lane, such as
// the header or the hour column, gives an empty string.
QString WeekScene::laneNoteAt(const QPointF& point) const {
    for (int day = 0; day < 7; ++day)
        for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
            if (!lane(day, kind).contains(point))
                continue;
            for (const WeekPlan::Holiday& holiday : plan.holidays)
                if (holiday.day == day && holiday.kind == kind)
                    return QStringLiteral("Holiday: %1 (nothing sent)").arg(holiday.description);
            for (const WeekPlan::RunsAs& runsAs : plan.runsAs)
                if (runsAs.day == day && runsAs.kind == kind)
                    return QStringLiteral("Runs %1").arg(runsAsLabel(runsAs));
        }
    return {};
}

QList<const WeekScene::Item*> WeekScene::unlabelled() const {
    QList<const Item*> missing;
    for (const Item& item : drawnItems)
        if (!item.label.full())
            missing.append(&item);
    return missing;
}

// Painting order matters: fills first, then hour lines, day lines, bars, the today frame, the now
// line and items. Texts come last so they stand above everything.
void WeekScene::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF header(daysArea.left(), whole.top(), daysArea.width(), headerHeight);
    if (today >= 0) {
        const QRectF column = dayColumn(today);
        painter.fillRect(
            QRectF(column.left(), whole.top(), column.width(), daysArea.bottom() - whole.top()),
            TodayColour);
    }
    for (const WeekPlan::Holiday& holiday : plan.holidays)
        painter.fillRect(lane(holiday.day, holiday.kind), HolidayColour);
    for (const WeekPlan::RunsAs& runsAs : plan.runsAs)
        painter.fillRect(lane(runsAs.day, runsAs.kind), RunsAsColour);
    for (const Text& text : drawnTexts)
        if (text.role == TextRole::RunsAsHeader)
            painter.fillRect(text.rect, RunsAsColour);

    // The hour lines, stopping short of the labels.
    {
        QPainterPath free;
        // The days area, slightly enlarged, minus label and holiday-text rectangles. Hour lines
        // therefore stop where text stands.
        free.addRect(daysArea.adjusted(-1, -1, 1, 1));
        QPainterPath labels;
        for (const Item& item : drawnItems)
            if (item.label.shown)
                labels.addRect(item.label.rect.adjusted(-px, 0, px, 0));
        for (const Text& text : drawnTexts)
            if (text.role == TextRole::HolidayText)
                labels.addRect(text.rect);
        painter.save();
        painter.setClipPath(free.subtracted(labels));
        painter.setPen(QPen(options.forPrint ? QColor(170, 170, 170) : HourLineColour, px));
        for (int hour = plan.firstHour; hour <= plan.lastHour; ++hour)
            painter.drawLine(QPointF(daysArea.left(), y(hour * 60)),
                             QPointF(daysArea.right(), y(hour * 60)));
        painter.restore();
    }
    painter.setPen(QPen(Qt::black, px));
    // Eight vertical lines: the left edge of each of the seven columns plus the right edge.
    for (int day = 0; day <= 7; ++day) {
        const qreal x = day < 7 ? dayColumn(day).left() : daysArea.right();
        painter.drawLine(QPointF(x, whole.top()), QPointF(x, daysArea.bottom()));
    }
    painter.drawLine(header.bottomLeft(), header.bottomRight());
    for (const WeekPlan::Bar& bar : plan.bars) {
        const QRectF lane = this->lane(bar.day, ScheduleKind::Aux);
        // Bars are clamped to the shown hours so they never leave the days area.
        const qreal top = y(std::max(bar.fromMinute, firstMinute));
        const qreal bottom = y(std::min(bar.toMinute, firstMinute + minutes));
        painter.fillRect(
            QRectF(QPointF(lane.left() + 4 * px, top), QPointF(lane.right() - 4 * px, bottom)),
            RelayColour);
    }
    // Today: a frame and a coloured header that no shading covers.
    if (today >= 0) {
        const QRectF column = dayColumn(today);
        // Today's header strip is repainted after the shadings so none covers it. Its day name is
        // drawn white and bold on top.
        painter.fillRect(QRectF(column.left(), whole.top(), column.width(), lineHeight + 6 * px),
                         TodayFrameColour);
        painter.setPen(QPen(TodayFrameColour, 2 * px));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(column.left() + px, whole.top() + px, column.width() - 2 * px,
                                daysArea.bottom() - whole.top() - 2 * px));
    }
    const int nowMinute = options.now.time().hour() * 60 + options.now.time().minute();
    // The now line is drawn only while now lies within the shown hours.
    if (today >= 0 && nowMinute >= firstMinute && nowMinute <= firstMinute + minutes) {
        const QRectF column = dayColumn(today);
        painter.setPen(QPen(NowColour, 2 * px));
        painter.drawLine(QPointF(column.left(), y(nowMinute)),
                         QPointF(column.right(), y(nowMinute)));
    }
    for (const Item& item : drawnItems)
        paintItem(painter, item);
    paintLegend(painter);
    for (const Text& text : drawnTexts) {
        QFont font = text.role == TextRole::HourNumber ? hourFont : smallFont;
        font.setBold(text.bold);
        painter.setFont(font);
        painter.setPen(text.colour);
        // Hour numbers are right-aligned against the days area, headers are centred, and
        // everything else is left-aligned.
        const Qt::Alignment align =
            text.role == TextRole::HourNumber ? Qt::AlignRight | Qt::AlignVCenter
            : text.role == TextRole::DayHeader || text.role == TextRole::RunsAsHeader
                ? Qt::AlignCenter
                : Qt::AlignLeft | Qt::AlignVCenter;
        painter.drawText(text.rect, align | Qt::TextSingleLine, text.text);
    }
    painter.restore();
}

void WeekScene::paintItem(QPainter& painter, const Item& item) const {
    const WeekPlan::Mark& mark = item.mark;
    const QRectF lane = this->lane(mark.day, mark.kind);
    // Grey for any mark that does not go out comes first. That takes precedence over the switch,
    // buzzer and pattern colours.
    const QColor colour = !mark.goesOut()                     ? GivesWayColour
                          : item.relaySwitch                  ? SwitchColour
                          : mark.kind == ScheduleKind::Buzzer ? BuzzerColour
                                                              : PatternColour;
    // The next item of its table gets a tick twice as thick.
    const qreal width = (item.next ? 4 : 2) * px;
    const QPointF from(lane.left() + 2 * px, item.y);
    const QPointF to(lane.left() + 8 * px, item.y);
    if (mark.sameMinuteRank > 0) { // down from its minute, where the one that sounds stands
        painter.setPen(QPen(colour, 2 * px));
        painter.drawLine(QPointF(from.x(), y(mark.minute)), from);
    }
    // The next relay switch is a bold black bar across its lane instead of a tick.
    if (item.relaySwitch && item.next) {
        // The relay's next switch: a bold line across its lane.
        painter.setPen(QPen(Qt::black, 4 * px, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(lane.left() + 2 * px, item.y),
                         QPointF(lane.right() - 2 * px, item.y));
    } else if (mark.heldBack) {
        // Held back: an open box where a sounding item has its tick.
        painter.setPen(QPen(colour, px));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(from.x(), item.y - 2 * px, to.x() - from.x(), 4 * px));
    } else {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(from, to);
    }
    if (!item.label.shown)
        return;
    // The translucent box keeps hour lines and bars from striking through the label.
    painter.fillRect(item.label.rect, LabelBackground);
    QFont font = smallFont;
    font.setBold(item.next);
    painter.setFont(font);
    painter.setPen(mark.goesOut() ? QColor(Qt::black) : GivesWayColour);
    painter.drawText(item.label.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     item.label.text);
}

void WeekScene::paintLegend(QPainter& painter) const {
    qsizetype entry = 0;
    for (const Text& text : drawnTexts) {
        // The n-th Legend text belongs to the n-th legend entry. Entries that did not fit have no
        // text and get no swatch.
        if (text.role != TextRole::Legend || entry >= legend.size())
            continue;
        const QRectF swatch(text.rect.left() - 18 * px, legendStrip.top() + 4 * px, 14 * px,
                            legendStrip.height() - 8 * px);
        painter.fillRect(swatch, legend.at(entry).first);
        painter.setPen(QPen(Qt::darkGray, px));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch);
        ++entry;
    }
}
