#pragma once

#include "WeekPlan.h"
#include "schedule/SpreadModel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPainter;

// The Week tab: the current week drawn as one picture, Monday to Sunday as
// columns, the hours down; in each day the buzzer on the left, the aux relay on
// the right. Today's column and the time of day show, moving with the clock; the
// next due item of each table is drawn bold. A lane whose day runs as another
// weekday is tinted, the weekday and description stand under the date, and a
// legend under the days names each such day. A click on a mark tells its row.
class WeekView : public QWidget {
    Q_OBJECT
public:
    WeekView(const SpreadModel& buzzer, const SpreadModel& aux, const SpreadModel* holidays,
             QWidget* parent = nullptr);

    // Reads the tables again and redraws (a table left, the refresh code, the
    // holidays changed); the date change at midnight does it by itself.
    void refresh();
    const WeekPlan& plan() const { return current; }
    // Draws the picture into `area`, on the screen or on a printed page.
    void paint(QPainter& painter, const QRect& area) const;

signals:
    // A mark was clicked: the item's table and row.
    void itemClicked(ScheduleKind kind, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void tick();

    QPointer<const SpreadModel> buzzer;
    QPointer<const SpreadModel> aux;
    QPointer<const SpreadModel> holidays;
    WeekPlan current;
    QTimer clockTimer;
};
