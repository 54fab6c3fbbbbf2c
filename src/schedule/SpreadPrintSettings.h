#pragma once

#include <QString>

// What the grid's print action (Action 32) prints and how. Margins are in the
// grid's own unit, twips (1/1440 inch).
struct SpreadPrintSettings {
    QString PrintAbortMsg;
    QString PrintHeader; // inline code language: /fn"Arial"/fz"16"/fb1 ... /c title
    QString PrintFooter;
    QString PrintJobName;
    int PrintMarginLeft = 0;
    int PrintMarginRight = 0;
    int PrintMarginTop = 0;
    int PrintMarginBottom = 0;
    bool PrintColHeaders = true;
    bool PrintRowHeaders = true;
    bool PrintBorder = true;
    bool PrintColor = false;
    bool PrintGrid = true;
    bool PrintShadows = true;
    bool PrintUseDataMax = true;
    int PrintPageStart = 0;
    int PrintPageEnd = 0;
    // 0 the whole table, 1 the cell range Col..Col2 by Row..Row2, 3 the page range.
    int PrintType = 0;

    bool operator==(const SpreadPrintSettings&) const = default;
};
