/*
 * Edits and draws grid cells according to the CellFormat the SpreadModel holds for each one,
 * looked up through formatOf on every call, so a format change takes effect at the next edit or
 * repaint. createEditor picks the widget for the kind, setEditorData fills it from the edit role,
 * and setModelData writes back through the model, dropping time and date texts that normalizeTime
 * or normalizeDate return as null. Check boxes get no editor: paint draws them centred when the
 * format asks, and editorEvent flips the check state on a left-button release or the space key.
 */
#include "SpreadDelegate.h"

#include "SpreadModel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

namespace {

// Lets only digits, colons and blanks into a time editor; whether the text is a
// valid time is decided when it is committed, so an invalid time leaves the cell
// as it was instead of keeping the editor open.
class TimeCharsValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Any text made only of digits, colons and blanks is Acceptable, the empty text included, and
    // Intermediate is never returned; "7:30" and "25:99" both pass here.
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (!c.isDigit() && c != QLatin1Char(':') && c != QLatin1Char(' '))
                return Invalid;
        return Acceptable;
    }
};

constexpr int TimeEditorMaxLength = 8; // "HH:MM:SS"

// Lets only digits and dashes into a date editor; as with times, a text that is not
// a real date is refused when it is committed and the cell keeps what it held.
class DateCharsValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (!c.isDigit() && c != QLatin1Char('-'))
                return Invalid;
        return Acceptable;
    }
};

constexpr int DateEditorMaxLength = 10; // "YYYY-MM-DD"

} // namespace

SpreadDelegate::SpreadDelegate(const SpreadModel& cells, QObject* parent)
    : QStyledItemDelegate(parent), cells(cells) {}

// View indexes count from 0 and the model's cells from 1, so view cell (0, 0) reads model cell (1,
// 1); model row 0, which SpreadFile uses for the header, is never reached from here.
const CellFormat& SpreadDelegate::formatOf(const QModelIndex& index) const {
    return cells.cell(index.row() + 1, index.column() + 1).format;
}

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const CellFormat& format = formatOf(index);
    switch (format.kind) {
    case CellKind::Time: {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setMaxLength(TimeEditorMaxLength);
        editor->setValidator(new TimeCharsValidator(editor));
        return editor;
    }
    case CellKind::Choice: {
        auto* editor = new QComboBox(parent);
        editor->setEditable(format.choiceEditable);
        // NoInsert keeps typed text out of the list items even when the box is editable.
        editor->setInsertPolicy(QComboBox::NoInsert);
        editor->addItems(format.choices);
        // A pick from the list is the operator's answer; keep it at once.
        connect(editor, &QComboBox::activated, this,
                [this, editor] { emit const_cast<SpreadDelegate*>(this)->commitData(editor); });
        return editor;
    }
    case CellKind::Date: {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setMaxLength(DateEditorMaxLength);
        editor->setValidator(new DateCharsValidator(editor));
        return editor;
    }
    // With no editor, a double click or edit key opens nothing; the tick changes only through
    // editorEvent.
    case CellKind::CheckBox:
        return nullptr; // toggled in place
    case CellKind::Text:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    // The combo box is recognised by the editor itself, not the cell kind. An exact match selects
    // that item; a text not in the list is shown only in an editable box, and a fixed box keeps
    // whichever item is already current.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int at = combo->findText(text, Qt::MatchExactly);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(text);
        return;
    }
    const CellKind kind = formatOf(index).kind;
    // Time and date texts go in as they stand; a line editor for any other kind falls through to
    // the base class.
    if (kind == CellKind::Time || kind == CellKind::Date) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
            return;
        }
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // For an editable box currentText is the typed text, which may be none of the items.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    const CellFormat& format = formatOf(index);
    if (format.kind == CellKind::Time) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const QString time = normalizeTime(line->text(), format.timeSeconds);
            if (!time.isNull()) // not a time: the cell keeps what it held
                model->setData(index, time, Qt::EditRole);
            return;
        }
    }
    if (format.kind == CellKind::Date) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const QString date = normalizeDate(line->text());
            if (!date.isNull()) // not a real date: the cell keeps what it held
                model->setData(index, date, Qt::EditRole);
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const CellFormat& format = formatOf(index);
    if (format.kind != CellKind::CheckBox || !format.checkCentered) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell is drawn first without its indicator and text, so the style paints only background
    // and selection; the indicator is then drawn alone in the middle of the cell.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Read after initStyleOption, which fills checkState from the model's check state role.
    const bool ticked = cell.checkState == Qt::Checked;
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionViewItem box = cell;
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    // Focus and the old on/off bits are cleared so the box shows only the tick read above.
    box.state &= ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off);
    box.state |= ticked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

bool SpreadDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (formatOf(index).kind != CellKind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Returning false leaves every event on a cell the model marks not checkable or disabled to
    // the view.
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
        return false;

    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release anywhere in the cell counts, not only on the box itself.
        toggle =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taken here so that a click selects the cell but a double click opens nothing.
        return event->type() == QEvent::MouseButtonDblClick;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle)
        return false;
    // The new state is the opposite of the current one, and the model's answer is returned, so a
    // refused change leaves the event unhandled.
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
