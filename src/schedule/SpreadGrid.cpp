/*
 * Wraps a SpreadModel in a table view driven by an address: callers set a row and column, with a
 * second corner in block mode and -1 for a whole span, then read or write text, values, formats or
 * row actions there, counting from 1. The view installs SpreadDelegate for editing, carries the
 * cursor across model resets, turns Qt keys into classic key codes emitted through KeyDown, and
 * emits LostFocus when another control of the same window takes the focus.
 */
#include "SpreadGrid.h"

#include "SpreadDelegate.h"
#include "SpreadModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <utility>

namespace {
// One engine shared by every grid in the process, so setPrintEngine on any grid changes printing
// for all of them; it starts empty.
SpreadGrid::PrintEngine& printEngine() {
    static SpreadGrid::PrintEngine engine;
    return engine;
}
} // namespace

SpreadGrid::SpreadGrid(SpreadModel& cells, QWidget* parent) : QTableView(parent), sheet(&cells) {
    setModel(sheet);
    applyDelegates();
    // After the view's own handling of the reset, which clears the cursor.
    connect(sheet, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Saved as 0-based view positions for restoreCursor.
        cursorRow = currentIndex().row();
        cursorCol = currentIndex().column();
    });
    connect(sheet, &QAbstractItemModel::modelReset, this, &SpreadGrid::restoreCursor);
    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::focusMoved);
}

SpreadGrid::~SpreadGrid() = default;

int SpreadGrid::ActiveRow() const {
    const QModelIndex current = currentIndex();
    // The model's data rows start at 1, so view row 0 is row 1; 0 means no current cell.
    return current.isValid() ? current.row() + 1 : 0;
}

SpreadGrid::Range SpreadGrid::addressed() const {
    Range range{};
    // An address row of -1 spans every data row, 1 to maxRows, and a column of -1 every column.
    // Example: block mode with addrRow 5 and addrRow2 2 gives rows 2 to 5 after the swap below.
    if (addrRow == -1) {
        range.firstRow = 1;
        range.lastRow = sheet->maxRows();
    } else {
        range.firstRow = addrRow;
        range.lastRow = blockMode ? addrRow2 : addrRow;
    }
    if (addrCol == -1) {
        range.firstCol = 1;
        range.lastCol = sheet->maxCols();
    } else {
        range.firstCol = addrCol;
        range.lastCol = blockMode ? addrCol2 : addrCol;
    }
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstCol > range.lastCol)
        std::swap(range.firstCol, range.lastCol);
    return range;
}

QString SpreadGrid::Text() const {
    return sheet->cell(addrRow, addrCol).text;
}

QString SpreadGrid::cellText(int row, int col) const {
    return sheet->cell(row, col).text;
}

void SpreadGrid::setText(const QString& text) {
    const Range range = addressed();
    // Row 0, and any single addressed cell outside block mode, is written directly; a whole span
    // or a block has every cell of the range set.
    if (addrRow == 0 || (!blockMode && addrRow >= 0)) {
        sheet->setCellText(addrRow, addrCol, text);
        return;
    }
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstCol; c <= range.lastCol; ++c)
            sheet->setCellText(r, c, text);
}

QString SpreadGrid::Value() const {
    return Text();
}

void SpreadGrid::setValue(bool ticked) {
    setValue(ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void SpreadGrid::setValue(const QString& value) {
    const Range range = addressed();
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstCol; c <= range.lastCol; ++c)
            sheet->setCellText(r, c, value);
    // A whole-column address also stores the value as each column's default in the model.
    if (addrRow == -1)
        for (int c = range.firstCol; c <= range.lastCol; ++c)
            sheet->setColumnDefaultText(c, value);
}

void SpreadGrid::setCellType(const CellFormat& format) {
    const Range range = addressed();
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstCol; c <= range.lastCol; ++c)
            sheet->setCellFormat(r, c, format);
    if (addrRow == -1)
        for (int c = range.firstCol; c <= range.lastCol; ++c)
            sheet->setColumnDefaultFormat(c, format);
}

CellFormat SpreadGrid::CellType() const {
    return sheet->cell(addrRow, addrCol).format;
}

double SpreadGrid::ColWidth(int col) const {
    const int chars = fontMetrics().averageCharWidth();
    // Width in average characters of the current font; 0 when the font reports no width.
    return chars > 0 ? double(columnWidth(col - 1)) / chars : 0.0;
}

void SpreadGrid::setColWidth(int col, double width) {
    const int chars = fontMetrics().averageCharWidth();
    // A little room for the cell's margins, as grids measure widths in characters.
    setColumnWidth(col - 1, int(width * chars + 0.5) + 6);
}

int SpreadGrid::MaxRows() const {
    return sheet->maxRows();
}
void SpreadGrid::setMaxRows(int rows) {
    sheet->setMaxRows(rows);
}
int SpreadGrid::MaxCols() const {
    return sheet->maxCols();
}
int SpreadGrid::DataRowCnt() const {
    return sheet->lastRowWithData();
}
int SpreadGrid::DataColCnt() const {
    return sheet->lastColWithData();
}

void SpreadGrid::setSortKey(int index, int col) {
    // Only the first sort key is kept; other indexes are ignored.
    if (index == 1)
        sortKeyCol = col;
}

void SpreadGrid::setSortKeyOrder(int index, int order) {
    if (index == 1)
        sortAscending = order != 2; // 1 ascending, 2 descending
}

bool SpreadGrid::setAction(int action) {
    // Row actions rebuild the view; the cursor stays on the same cell position (see
    // restoreCursor), so that the next row command has a row to act on.
    bool done = true;
    switch (action) {
    // A delete always reports done; an insert reports what the model answers.
    case ActionDeleteRow:
        sheet->deleteRow(addrRow);
        break;
    case ActionInsertRow:
        done = sheet->insertRowAt(addrRow);
        break;
    case ActionSort: {
        const Range range = addressed();
        sheet->sortRows(range.firstRow, range.lastRow, sortKeyCol, sortAscending);
        break;
    }
    case ActionPrint:
        // Without an engine the print action does nothing but still answers true.
        if (printEngine())
            printEngine()(*this);
        return true;
    default:
        return false;
    }
    return done;
}

void SpreadGrid::restoreCursor() {
    // Taking the saved position and leaving -1 means a later reset with no save before it does not
    // reuse it; a position outside the rebuilt model is dropped.
    const int row = std::exchange(cursorRow, -1);
    const int col = std::exchange(cursorCol, -1);
    if (row < 0 || col < 0 || row >= sheet->rowCount() || col >= sheet->columnCount())
        return;
    // ClearAndSelect makes the restored cell the only selection.
    if (currentIndex() != sheet->index(row, col))
        selectionModel()->setCurrentIndex(sheet->index(row, col),
                                          QItemSelectionModel::ClearAndSelect);
}

void SpreadGrid::setPrintEngine(PrintEngine engine) {
    printEngine() = std::move(engine);
}

bool SpreadGrid::IsBlockSelected() const {
    const auto ranges = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (ranges.isEmpty())
        return false;
    const QItemSelectionRange& first = ranges.first();
    // Only the first selection range is looked at; more than one cell in it is a block.
    return first.width() * first.height() > 1;
}

int SpreadGrid::SelBlockCol() const {
    const auto ranges = selectionModel()->selection();
    // The block's corners, counted from 1, come from the first range; 0 when nothing is selected.
    return ranges.isEmpty() ? 0 : ranges.first().left() + 1;
}
int SpreadGrid::SelBlockRow() const {
    const auto ranges = selectionModel()->selection();
    return ranges.isEmpty() ? 0 : ranges.first().top() + 1;
}
int SpreadGrid::SelBlockCol2() const {
    const auto ranges = selectionModel()->selection();
    return ranges.isEmpty() ? 0 : ranges.first().right() + 1;
}
int SpreadGrid::SelBlockRow2() const {
    const auto ranges = selectionModel()->selection();
    return ranges.isEmpty() ? 0 : ranges.first().bottom() + 1;
}

bool SpreadGrid::keyDropped(const QKeyEvent& event) {
    // Only keys with a classic code are emitted; any other key returns false at once and the view
    // handles it.
    int keyCode = classicKeyCode(event.key());
    int shift = classicShiftState(event.modifiers());
    if (keyCode == 0)
        return false;
    emit KeyDown(keyCode, shift);
    return keyCode == 0;
}

bool SpreadGrid::event(QEvent* event) {
    // Tab and Backtab move the focus before keyPressEvent would see them.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are offered to keyDropped only here and skipped in keyPressEvent, so
        // they are never emitted twice.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && keyDropped(*key)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void SpreadGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab && keyDropped(*event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool SpreadGrid::ownsWidget(const QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

// The grid has lost the focus once another control of its own window takes it. A
// cell editor is part of the grid, and a box or popup in a window of its own (a
// question asked by a key handler, a drop-down list) is not a move away: the focus
// comes back to the grid when it closes, as it does with a classic form.
void SpreadGrid::focusMoved(QWidget*, QWidget* to) {
    // Moving within the grid or into its editors marks the grid as holding the focus.
    if (ownsWidget(to)) {
        holdsFocus = true;
        return;
    }
    // Focus going nowhere, or to another window such as a dialog or popup, keeps the held state,
    // so the loss is reported later when a control of this window takes it.
    if (!holdsFocus || !to || to->window() != window())
        return;
    holdsFocus = false;
    emit LostFocus();
}

void SpreadGrid::applyDelegates() {
    setItemDelegate(new SpreadDelegate(*sheet, this));
}

int classicKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

int classicShiftState(Qt::KeyboardModifiers modifiers) {
    // Shift is 1, Control 2 and Alt 4, added together: Ctrl+Shift gives 3.
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::ControlModifier)
        state |= 2;
    if (modifiers & Qt::AltModifier)
        state |= 4;
    return state;
}
