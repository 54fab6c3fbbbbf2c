#pragma once

#include "schedule/ScheduleKind.h"

#include <QString>

class SpreadTable;

// The item a search chose.
struct NextEvent {
    QString time;   // its column-1 text, possibly empty
    QString action; // its column-2 text: lower case for the buzzer, upper case for aux
    int row = 1;

    bool operator==(const NextEvent&) const = default;
};

// Whether an item at the reference minute itself may be chosen. The searches the
// operator's actions run (activation, re-sort) and the one after a dispatch pass
// over it; catching up after a missed minute takes it.
enum class SearchFrom { After, AtOrAfter };

// The next item of a table after `now` ("HH:MM"): the first row, in table order,
// whose time text compares greater than now, character by character. Empty cells
// and cells that hold no well-formed "HH:MM" time are passed over. When no row
// qualifies the search wraps to row 1, whatever that row holds. Reads the table
// data only, so the grid's addressed cell is never touched.
NextEvent findNextEvent(const SpreadTable& table, ScheduleKind kind, const QString& now,
                        SearchFrom from = SearchFrom::After);
