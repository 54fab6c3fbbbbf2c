#pragma once

#include "TestGrid.h"

#include <QRect>
#include <QString>

// Schedule tables for print tests and the README pictures, set up the way the
// program sets up its two tables.
void setUpScheduleTable(SpreadGrid& grid, bool aux);
// A working week of shift buzzes, and the aux relay's day.
void fillBuzzerDemo(SpreadGrid& grid);
void fillAuxDemo(SpreadGrid& grid);
// Rows 1..count with the time 06:00 plus the row in minutes and the description
// "Item <row>" (three digits), so each printed row can be recognised.
void fillNumberedRows(SpreadGrid& grid, int count);
QString numberedItem(int row);
// Marks a block as the operator does: columns left..right by rows top..bottom.
void markBlock(SpreadGrid& grid, const QRect& block);
