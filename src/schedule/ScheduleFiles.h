#pragma once

#include <QString>

class SpreadGrid;

// Loading and saving the two schedule tables, `Grid` (buzzer) and `AGrid` (aux),
// under the data drive. Failed loads are logged only and leave the table as it
// was; the row count is set to 120 either way.

// Start-up: loads both tables, writes the buzzer table's "Alarm" header back (a
// file may carry another) and sets both row counts to 120.
void loadSchedulesAtStartUp(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive);

// Refresh: the same loads, but the headers stay as the files have them. The caller
// then runs its activation work and shows "`Schedule Refreshed".
void reloadSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive);

// The Save button: lets pending events run, saves the buzzer table ("`Schedule
// Saved" or "~Error Saving Schedule"), then the aux table ("~Error Saving
// Schedule" on failure only). True when both files were written.
bool saveSchedules(SpreadGrid& Grid, SpreadGrid& AGrid, const QString& DataDrive);
