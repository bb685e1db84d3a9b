#pragma once

#include <QStyledItemDelegate>

namespace texts {

// Draws a found line with its hit marked, scrolled so that the hit stays in
// sight in a narrow column.
class HitDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the hit lies in the item's text.
    static constexpr int markStartRole = Qt::UserRole + 1;
    static constexpr int markLengthRole = Qt::UserRole + 2;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QColor markColor();
};

} // namespace texts
