#pragma once

#include <QFont>
#include <QRectF>

class QPainter;
struct WeekPlan;

// The week on one page of paper, drawn straight onto the printer: the title "Week
// of <Monday's date>" with the week's dates, a legend (the kinds of mark, the relay
// bar, each holiday and special day in full), and the picture without the time of
// day or the next items. No label is shortened or left out: when a week is too
// dense for all of them, the items without room are listed beside the picture.
void paintWeekPage(QPainter& painter, const QRectF& page, const WeekPlan& plan, const QFont& font);

// The page's title: "Week of 2026-12-14".
QString weekPageTitle(const WeekPlan& plan);
