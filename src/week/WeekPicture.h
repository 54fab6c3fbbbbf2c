#pragma once

#include "WeekPlan.h"
#include "WeekScene.h"

#include <QWidget>
#include <optional>

class QPainter;

// The week's picture on the screen, at whatever size it is given: today's column,
// the time of day and the next item of each table show, moving with the clock.
// The pointer resting on a mark tells the item in full; a click on a mark tells its
// table and row; a double click asks for a larger view.
class WeekPicture : public QWidget {
    Q_OBJECT
public:
    explicit WeekPicture(QWidget* parent = nullptr);

    void setPlan(const WeekPlan& plan);
    const WeekPlan& plan() const { return current; }
    // Draws the picture into `area` of any paint device, as on the screen now.
    void paint(QPainter& painter, const QRect& area) const;
    // The picture as laid out for the widget's present size and time.
    const WeekScene& scene() const;

signals:
    // A mark was clicked: the item's table and row.
    void itemClicked(ScheduleKind kind, int row);
    void doubleClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect pictureArea() const;

    WeekPlan current;
    // Laid out again when the size, the plan, the font or the minute changes.
    mutable std::optional<WeekScene> laidOut;
    mutable QDateTime laidOutAt;
};
