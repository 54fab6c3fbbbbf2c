#pragma once

#include "SpreadCell.h"

#include <QStyledItemDelegate>

class SpreadModel;

// Edits and draws the grid's cells by their kind: a time cell takes only valid
// 24-hour times and shows "HH:MM", a choice cell is a drop-down (editable when its
// format says so), a check box sits centred and toggles on a click or the space bar,
// and a text cell is free text.
class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SpreadDelegate(const SpreadModel& cells, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const CellFormat& formatOf(const QModelIndex& index) const;

    const SpreadModel& cells;
};
