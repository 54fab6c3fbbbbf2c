#pragma once

#include "WeekLabelLayout.h"
#include "WeekPlan.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>

class QPainter;
class QPaintDevice;

// How a week's picture is drawn: on the screen it shows today, the time of day and
// the next item of each table; on paper none of that, black hour numbers, and no
// label is shortened or left out (those without room are the print's to list).
struct WeekPaintOptions {
    QDateTime now;
    bool forPrint = false;
};

// The week's picture laid out for one area and font on one paint device (a widget,
// an image, a printer at its own resolution): where each day, hour, mark, bar and
// text stands. The Week tab, its larger view and the printed page all draw from it,
// and it answers what stands under the pointer.
class WeekScene {
public:
    enum class TextRole { DayHeader, RunsAsHeader, HourNumber, HolidayText, MarkLabel, Legend };
    struct Text {
        TextRole role;
        QRectF rect;
        QString text;
        QColor colour;
        bool bold = false;
    };
    // A mark or a relay switch as drawn.
    struct Item {
        WeekPlan::Mark mark;
        bool relaySwitch = false;
        bool next = false; // the table's next item: drawn bold
        qreal y = 0;       // where its tick stands
        QRectF reach;      // where a click or the pointer finds it
        PlacedLabel label; // label.shown false: only the mark
    };

    WeekScene(const WeekPlan& plan, const QRectF& area, const QFont& font, QPaintDevice* device,
              const WeekPaintOptions& options);

    void paint(QPainter& painter) const;

    const QRectF& area() const { return whole; }
    // The days and hours, under the header and above the legend.
    const QRectF& days() const { return daysArea; }
    QRectF dayColumn(int day) const;
    QRectF lane(int day, ScheduleKind kind) const;
    qreal y(int minute) const;
    const QList<Text>& texts() const { return drawnTexts; }
    const QList<Item>& items() const { return drawnItems; }
    // The item nearest to `point` within reach, or nullptr.
    const Item* itemAt(const QPointF& point) const;
    // The full text of an item: day, time, table, row, action, description, state.
    QString describe(const Item& item) const;
    // The holiday text or tint of a lane under `point`, for its full description.
    QString laneNoteAt(const QPointF& point) const;
    // Items whose label is not shown whole (left out, shorter or with "…").
    QList<const Item*> unlabelled() const;
    qreal unit() const { return px; }
    const QFont& labelFont() const { return smallFont; }

private:
    void layOutTexts(QPaintDevice* device);
    void layOutItems(QPaintDevice* device);
    void paintItem(QPainter& painter, const Item& item) const;
    void paintLegend(QPainter& painter) const;

    WeekPlan plan;
    WeekPaintOptions options;
    QRectF whole;
    QRectF daysArea;
    QRectF legendStrip;
    QFont smallFont;
    QFont hourFont;
    qreal px = 1; // one screen pixel on this device
    qreal lineHeight = 10;
    qreal hourColumn = 40;
    qreal headerHeight = 20;
    int firstMinute = 0;
    int minutes = 1440;
    int today = -1; // 0..6 when the week holds today (on the screen only)
    std::pair<int, int> nextRelaySwitch{7, 0};
    QList<Text> drawnTexts;
    QList<Item> drawnItems;
    QList<std::pair<QColor, QString>> legend;
};
