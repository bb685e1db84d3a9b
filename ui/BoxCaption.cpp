#include "ui/BoxCaption.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace ui {

namespace {

int captionWidth(const QMessageBox& box)
{
    QFont bold = box.font();
    bold.setBold(true);
    // Window managers draw a box's title bar as any window's: the icon, the
    // minimise, maximise and close buttons, and the caption's margins, about
    // a title bar's height each.
    const int beside = 5 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + beside;
}

} // namespace

void widenToCaption(QMessageBox& box)
{
    // The box fixes its own size from its layout when it is shown; a strut
    // across the layout keeps that size from going below the caption's.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = captionWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace ui
