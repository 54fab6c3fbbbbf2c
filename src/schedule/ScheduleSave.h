#pragma once

class ScheduleBook;

// The Save button's work: lets pending events run, has the book write the buzzer
// table, the aux table and the holidays, and only then tells the operator, so that
// no box stands open over a file not yet written: "`Schedule Saved" or "~Error
// Saving Schedule" for the buzzer table, "~Error Saving Schedule" for a failed aux
// table, "~Error Saving Holidays" for a failed holidays table. True when every file
// was written.
bool saveSchedules(ScheduleBook& book);
