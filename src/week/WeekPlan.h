#pragma once

#include "schedule/ScheduleKind.h"

#include <QDate>
#include <QList>
#include <QString>

class SpreadTable;

// What the Week tab draws, as data: the week of a given day, Monday to Sunday, drawn
// by the dispatch's own rules (schedule/DispatchRules.h), so that the tab shows what
// the dispatch does. Items that apply on their day and put letters on the line are
// marks (buzzer patterns and seconds; the aux sequences "ALA" and "ALB" and any
// other aux letter); the aux items that switch the relay ("ON", "C", "OFF", "O", as
// the dispatch reads them: "on" is "ON", " ON " is a text of its own) draw the relay
// as bars from on to off, carried across days as the relay would be; the plant
// holidays shade their table's lane, and a day that runs as another weekday tints
// it and draws its items from that weekday's boxes. Days count 0 (Monday) to 6. Of a
// table's rows ticked for one day and minute only the first in row order goes out:
// the others are marks of a higher rank and switch no relay.
struct WeekPlan {
    struct Mark {
        int day = 0;
        int minute = 0; // of the day
        ScheduleKind kind = ScheduleKind::Buzzer;
        int row = 0;
        QString label; // the buzzer's pattern or seconds as typed; the aux action
        // Among its table's rows ticked for that day and minute, in row order: 0 is
        // the one that sounds, 1 and on give way to it (and are drawn beside it).
        int sameMinuteRank = 0;
        // On its table's holiday: it falls due but sends nothing.
        bool heldBack = false;
        QString description; // the row's DESCRIPTION
        bool operator==(const Mark&) const = default;

        // Whether the item puts letters on the line at its minute.
        bool goesOut() const { return !heldBack && sameMinuteRank == 0; }
    };
    struct Bar {
        int day = 0;
        int fromMinute = 0;
        int toMinute = 0; // 1440: to the day's end
        int row = 0;      // the row of the "ON" (0: on since before the week)
        bool operator==(const Bar&) const = default;
    };
    struct Holiday {
        int day = 0;
        ScheduleKind kind = ScheduleKind::Buzzer;
        QString description;
        bool operator==(const Holiday&) const = default;
    };

    // A table's day that runs as another weekday (1 Monday ... 7 Sunday).
    struct RunsAs {
        int day = 0;
        ScheduleKind kind = ScheduleKind::Buzzer;
        int weekday = 1;
        QString description;
        bool operator==(const RunsAs&) const = default;
    };

    QDate monday;
    QList<Mark> marks; // by day and minute
    // The aux items that switch the relay ("ON", "OFF" ...), by day and minute, where
    // the bars begin and end; held back and giving way as marks are.
    QList<Mark> switches;
    QList<Bar> bars;
    QList<Holiday> holidays;
    QList<RunsAs> runsAs;
    // The hours shown: 0 to 24, or the span holding every item plus an hour either
    // side when that is narrower.
    int firstHour = 0;
    int lastHour = 24;
    bool operator==(const WeekPlan&) const = default;
};

// The week holding `day`. An item falling on its table's holiday is held back: its
// mark stands on the shaded day marked so, and an aux item there switches nothing. On a day
// that runs as another weekday the items ticked for that weekday stand.
WeekPlan planWeek(const QDate& day, const SpreadTable& buzzer, const SpreadTable& aux,
                  const SpreadTable* holidays);
