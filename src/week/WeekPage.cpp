/*
 * Paints one printed page for a week: the title and the week's dates on one line, then a legend
 * whose height decides where the picture starts, then the WeekScene picture filling the rest of
 * the page. The legend's fixed kinds of mark come first, followed by each holiday and then each
 * special day, with consecutive days that match merged into one entry. When the full-width scene
 * leaves items unlabelled, a list is built and sized from a one-unit-wide scene's unlabelled
 * items. The picture is then narrowed by the list's width and laid out again. Only the items that
 * this narrower scene still leaves unlabelled are listed beside it.
 */
#include "WeekPage.h"

#include "WeekPlan.h"
#include "WeekScene.h"
#include "schedule/HolidayCalendar.h"

#include <QFontMetricsF>
#include <QMap>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {
const QColor HolidayColour(255, 226, 160);
const QColor RunsAsColour(226, 214, 250);
// The list beside a dense picture takes at most this share of the page's width.
constexpr qreal ListShare = 0.45;

const QStringList DayNames{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                           QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                           QStringLiteral("Sun")};

// "Mon–Fri", "Mon Wed Sat–Sun": days 0..6 in order, runs of three or more joined.
QString daysText(const QList<int>& days) {
    // Expects `days` sorted, without repeats and within 0..6, as listEntries leaves them. For
    // example, {0,1,2,4} gives "Mon–Wed Fri", while {5,6} is only a run of two and gives "Sat
    // Sun".
    QStringList parts;
    for (qsizetype i = 0; i < days.size();) {
        qsizetype j = i;
        while (j + 1 < days.size() && days.at(j + 1) == days.at(j) + 1)
            ++j;
        // j - i >= 2 means at least three days in a row. Shorter runs are named day by day.
        if (j - i >= 2)
            parts << DayNames.at(days.at(i)) + QStringLiteral("\u2013") + DayNames.at(days.at(j));
        else
            for (qsizetype k = i; k <= j; ++k)
                parts << DayNames.at(days.at(k));
        i = j + 1;
    }
    return parts.join(QLatin1Char(' '));
}

QString timeText(int minute) {
    // `minute` counts from midnight: 510 gives "08:30".
    return QStringLiteral("%1:%2")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

QString tablesText(bool buzzer, bool aux) {
    // Callers set at least one flag. Aux alone reads "relay".
    return buzzer && aux ? QStringLiteral("buzzer and relay")
           : buzzer      ? QStringLiteral("buzzer")
                         : QStringLiteral("relay");
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("ddd dd.MM"));
}

struct LegendEntry {
    enum class Sample { Tick, OpenBox, Bar, Swatch } sample;
    QColor colour;
    QString text;
};

// Each holiday and special day, in full: days in a row with the same description
// and tables are one entry.
QList<LegendEntry> calendarEntries(const WeekPlan& plan) {
    struct DayNote {
        QString text;
        bool buzzer = false;
        bool aux = false;
    };
    QList<LegendEntry> entries;
    // The holiday pass runs first, so every holiday entry comes before every special-day entry.
    for (const bool holidays : {true, false}) {
        // Indexed by day of the week from Monday (0), matching plan.monday.addDays(day).
        DayNote notes[7];
        if (holidays)
            for (const WeekPlan::Holiday& h : plan.holidays) {
                // Several notes on one day keep the last description but gather both tables'
                // flags.
                notes[h.day].text = h.description;
                (h.kind == ScheduleKind::Buzzer ? notes[h.day].buzzer : notes[h.day].aux) = true;
            }
        else
            for (const WeekPlan::RunsAs& r : plan.runsAs) {
                notes[r.day].text =
                    QStringLiteral("runs as %1: %2").arg(runAsText(r.weekday), r.description);
                (r.kind == ScheduleKind::Buzzer ? notes[r.day].buzzer : notes[r.day].aux) = true;
            }
        for (int day = 0; day < 7;) {
            const DayNote& note = notes[day];
            if (!note.buzzer && !note.aux) {
                ++day;
                continue;
            }
            // This extends the run while the next day has the same text and tables. Holidays with
            // one description on the buzzer from Mon to Wed become one entry: "Mon dd.MM – Wed
            // dd.MM holiday (buzzer): text".
            int last = day;
            while (last + 1 < 7 && notes[last + 1].text == note.text &&
                   notes[last + 1].buzzer == note.buzzer && notes[last + 1].aux == note.aux)
                ++last;
            QString days = dateText(plan.monday.addDays(day));
            if (last > day)
                days += QStringLiteral(" \u2013 ") + dateText(plan.monday.addDays(last));
            const QString what =
                holidays
                    ? QStringLiteral("holiday (%1): %2")
                          .arg(tablesText(note.buzzer, note.aux), note.text)
                    : QStringLiteral("%1 %2").arg(tablesText(note.buzzer, note.aux), note.text);
            entries.append({LegendEntry::Sample::Swatch, holidays ? HolidayColour : RunsAsColour,
                            days + QLatin1Char(' ') + what});
            day = last + 1;
        }
    }
    return entries;
}

QList<LegendEntry> legendEntries(const WeekPlan& plan) {
    QList<LegendEntry> entries{
        {LegendEntry::Sample::Tick, QColor(20, 40, 160), QStringLiteral("buzzer item")},
        {LegendEntry::Sample::Tick, QColor(220, 110, 0), QStringLiteral("aux pattern (ALA, ALB)")},
        {LegendEntry::Sample::Bar, QColor(40, 160, 60), QStringLiteral("relay on")},
        {LegendEntry::Sample::Tick, QColor(0, 90, 20), QStringLiteral("relay switch (ON, OFF)")},
        {LegendEntry::Sample::Tick, QColor(150, 150, 150),
         QStringLiteral("not sent: another row of the minute goes out")},
        {LegendEntry::Sample::OpenBox, QColor(150, 150, 150),
         QStringLiteral("held back by a holiday")},
        {LegendEntry::Sample::Swatch, HolidayColour, QStringLiteral("holiday: nothing sent")},
        {LegendEntry::Sample::Swatch, RunsAsColour,
         QStringLiteral("special day: runs as another weekday")},
    };
    // Calendar entries follow the fixed kinds, so the legend reads general first, then this week's
    // days.
    entries.append(calendarEntries(plan));
    return entries;
}

// Draws the legend's entries in lines across `area`, from its top; the height used.
qreal paintLegend(QPainter& painter, const QRectF& area, const QList<LegendEntry>& entries,
                  const QFont& font, qreal px) {
    const QFontMetricsF metrics(font, painter.device());
    // `px` is one pixel at 96 dpi on the painter's device, so every length here scales with the
    // printer's resolution.
    const qreal line = metrics.height() + 2 * px;
    const qreal sample = 16 * px;
    painter.setFont(font);
    qreal x = area.left();
    qreal top = area.top();
    for (const LegendEntry& entry : entries) {
        const qreal width = sample + 4 * px + metrics.horizontalAdvance(entry.text);
        // An entry moves to a new line only when it is not already first on its line. An entry
        // wider than the area therefore stays where it is, and its text is elided below.
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            top += line;
        }
        const QRectF box(x, top + 2 * px, sample, line - 4 * px);
        const qreal middle = box.center().y();
        switch (entry.sample) {
        case LegendEntry::Sample::Tick:
            painter.setPen(QPen(entry.colour, 2 * px, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(box.left() + 2 * px, middle),
                             QPointF(box.left() + 8 * px, middle));
            break;
        case LegendEntry::Sample::OpenBox:
            painter.setPen(QPen(entry.colour, px));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(box.left() + 2 * px, middle - 2 * px, 6 * px, 4 * px));
            break;
        case LegendEntry::Sample::Bar:
            painter.fillRect(box.adjusted(4 * px, 0, -4 * px, 0), entry.colour);
            break;
        case LegendEntry::Sample::Swatch:
            painter.fillRect(box, entry.colour);
            painter.setPen(QPen(Qt::darkGray, px));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            break;
        }
        painter.setPen(Qt::black);
        const QRectF text(box.right() + 4 * px, top, area.right() - box.right() - 4 * px, line);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(entry.text, Qt::ElideRight, text.width()));
        x += width + 14 * px;
    }
    // This includes the last line's height, so the picture starts below it.
    return top + line - area.top();
}

// One line of the list beside a dense picture: an item on the days it has no label.
struct ListEntry {
    ScheduleKind kind;
    int minute;
    QString text;
};

QList<ListEntry> listEntries(const QList<const WeekScene::Item*>& items) {
    using Key = std::tuple<int, int, int, QString, int>; // kind, minute, row, label, state
    QMap<Key, QList<int>> days;
    for (const WeekScene::Item* item : items) {
        const WeekPlan::Mark& m = item->mark;
        // A held-back mark shows as held back even if it also ranks behind another row of its
        // minute.
        const int state = m.heldBack ? 2 : m.sameMinuteRank > 0 ? 1 : 0;
        days[Key(int(m.kind), m.minute, m.row, m.label, state)].append(m.day);
    }
    QList<ListEntry> entries;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const auto& [kind, minute, row, label, state] = it.key();
        QList<int> list = it.value();
        std::sort(list.begin(), list.end());
        // Repeated days are dropped, so daysText sees each day once.
        list.erase(std::unique(list.begin(), list.end()), list.end());
        QString text =
            timeText(minute) + QLatin1Char(' ') + label + QLatin1Char(' ') + daysText(list);
        if (state == 1)
            text += QStringLiteral(" (not sent)");
        else if (state == 2)
            text += QStringLiteral(" (held back)");
        entries.append({ScheduleKind(kind), minute, text});
    }
    return entries;
}

// The list's lines with a heading for each table, in columns.
QStringList listLines(const QList<ListEntry>& entries, QList<bool>* headings) {
    QStringList lines;
    // `headings` runs parallel to the returned lines and marks which ones are drawn bold.
    headings->clear();
    lines << QStringLiteral("Without room in the picture:");
    headings->append(true);
    // Buzzer lines come first, then aux. A table with no entries gets no heading.
    for (const ScheduleKind kind : {ScheduleKind::Buzzer, ScheduleKind::Aux}) {
        bool first = true;
        for (const ListEntry& entry : entries) {
            if (entry.kind != kind)
                continue;
            if (first) {
                lines << (kind == ScheduleKind::Buzzer ? QStringLiteral("Buzzer")
                                                       : QStringLiteral("Aux relay"));
                headings->append(true);
                first = false;
            }
            lines << entry.text;
            headings->append(false);
        }
    }
    return lines;
}

struct ListLayout {
    QFont font;
    qreal columnWidth = 0;
    int linesPerColumn = 1;
    int columns = 1;
    qreal width() const { return columnWidth * columns; }
};

// The largest type from 7 points down to 5 at which `lines` fit in `height` within
// `maxWidth`; at 5 points however wide they come.
ListLayout fitList(const QStringList& lines, qreal height, qreal maxWidth, const QFont& base,
                   QPaintDevice* device, qreal px) {
    ListLayout layout;
    // Sizes tried are 7, 6.5, 6, 5.5 and 5 points. If none fits `maxWidth`, the 5-point layout is
    // returned at whatever width it needs.
    for (qreal size = 7; size >= 5; size -= 0.5) {
        layout.font = base;
        layout.font.setPointSizeF(size);
        QFont bold = layout.font;
        bold.setBold(true);
        // Every line is measured in bold so that a heading also fits the column width.
        const QFontMetricsF metrics(bold, device);
        qreal widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        layout.columnWidth = widest + 10 * px;
        // There is at least one line per column, so the division below never divides by zero even
        // for a tiny height.
        layout.linesPerColumn = std::max(1, int(height / metrics.height()));
        // Rounds up: 45 lines at 20 per column gives 3 columns.
        layout.columns = int((lines.size() + layout.linesPerColumn - 1) / layout.linesPerColumn);
        if (layout.width() <= maxWidth)
            break;
    }
    return layout;
}

void paintList(QPainter& painter, const QRectF& area, const QStringList& lines,
               const QList<bool>& headings, const ListLayout& layout) {
    QFont bold = layout.font;
    bold.setBold(true);
    // This uses the same bold line height as fitList, so the rows land where the fit expected
    // them.
    const qreal line = QFontMetricsF(bold, painter.device()).height();
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines fill one column from top to bottom before the next column begins.
        const int column = int(i / layout.linesPerColumn);
        const int row = int(i % layout.linesPerColumn);
        painter.setFont(headings.at(i) ? bold : layout.font);
        painter.drawText(QRectF(area.left() + column * layout.columnWidth, area.top() + row * line,
                                layout.columnWidth, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines.at(i));
    }
}
} // namespace

QString weekPageTitle(const WeekPlan& plan) {
    return QStringLiteral("Week of ") + plan.monday.toString(QStringLiteral("yyyy-MM-dd"));
}

void paintWeekPage(QPainter& painter, const QRectF& page, const WeekPlan& plan, const QFont& font) {
    QPaintDevice* device = painter.device();
    // Without a device, one unit counts as one pixel.
    const qreal px = device ? device->logicalDpiY() / 96.0 : 1.0;
    // Restored at the end, so the caller's font, pen and brush come back unchanged.
    painter.save();

    QFont heading = font;
    heading.setPointSizeF(14);
    heading.setBold(true);
    const QFontMetricsF headingMetrics(heading, device);
    const QString title = weekPageTitle(plan);
    painter.setFont(heading);
    painter.setPen(Qt::black);
    const QRectF titleRect(page.left(), page.top(), headingMetrics.horizontalAdvance(title),
                           headingMetrics.height() * 1.4);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    QFont dates = font;
    dates.setPointSizeF(9);
    painter.setFont(dates);
    const QString span = QStringLiteral("Monday %1 to Sunday %2")
                             .arg(plan.monday.toString(QStringLiteral("d MMMM yyyy")),
                                  plan.monday.addDays(6).toString(QStringLiteral("d MMMM yyyy")));
    // The date span uses whatever width the title leaves on its line.
    painter.drawText(QRectF(titleRect.right() + 16 * px, page.top(),
                            page.right() - titleRect.right() - 16 * px, titleRect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, span);

    QFont legendFont = font;
    legendFont.setPointSizeF(7.5);
    const qreal legendTop = titleRect.bottom() + 2 * px;
    // The legend may use all of the page below the title. The height it returns places the
    // picture.
    const qreal legendHeight = paintLegend(
        painter, QRectF(page.left(), legendTop, page.width(), page.bottom() - legendTop),
        legendEntries(plan), legendFont, px);

    QRectF picture(page.left(), legendTop + legendHeight + 8 * px, page.width(), 0);
    picture.setBottom(page.bottom());
    const WeekPaintOptions options{QDateTime(), true};
    WeekScene scene(plan, picture, font, device, options);
    if (!scene.unlabelled().isEmpty()) {
        // Room beside the picture for a list of every item at worst, then the
        // picture in what is left; the items it has no label for are listed.
        const WeekScene full(plan, QRectF(picture.topLeft(), QSizeF(1, picture.height())), font,
                             device, options);
        QList<bool> headings;
        const QStringList all = listLines(listEntries(full.unlabelled()), &headings);
        // The list may take at most ListShare of the page width. Only at the 5-point floor can it
        // be wider.
        const ListLayout layout =
            fitList(all, picture.height(), page.width() * ListShare, font, device, px);
        picture.setRight(page.right() - layout.width() - 8 * px);
        scene = WeekScene(plan, picture, font, device, options);
        // The list holds only the items the narrowed picture still cannot label. listLines clears
        // `headings` before filling it again.
        const QStringList lines = listLines(listEntries(scene.unlabelled()), &headings);
        paintList(painter,
                  QRectF(picture.right() + 8 * px, picture.top(), layout.width(), picture.height()),
                  lines, headings, layout);
    }
    scene.paint(painter);
    painter.restore();
}
