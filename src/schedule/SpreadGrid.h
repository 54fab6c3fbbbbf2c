#pragma once

#include "SpreadCell.h"
#include "SpreadPrintSettings.h"

#include <QTableView>
#include <functional>

class SpreadModel;

// The spreadsheet-like grid that shows and edits a table (SpreadModel) it does not
// own: the program's tables are the schedule book's, which loads and saves them.
// The program works it the way the classic grid controls are worked: put the
// addressed cell (Row, Col, and for blocks Row2, Col2 with BlockMode), then read or
// put Text, Value or CellType there. Row 0 is the header row; data rows and columns
// count from 1; -1 addresses every row or every column. The addressing is real
// state: routines that work on "the addressed row" read it. The cursor stays on its
// cell position when the table's rows are replaced (a load, a sort), as it does in
// a classic grid.
class SpreadGrid : public QTableView {
    Q_OBJECT
public:
    // Row actions, put with setAction().
    static constexpr int ActionDeleteRow = 5;
    static constexpr int ActionInsertRow = 7;
    static constexpr int ActionSort = 25;
    static constexpr int ActionPrint = 32;

    // `cells` must outlive the grid.
    explicit SpreadGrid(SpreadModel& cells, QWidget* parent = nullptr);
    ~SpreadGrid() override;

    // Addressing.
    int Row() const { return addrRow; }
    void setRow(int row) { addrRow = row; }
    int Col() const { return addrCol; }
    void setCol(int col) { addrCol = col; }
    int Row2() const { return addrRow2; }
    void setRow2(int row) { addrRow2 = row; }
    int Col2() const { return addrCol2; }
    void setCol2(int col) { addrCol2 = col; }
    bool BlockMode() const { return blockMode; }
    void setBlockMode(bool on) { blockMode = on; }
    // The row of the cell that holds the cursor (1-based; 0 when none).
    int ActiveRow() const;

    // Content of the addressed cell (or of every addressed cell, for puts).
    QString Text() const;
    void setText(const QString& text);
    // A check box reads "1" when ticked and "0" when not; other cells read their text.
    QString Value() const;
    void setValue(bool ticked);
    void setValue(const QString& value);
    void setCellType(const CellFormat& format);
    CellFormat CellType() const;

    double ColWidth(int col) const;
    // Column widths are in characters of the grid's font, as grid controls count them.
    void setColWidth(int col, double width);
    int MaxRows() const;
    void setMaxRows(int rows);
    int MaxCols() const;
    int DataRowCnt() const;
    int DataColCnt() const;

    // Sort settings used by ActionSort.
    void setSortBy(int by) { sortBy = by; }
    void setSortKey(int index, int col);
    void setSortKeyOrder(int index, int order);

    // Runs a row action. Returns false when the grid refused it (an insert that
    // would push a filled last row out of the table).
    bool setAction(int action);

    // The operator's marked block.
    bool IsBlockSelected() const;
    int SelBlockCol() const;
    int SelBlockRow() const;
    int SelBlockCol2() const;
    int SelBlockRow2() const;

    SpreadPrintSettings& printSettings() { return print; }
    const SpreadPrintSettings& printSettings() const { return print; }
    // Who carries out ActionPrint; the print subsystem installs itself here.
    using PrintEngine = std::function<void(SpreadGrid&)>;
    static void setPrintEngine(PrintEngine engine);

    // Direct, address-free reading for the print engine and tests.
    const SpreadModel& cells() const { return *sheet; }
    SpreadModel& cells() { return *sheet; }
    QString cellText(int row, int col) const;
    // A cell editor is open.
    bool isEditing() const { return state() == EditingState; }

signals:
    // The input focus went from the grid (or an editor of its cells) to another
    // control of the grid's window. Opening a cell editor, a drop-down list, or a
    // box in a window of its own is not leaving the grid.
    void LostFocus();
    // A key went down while the grid itself had the focus (keys typed into an open
    // cell editor go to the editor). KeyCode uses the classic key codes (46 Delete,
    // 45 Insert, 112 F1, 16/17/18 the Shift, Ctrl and Alt keys themselves, ...) and
    // Shift sums 1 Shift, 2 Ctrl, 4 Alt. A handler that sets KeyCode to 0 drops the key.
    void KeyDown(int& KeyCode, int& Shift);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Range {
        int firstRow, lastRow, firstCol, lastCol;
    };
    Range addressed() const;
    void applyDelegates();
    // Emits KeyDown for a key press; true when the handler dropped the key.
    bool keyDropped(const QKeyEvent& event);
    bool ownsWidget(const QWidget* widget) const;
    // Puts the cursor back on the cell it stood on before a whole-table change.
    void restoreCursor();
    void focusMoved(QWidget* from, QWidget* to);

    SpreadModel* sheet; // not owned
    int addrRow = 1, addrCol = 1, addrRow2 = 1, addrCol2 = 1;
    bool blockMode = false;
    bool holdsFocus = false; // the grid or one of its cell editors has the focus
    int sortBy = 0;
    int sortKeyCol = 1;
    bool sortAscending = true;
    int cursorRow = -1, cursorCol = -1; // the cursor's cell while the table is replaced
    SpreadPrintSettings print;
};

// Maps a Qt key event to the classic key code and shift state.
int classicKeyCode(int qtKey);
int classicShiftState(Qt::KeyboardModifiers modifiers);
