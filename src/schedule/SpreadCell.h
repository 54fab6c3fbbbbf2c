#pragma once

#include <QString>
#include <QStringList>

// The kinds of cell the grid offers.
enum class CellKind { Text, Time, Choice, CheckBox, Date };

// A cell's kind with the options that kind uses.
struct CellFormat {
    CellKind kind = CellKind::Text;
    bool time24Hour = true;     // Time: 24-hour clock
    bool timeSeconds = false;   // Time: with seconds
    QStringList choices;        // Choice: the drop-down list
    bool choiceEditable = true; // Choice: typed text accepted too
    bool checkCentered = true;  // CheckBox: box centred in the cell

    static CellFormat text() { return {}; }
    static CellFormat time(bool hour24 = true, bool seconds = false);
    // `tabList` holds every choice followed by one tab, as the grid takes its lists.
    static CellFormat choice(const QString& tabList, bool editable);
    static CellFormat checkBox(bool centered = true);
    // A calendar date, held as "YYYY-MM-DD".
    static CellFormat date();

    bool operator==(const CellFormat&) const = default;
};

struct SpreadCell {
    QString text; // a check box holds "1" (ticked) or "0"
    CellFormat format;
};

// "7:5", "07:05" and "7:05:00" give "07:05"; anything that is not a valid 24-hour
// time gives a null string. An empty text stays empty (a cleared cell).
QString normalizeTime(const QString& typed, bool withSeconds = false);

// "2028-02-29" stays "2028-02-29"; a text that is not a real date as YYYY-MM-DD
// ("2027-02-29", "2027-2-3") gives a null string. An empty text stays empty.
QString normalizeDate(const QString& typed);
