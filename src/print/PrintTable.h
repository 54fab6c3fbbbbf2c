#pragma once

#include <QString>

class SpreadGrid;

// Sets the print settings of `table` and prints it. A title starting with "~"
// prints in colour; then a "`" prints every column of the rows up to the last one
// holding data. Both prefixes are removed from the caller's `title`. firstPage and
// lastPage select a page range; 0 for both prints every page. A block the operator
// marked wins over the page range.
void PrintTable(SpreadGrid& table, QString& title, int firstPage, int lastPage);

// The Print button: prints the table of the tab showing, tab 0 the buzzer table
// `Grid`, tab 2 the plant calendar `HGrid` ("Plant Calendar") when there is one,
// any other tab the aux table `AGrid`.
void printShowingTab(int tabIndex, SpreadGrid& Grid, SpreadGrid& AGrid,
                     SpreadGrid* HGrid = nullptr);
