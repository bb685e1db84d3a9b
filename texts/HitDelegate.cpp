/*
 * Paints a found line with its hit marked. Items without a mark start take the default painting.
 * Otherwise the style draws the item without its text, then the text is drawn by hand over that
 * background. It is moved left when the hit would run past the column, and the hit is filled with
 * the mark colour and drawn again on top.
 */
#include "texts/HitDelegate.h"

#include <QApplication>
#include <QPainter>

namespace texts {

QColor HitDelegate::markColor()
{
    return QColor(255, 230, 90);
}

void HitDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant start = index.data(markStartRole);
    if (!start.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style still draws the selection, focus and background, but no text, so the text drawn
    // below is not doubled.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(item.font);
    // Clamped so that roles outside the text never make left() or mid() reach past it; a length of
    // 0 gives an empty mark.
    const qsizetype from = std::clamp<qsizetype>(start.toLongLong(), 0, text.size());
    const qsizetype length = std::clamp<qsizetype>(index.data(markLengthRole).toLongLong(), 0, text.size() - from);
    const int markLeft = metrics.horizontalAdvance(text.left(from));
    const int markWidth = metrics.horizontalAdvance(text.mid(from, length));
    // A hit past the column's right edge pulls the text left.
    const int shift = std::max(0, markLeft + markWidth - area.width() + metrics.averageCharWidth() * 4);

    painter->save();
    painter->setClipRect(area);
    painter->setFont(item.font);
    const QRect mark(area.left() - shift + markLeft, area.top() + 1, markWidth, area.height() - 2);
    painter->fillRect(mark, markColor());
    const bool selected = item.state & QStyle::State_Selected;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area.adjusted(-shift, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    // The hit is drawn in black on the mark colour, selected or not.
    painter->setPen(Qt::black);
    painter->drawText(mark, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text.mid(from, length));
    painter->restore();
}

} // namespace texts
