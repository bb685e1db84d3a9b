/*
 * Offers a window's commands on a right-click: on the window through Qt's action menu, and on a
 * memo after its standard edit items.
 */
#include "ui/ContextActions.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include <memory>

namespace ui {

void ContextActions::offer(QWidget* window, const QList<QAction*>& actions)
{
    // Added to the window, the actions' keys work anywhere in it.
    window->addActions(actions);
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ContextActions::appendTo(QPlainTextEdit* memo, const QList<QAction*>& actions)
{
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(memo, &QWidget::customContextMenuRequested, memo, [memo, actions](const QPoint& at) {
        // A new menu is made for each click and deleted when exec returns; the shared actions
        // outlive it.
        const std::unique_ptr<QMenu> menu(memo->createStandardContextMenu(at));
        menu->addSeparator();
        menu->addActions(actions);
        // `at` is in the viewport's coordinates, as a scroll area reports it.
        menu->exec(memo->viewport()->mapToGlobal(at));
    });
}

} // namespace ui
