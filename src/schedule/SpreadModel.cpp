/*
 * Keeps a grid's cells in a SpreadTable whose row 0 holds the headers, and shows them to Qt views
 * with every address shifted by one: Qt index (r, c) is cell (r + 1, c + 1), and header section s
 * is cell (0, s + 1). Single-cell writes go through setCellText and setCellFormat, which emit
 * dataChanged or headerDataChanged for that one cell. Row operations and bulk replacements reset
 * the model instead. Delete and insert keep the number of data rows, and new rows are copies of
 * the per-column defaults.
 */
#include "SpreadModel.h"

#include <algorithm>

// The table gets a header row plus `rows` data rows, so SpreadModel(30, 5) holds 31 row lists and
// maxRows() is 30.
SpreadModel::SpreadModel(int rows, int cols, QObject* parent)
    : QAbstractTableModel(parent), defaults(cols) {
    store.columns = cols;
    store.cells.append(newRow()); // headers
    for (int r = 0; r < rows; ++r)
        store.cells.append(newRow());
}

QList<SpreadCell> SpreadModel::newRow() const {
    return defaults;
}

void SpreadModel::setMaxRows(int rows) {
    // Negative counts act as zero. Qt rows are 0-based, so growing from 10 to 12 data rows
    // announces Qt rows 10..11.
    rows = std::max(rows, 0);
    const int current = maxRows();
    if (rows > current) {
        beginInsertRows({}, current, rows - 1);
        while (maxRows() < rows)
            store.cells.append(newRow());
        endInsertRows();
    } else if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        // The +1 keeps the header row: shrinking to 3 data rows leaves 4 row lists.
        store.cells.resize(rows + 1);
        endRemoveRows();
    }
}

const SpreadCell& SpreadModel::cell(int row, int col) const {
    return store.cell(row, col);
}

void SpreadModel::cellChanged(int row, int col) {
    // Views read the header row through headerData, so it is announced as a header change of
    // section col - 1, not as a cell change.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    } else {
        const QModelIndex at = index(row - 1, col - 1);
        emit dataChanged(at, at);
    }
}

void SpreadModel::setCellText(int row, int col, const QString& text) {
    // Out-of-range addresses are ignored silently. Row 0 may be written, but the time and date
    // checks below apply only to data rows.
    if (row < 0 || row > maxRows() || col < 1 || col > store.columns)
        return;
    SpreadCell& target = store.cells[row][col - 1];
    QString stored = text;
    if (row > 0 && target.format.kind == CellKind::Time) {
        // A null result drops the whole write, and the old text stays.
        stored = normalizeTime(text, target.format.timeSeconds);
        if (stored.isNull())
            return; // a time cell only ever holds a valid time or nothing
    }
    if (row > 0 && target.format.kind == CellKind::Date) {
        stored = normalizeDate(text);
        if (stored.isNull())
            return; // nor a date cell anything but a real date
    }
    // An unchanged text emits nothing, so views and TablePublisher see no change.
    if (target.text == stored)
        return;
    target.text = stored;
    cellChanged(row, col);
}

void SpreadModel::setCellFormat(int row, int col, const CellFormat& format) {
    // Unlike setCellText, this refuses row 0: header cells never get a format here.
    if (row < 1 || row > maxRows() || col < 1 || col > store.columns)
        return;
    SpreadCell& target = store.cells[row][col - 1];
    target.format = format;
    // A check box reads only "1" or "0", so any other current text, empty included, becomes "0"
    // when the cell turns into a check box.
    if (format.kind == CellKind::CheckBox && target.text != QLatin1String("1"))
        target.text = QStringLiteral("0");
    cellChanged(row, col);
}

void SpreadModel::setColumnDefaultFormat(int col, const CellFormat& format) {
    if (col < 1 || col > store.columns)
        return;
    // This affects only rows created later, by setMaxRows, deleteRow, insertRowAt or replaceAll;
    // existing cells keep their format.
    defaults[col - 1].format = format;
    if (format.kind == CellKind::CheckBox && defaults[col - 1].text != QLatin1String("1"))
        defaults[col - 1].text = QStringLiteral("0");
}

void SpreadModel::setColumnDefaultText(int col, const QString& text) {
    if (col >= 1 && col <= store.columns)
        defaults[col - 1].text = text;
}

void SpreadModel::deleteRow(int row) {
    if (row < 1 || row > maxRows())
        return;
    // Later rows shift up and a default row is appended, so maxRows() is unchanged. A reset is
    // used because every later row moves.
    beginResetModel();
    store.cells.removeAt(row);
    store.cells.append(newRow());
    endResetModel();
}

bool SpreadModel::insertRowAt(int row) {
    if (row < 1 || row > maxRows())
        return false;
    // Inserting drops the last row, so it is refused when that row holds data. A last row with
    // text only in check boxes is dropped without refusal.
    if (rowHoldsData(maxRows()))
        return false;
    beginResetModel();
    store.cells.removeLast();
    store.cells.insert(row, newRow());
    endResetModel();
    return true;
}

bool SpreadModel::sortRows(int first, int last, int keyCol, bool ascending) {
    first = std::max(first, 1);
    // The range is clamped to the data rows. A range of one row or less counts as "no row moved".
    last = std::min(last, maxRows());
    if (first >= last || keyCol < 1 || keyCol > store.columns)
        return false;
    // Empty keys go after non-empty ones in both directions, and two empty keys compare equal.
    // Non-empty keys compare case-sensitively by UTF-16 value, so "B" sorts before "a" ascending.
    const auto before = [keyCol, ascending](const QList<SpreadCell>& a,
                                            const QList<SpreadCell>& b) {
        const QString& ka = a.at(keyCol - 1).text;
        const QString& kb = b.at(keyCol - 1).text;
        if (ka.isEmpty() || kb.isEmpty())
            return !ka.isEmpty() && kb.isEmpty();
        const int order = QString::compare(ka, kb, Qt::CaseSensitive);
        return ascending ? order < 0 : order > 0;
    };
    // List positions equal data-row numbers because the header sits at position 0. The end
    // iterator is last + 1.
    const auto from = store.cells.begin() + first;
    const auto to = store.cells.begin() + last + 1;
    // A stable sort moves no row of a range that is already in order.
    if (std::is_sorted(from, to, before))
        return false;
    beginResetModel();
    std::stable_sort(from, to, before);
    endResetModel();
    return true;
}

bool SpreadModel::rowHoldsData(int row) const {
    if (row < 1 || row > maxRows())
        return false;
    // Check-box text ("0" or "1") is not counted as data, so a row whose only text is in check
    // boxes counts as empty.
    return std::any_of(store.cells.at(row).begin(), store.cells.at(row).end(),
                       [](const SpreadCell& c) {
                           return c.format.kind != CellKind::CheckBox && !c.text.isEmpty();
                       });
}

int SpreadModel::lastRowWithData() const {
    // Scans upward from the last row and returns 0 when no row holds data.
    for (int r = maxRows(); r >= 1; --r)
        if (rowHoldsData(r))
            return r;
    return 0;
}

int SpreadModel::lastColWithData() const {
    // The inner loop stops at the best column found so far, so once column 4 is found, later rows
    // test only columns 5 and up.
    int last = 0;
    for (int r = 1; r <= maxRows(); ++r)
        for (int c = store.columns; c > last; --c)
            if (!store.cells.at(r).at(c - 1).text.isEmpty() &&
                store.cells.at(r).at(c - 1).format.kind != CellKind::CheckBox)
                last = c;
    return last;
}

void SpreadModel::replaceTexts(const QList<QStringList>& texts) {
    beginResetModel();
    // Extra rows or texts are ignored, and missing ones leave their cells as they were. r = 0
    // writes the header row.
    for (int r = 0; r < texts.size() && r <= maxRows(); ++r)
        for (int c = 0; c < texts.at(r).size() && c < store.columns; ++c)
            store.cells[r][c].text = texts.at(r).at(c);
    endResetModel();
    // headerDataChanged listeners also get the new header texts, sections 0..columns-1.
    emit headerDataChanged(Qt::Horizontal, 0, store.columns - 1);
}

void SpreadModel::replaceAll(const QList<QStringList>& texts) {
    if (texts.isEmpty())
        return;
    beginResetModel();
    // The row count includes the header, so 4 lists give 3 data rows. Surplus rows are cut, and
    // missing rows come from the defaults. Every text is then overwritten, and a short list blanks
    // its remaining cells.
    const qsizetype rows = texts.size();
    if (store.cells.size() > rows)
        store.cells.resize(rows);
    while (store.cells.size() < rows)
        store.cells.append(newRow());
    for (qsizetype r = 0; r < rows; ++r)
        for (int c = 0; c < store.columns; ++c)
            store.cells[r][c].text = c < texts.at(r).size() ? texts.at(r).at(c) : QString();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, store.columns - 1);
}

int SpreadModel::rowCount(const QModelIndex& parent) const {
    // The header row is not counted: views see exactly maxRows() rows.
    return parent.isValid() ? 0 : maxRows();
}

int SpreadModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : store.columns;
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const SpreadCell& c = cell(index.row() + 1, index.column() + 1);
    const bool isCheck = c.format.kind == CellKind::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Check boxes show no text, only a state: "1" is Checked, and any other text is Unchecked.
        return isCheck ? QVariant() : QVariant(c.text);
    case Qt::CheckStateRole:
        return isCheck ? QVariant(c.text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked)
                       : QVariant();
    case Qt::TextAlignmentRole:
        return isCheck && c.format.checkCentered ? QVariant(Qt::AlignCenter) : QVariant();
    default:
        return {};
    }
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    const SpreadCell& c = cell(row, col);
    if (role == Qt::CheckStateRole && c.format.kind == CellKind::CheckBox) {
        // Only a value equal to Qt::Checked ticks the box; any other state stores "0".
        const bool ticked = value.toInt() == Qt::Checked;
        setCellText(row, col, ticked ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    }
    if (role == Qt::EditRole && c.format.kind != CellKind::CheckBox) {
        const QString before = c.text;
        setCellText(row, col, value.toString());
        // Returns true when the stored text changed, or when the given value equals the old text.
        // A rejected time or date leaves the text alone and yields false.
        return cell(row, col).text != before || value.toString() == before;
    }
    return false;
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return cell(0, section + 1).text;
    // Vertical headers number the data rows from 1, as the grid addresses them.
    return section + 1;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check-box cells are toggled through their check state and never get an editor.
    if (cell(index.row() + 1, index.column() + 1).format.kind == CellKind::CheckBox)
        f |= Qt::ItemIsUserCheckable;
    else
        f |= Qt::ItemIsEditable;
    return f;
}
