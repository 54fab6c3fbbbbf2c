/*
 * Builds the Week tab's picture from the buzzer, aux and optional holiday tables, and keeps it
 * current with a clock check every 30 seconds. refresh() computes the plan and always emits
 * planChanged, which the larger window follows to stay on the same week. tick() builds a new plan
 * only when today falls outside the planned Monday to Sunday; otherwise it just repaints. The
 * corner button is placed again on every resize and paint, from the scene's layout.
 */
#include "WeekView.h"

#include "WeekWindow.h"
#include "common/Clock.h"

#include <QStyle>
#include <QToolButton>

WeekView::WeekView(const SpreadModel& buzzer, const SpreadModel& aux, const SpreadModel* holidays,
                   QWidget* parent)
    : WeekPicture(parent), buzzer(&buzzer), aux(&aux), holidays(holidays) {
    // The button is a child of the picture and is placed by hand in placeLargerButton, not by a
    // layout.
    largerButton = new QToolButton(this);
    largerButton->setObjectName("WeekLargerView");
    largerButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    largerButton->setAutoRaise(true);
    largerButton->setToolTip(QStringLiteral("Larger view (or double-click the picture)"));
    largerButton->setAccessibleName(QStringLiteral("Larger view"));
    connect(largerButton, &QToolButton::clicked, this, &WeekView::showLargerView);
    connect(this, &WeekPicture::doubleClicked, this, &WeekView::showLargerView);
    // Thirty seconds keeps the drawn time of day close, and the week check in tick runs within
    // half a minute of midnight.
    clockTimer.setInterval(30 * 1000);
    connect(&clockTimer, &QTimer::timeout, this, &WeekView::tick);
    clockTimer.start();
    // Builds the first plan during construction, so the tab shows the current week without waiting
    // for the timer.
    refresh();
}

WeekView::~WeekView() = default;

void WeekView::refresh() {
    // The models are held through QPointer, so if either is gone the old plan stays, though
    // planChanged is still emitted. A missing holiday model passes a null table.
    if (buzzer && aux)
        setPlan(planWeek(qm::clock().now().date(), *buzzer, *aux,
                         holidays ? &holidays->table() : nullptr));
    emit planChanged();
}

void WeekView::tick() {
    // A new day (midnight) may be a new week, and always moves today's column.
    const QDate today = qm::clock().now().date();
    // Monday plus six days is the plan's Sunday. A today past that Sunday, or before the Monday (a
    // clock set back), needs a new plan. Otherwise a repaint is enough to move today's column and
    // the time.
    if (plan().monday.addDays(6) < today || plan().monday > today)
        refresh();
    else
        update();
    // The larger window is repainted on the same tick, but only once it has been made.
    if (larger)
        larger->update();
}

void WeekView::resizeEvent(QResizeEvent* event) {
    WeekPicture::resizeEvent(event);
    placeLargerButton();
}

void WeekView::paintEvent(QPaintEvent* event) {
    placeLargerButton(); // the corner follows the type, which follows the size and font
    WeekPicture::paintEvent(event);
}

void WeekView::placeLargerButton() {
    // In the corner above the hour numbers, where the picture draws nothing.
    const WeekScene& laid = scene();
    // The corner runs from the area's top-left to one unit short of the days' area: above the hour
    // numbers and left of the day headers.
    const QRectF corner(laid.area().topLeft(),
                        QPointF(laid.days().left() - 1, laid.days().top() - 1));
    // The button is a square on the corner's smaller side, but never under 12: a 40 x 20 corner
    // gives 20, and a 40 x 8 corner still gives 12.
    const int side = std::max(12, int(std::min(corner.width(), corner.height())));
    largerButton->setFixedSize(side, side);
    largerButton->move(int(corner.left()), int(corner.top()));
    largerButton->setIconSize(QSize(side - 4, side - 4));
}

void WeekView::showLargerView() {
    // The window is made once and kept. Its itemClicked is re-emitted as the tab's own, so a click
    // in either picture reaches the same receivers.
    if (!larger) {
        larger = new WeekWindow(*this);
        connect(larger, &WeekWindow::itemClicked, this, &WeekView::itemClicked);
    }
    larger->showRemembered();
}
