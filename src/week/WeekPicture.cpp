/*
 * Shows the week's plan as a widget, drawing a WeekScene that it keeps cached and rebuilds only
 * when the plan, the widget's size, the font or the current minute changes. Painting, tooltips and
 * clicks all use the same cached scene through scene(). A press on an item emits the item's table
 * and row. A double-click anywhere emits doubleClicked.
 */
#include "WeekPicture.h"

#include "common/Clock.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
QDateTime thisMinute() {
    // Seconds are dropped, so one laid-out scene serves the whole minute. The next minute forces a
    // new layout.
    const QDateTime now = qm::clock().now();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}
} // namespace

WeekPicture::WeekPicture(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    setMouseTracking(false);
}

void WeekPicture::setPlan(const WeekPlan& plan) {
    current = plan;
    laidOut.reset();
    update();
}

QRect WeekPicture::pictureArea() const {
    return rect().adjusted(2, 2, -2, -2);
}

void WeekPicture::paint(QPainter& painter, const QRect& area) const {
    // This builds a fresh scene for any painter and area without touching the cache, using the
    // unrounded current time.
    const WeekScene scene(current, area, font(), painter.device(), {qm::clock().now(), false});
    scene.paint(painter);
}

const WeekScene& WeekPicture::scene() const {
    const QDateTime minute = thisMinute();
    // The cache is rebuilt when there is none, when the minute has turned, or when the widget's
    // area no longer matches.
    if (!laidOut || laidOutAt != minute || laidOut->area() != QRectF(pictureArea())) {
        laidOut.emplace(current, pictureArea(), font(), const_cast<WeekPicture*>(this),
                        WeekPaintOptions{minute, false});
        laidOutAt = minute;
    }
    return *laidOut;
}

void WeekPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    scene().paint(painter);
}

void WeekPicture::resizeEvent(QResizeEvent* event) {
    laidOut.reset();
    QWidget::resizeEvent(event);
}

void WeekPicture::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        laidOut.reset();
    QWidget::changeEvent(event);
}

bool WeekPicture::event(QEvent* event) {
    // Shows the item's description if one is under the pointer, otherwise the lane's note. Empty
    // text hides the tooltip.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const WeekScene& laid = scene();
        QString text;
        if (const WeekScene::Item* item = laid.itemAt(help->pos()))
            text = laid.describe(*item);
        else
            text = laid.laneNoteAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void WeekPicture::mousePressEvent(QMouseEvent* event) {
    if (const WeekScene::Item* item = scene().itemAt(event->position())) {
        // A press on an item is consumed here. Anywhere else, it goes to QWidget.
        emit itemClicked(item->mark.kind, item->mark.row);
        return;
    }
    QWidget::mousePressEvent(event);
}

void WeekPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}
