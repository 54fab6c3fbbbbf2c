#pragma once

#include <QString>

// The cell values a grid file may hold, in the forms spreadsheet programs write
// them, turned into the texts the grid's cells keep.
namespace SpreadFileValues {

// The cell text for a value, or a null text with `why` set when the value does not fit.
struct Reading {
    QString text;
    QString why;
    bool ok() const { return why.isEmpty(); }
};

// A time of day: "7:30", "07:30", "07:30:00", "7", "7:5", and on the 12-hour clock
// "7:30 AM", "07:30:00 pm", "12:00 AM" (midnight), "12:00 PM" (noon), with any
// blanks around. Read as "HH:MM", or "HH:MM:SS" for cells that keep seconds; a
// cell without seconds refuses a time whose seconds are not 00 rather than
// silently moving it. An empty text stays empty.
Reading time(const QString& value, bool withSeconds);

// A check box: "1" or "TRUE" (any case) ticked, "0", "FALSE" or empty not; read as
// "1" or "0".
Reading tick(const QString& value);

// A calendar date as YYYY-MM-DD ("2027-05-01"), with any blanks around; a day the
// month does not have is refused. An empty text stays empty.
Reading date(const QString& value);

} // namespace SpreadFileValues
