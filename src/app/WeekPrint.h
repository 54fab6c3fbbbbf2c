#pragma once

class WeekView;

// Print on the Week tab: the week's picture on one landscape page, titled
// "Week of <Monday's date>".
void printWeek(const WeekView& week);
