/*
 * Provides the grid's line-edit editor: input limited by the column's field, the row put into
 * editing on the first typed change, only modified text stored, and cells whose text is cut short
 * shown as tooltips. The mutable members are state shared by the const editor calls and the focus
 * filter.
 */
#include "ui/GridDelegate.h"

#include "data/Field.h"
#include "ui/DataSetModel.h"
#include "ui/FieldCharValidator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

namespace ui {

GridDelegate::GridDelegate(DataSetModel* model, QWidget* view) : QStyledItemDelegate(view), model_(model), view_(view)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // fieldAt may give null; the editor then has no validator and the default alignment and
    // length.
    const data::Field* field = model_->fieldAt(index.column());
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("InplaceEditor"));
    editor->setFrame(false);
    if (field) {
        editor->setValidator(new FieldCharValidator(field, editor));
        editor->setAlignment(field->kind() == data::FieldKind::Text ? Qt::AlignLeft : Qt::AlignRight);
        if (field->kind() == data::FieldKind::Text)
            editor->setMaxLength(field->size());
    }
    const int row = index.row();
    // The row is captured by value when the editor is made; textEdited fires for typing only, not
    // for setText.
    connect(editor, &QLineEdit::textEdited, editor, [this, row] { model_->startEditing(row); });
    open_ = editor;
    refused_ = false;
    return editor;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor == open_)
        open_.clear();
    QStyledItemDelegate::destroyEditor(editor, index);
}

// The row's value, unless the person has typed over it.
void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QLineEdit*>(editor);
    if (box->isModified())
        return;
    box->setText(index.data(Qt::EditRole).toString());
    box->selectAll();
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<QLineEdit*>(editor);
    // Cleared first so an unchanged or nested store does not report an earlier refusal.
    refused_ = false;
    // storing_ stops a second store while setData is still running.
    if (!box->isModified() || storing_)
        return;
    storing_ = true;
    const bool stored = model->setData(index, box->text(), Qt::EditRole);
    storing_ = false;
    refused_ = !stored;
    // A refused text stays modified, so setEditorData does not overwrite it and the next attempt
    // stores it again.
    if (stored)
        box->setModified(false);
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // No tooltip when the cell's preferred width fits its rectangle or it has no text; returning
    // true keeps the base tooltip from showing.
    if (sizeHint(option, index).width() <= option.rect.width() || text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

// Focus going to the grid itself or to another window leaves the editor
// open: the grid stores it when the cursor moves, and a message box over it
// must not store it a second time.
bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* now = QApplication::focusWidget();
        // Returning false skips the base filter, which would commit and close the editor on losing
        // focus.
        if (storing_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || (now && (now == view_ || view_->isAncestorOf(now))))
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ui
