/*
 * Editing helpers shared by both schedule grids. The key handler dispatches Ctrl+Del, Ctrl+Ins and
 * F1 to confirm-then-act routines, each of which calls the row formatter to restore cell kinds
 * afterwards. The leave path sorts by time, counts the leading rows that hold an action, and
 * compares the same-minute pairs with those of the previous leave, so that the box appears only
 * for new pairs. Every step addresses the grid through its Row, Col and block properties, so each
 * routine sets these before it acts.
 */
#include "ScheduleEditing.h"

#include "ScheduleTables.h"
#include "SpreadGrid.h"
#include "SpreadModel.h"
#include "common/AlarmCode.h"
#include "common/EventPump.h"
#include "common/Logging.h"
#include "common/Presenter.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr int SortByRows = 0;
constexpr int SortAscending = 1;

void removeLine(SpreadGrid& grid, RowFormatter formatRow) {
    const int row = grid.ActiveRow();
    // ActiveRow below 1 means no cursor row, so nothing is asked or changed.
    if (row < 1)
        return; // no cursor, nothing to remove
    grid.setRow(row);
    if (AlarmCode::AskMessage(QStringLiteral("Remove Line")) != qm::AnswerAccepted)
        return;
    grid.setAction(SpreadGrid::ActionDeleteRow);
    // Pending events run before the grid is readdressed, so the delete has taken effect when the
    // last row is formatted.
    qm::letEventsRun();
    // The rows moved up, leaving an empty last row to be formatted.
    grid.setRow(grid.MaxRows());
    formatRow(grid);
}

void insertLine(SpreadGrid& grid, RowFormatter formatRow) {
    const int row = grid.ActiveRow();
    if (row < 1)
        return; // no cursor, nowhere to insert
    grid.setRow(row);
    if (AlarmCode::AskMessage(QStringLiteral("Insert Line")) != qm::AnswerAccepted)
        return;
    // The insert's success is read from setAction; a refused insert leaves the rows as they were,
    // and only the message follows.
    const bool inserted = grid.setAction(SpreadGrid::ActionInsertRow);
    qm::letEventsRun();
    if (inserted) {
        formatRow(grid);
    } else {
        // Inserting would push the item in the last row out of the table.
        qCInfo(lcSchedule) << "insert refused at row" << row << "- the last row holds an item";
        AlarmCode::ShowMessage(
            QStringLiteral("~Cannot Insert Line: The Last Line Of The Schedule Holds An Item."
                           " Remove A Line First."));
    }
    // Focus returns to the grid after a confirmed insert, whether or not it succeeded; a declined
    // question returns earlier.
    grid.setFocus();
}

void showKeyHelp() {
    const QString& tab = AlarmCode::TabChar;
    const QString& newLine = AlarmCode::NewLine;
    AlarmCode::ShowMessage(QStringLiteral("`KEY") + tab + QStringLiteral("DESCRIPTION") + newLine +
                           newLine + QStringLiteral("Ctrl+Ins") + tab +
                           QStringLiteral("Insert Line") + newLine + QStringLiteral("Ctrl+Del") +
                           tab + QStringLiteral("Delete Line"));
}

} // namespace

void formatScheduleRow(SpreadGrid& grid) {
    // The addressed row is read first so that it can be re-addressed after the column changes.
    const int row = grid.Row();
    grid.setCol(TimeCol);
    grid.setRow(row);
    grid.setCellType(CellFormat::time(true, false));
    grid.setCol(FirstDayCol);
    grid.setCol2(LastDayCol);
    grid.setRow2(row);
    // Block mode spans FirstDayCol..LastDayCol on this one row, so the checkbox type and the
    // ticked value reach all seven boxes; it is switched off so later calls address single cells.
    grid.setBlockMode(true);
    grid.setCellType(CellFormat::checkBox(true));
    grid.setValue(true);
    grid.setBlockMode(false);
}

int sortAndCountSchedule(SpreadGrid& grid) {
    grid.setRow(-1);
    grid.setCol(-1);
    grid.setSortBy(SortByRows);
    grid.setSortKey(1, TimeCol);
    grid.setSortKeyOrder(1, SortAscending);
    grid.setAction(SpreadGrid::ActionSort);

    // The count relies on the sort having put empty times last. For example, if rows 1 to 3 hold
    // actions and row 4 is blank, the scan stops at row 4 and returns 3. A blank action between
    // filled rows also ends the count there.
    grid.setCol(ActionCol);
    for (int row = 1; row <= ScheduleRows; ++row) {
        grid.setRow(row);
        if (grid.Text().trimmed().isEmpty())
            return row - 1;
    }
    return ScheduleRows;
}

QString scheduledItemsText(int count) {
    return QString::number(count) + QStringLiteral(" Scheduled Items.");
}

bool tellSameMinuteRows(const SpreadModel& table, QList<SameMinutePair>& lastFound) {
    const QList<SameMinutePair> found = sameMinuteRows(table);
    // Pairs are compared by rows only, ignoring time and days. For example, a previous list of
    // {(3,4)} and a new one of {(3,4),(7,9)} is news, and the box then lists both pairs.
    const bool news = std::any_of(found.cbegin(), found.cend(), [&](const SameMinutePair& pair) {
        return std::none_of(lastFound.cbegin(), lastFound.cend(),
                            [&](const SameMinutePair& known) { return known.sameRows(pair); });
    });
    // lastFound is replaced even when nothing is new, so a pair that disappears and later returns
    // counts as new again.
    lastFound = found;
    if (news)
        AlarmCode::ShowMessage(sameMinuteMessage(found));
    return news;
}

QString sameMinuteMessage(const QList<SameMinutePair>& pairs) {
    QStringList sentences;
    for (const SameMinutePair& pair : pairs)
        sentences << QStringLiteral("Rows %1 And %2 Fall In The Same Minute. Only Row %1 Sounds.")
                         .arg(pair.sounding)
                         .arg(pair.silenced);
    return QLatin1Char('~') + sentences.join(AlarmCode::NewLine);
}

void handleScheduleKeyDown(SpreadGrid& grid, int& KeyCode, int& Shift, RowFormatter formatRow) {
    if (KeyCode == KeyDelete && Shift == ShiftCtrlOnly) {
        removeLine(grid, formatRow);
    } else if (KeyCode == KeyInsert && Shift == ShiftCtrlOnly) {
        insertLine(grid, formatRow);
    } else if (KeyCode == KeyF1) {
        showKeyHelp();
        // Only F1 clears KeyCode; the insert and delete keys reach the caller unchanged.
        KeyCode = 0;
    }
}
