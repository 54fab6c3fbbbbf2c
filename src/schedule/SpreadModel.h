#pragma once

#include "SpreadCell.h"
#include "SpreadTable.h"

#include <QAbstractTableModel>
#include <QList>

// The cells of one grid. Row 0 holds the column headers; data rows and columns
// count from 1, as the grid addresses them. Qt's index (r, c) is cell (r + 1, c + 1).
class SpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpreadModel(int rows, int cols, QObject* parent = nullptr);

    int maxRows() const { return store.maxRows(); }
    int maxCols() const { return store.maxCols(); }
    // The cells as they stand, as a value; a copy stays as it is while the grid edits
    // on. The model reads as its table wherever a rule reads one.
    const SpreadTable& table() const { return store; }
    operator const SpreadTable&() const { return store; }
    // Grows or shrinks the data rows; new rows take their column's defaults.
    void setMaxRows(int rows);

    const SpreadCell& cell(int row, int col) const;
    void setCellText(int row, int col, const QString& text);
    void setCellFormat(int row, int col, const CellFormat& format);
    // The format and text a new row's cell of `col` starts with.
    const SpreadCell& columnDefault(int col) const { return defaults.at(col - 1); }
    void setColumnDefaultFormat(int col, const CellFormat& format);
    void setColumnDefaultText(int col, const QString& text);

    // Row operations; each keeps the number of data rows.
    void deleteRow(int row);
    // Refused (false) when the last row holds data, which would otherwise be lost.
    bool insertRowAt(int row);
    // Stable sort of rows first..last by the text of `keyCol`; empty keys go last.
    // True when a row moved; rows already in that order are left untouched (no
    // reset of the views).
    bool sortRows(int first, int last, int keyCol, bool ascending);

    // A row holds data when any cell but a check box has text.
    bool rowHoldsData(int row) const;
    int lastRowWithData() const;
    int lastColWithData() const;

    // Replaces every cell text at once (row 0 included); the formats stay.
    // `texts` must have maxRows()+1 rows of maxCols() texts each.
    void replaceTexts(const QList<QStringList>& texts);
    // Replaces the header row and every data row at once: the table then has
    // texts.size() - 1 data rows. Rows that stay keep their formats; new rows take
    // their column's formats. `texts` must hold at least the header row.
    void replaceAll(const QList<QStringList>& texts);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<SpreadCell> newRow() const;
    void cellChanged(int row, int col);

    SpreadTable store;
    QList<SpreadCell> defaults; // [col - 1]
};
