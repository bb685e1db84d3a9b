/*
 * Drives the program's menus the way a person would, with mouse clicks through QTest. chooseMenu
 * clicks the menu bar item, then each drop-down item by caption, waiting for each drop-down to be
 * visible before clicking into it. rightClickMenu sends a context-menu event and reads the popup
 * from a 5 ms timer. That timer keeps firing inside any event loop the menu runs, so a menu that
 * blocks the send can still be read and answered. Both functions look captions up through
 * findAction, so a wrong path throws instead of clicking nothing.
 */
#include "tests/support/Menus.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace testing_support {

namespace {
// Compares with text() exactly and returns the first match, so any '&' in a caption must be in the
// path too; it throws rather than return null.
QAction* findAction(const QList<QAction*>& actions, const QString& caption)
{
    for (QAction* a : actions) {
        if (a->text() == caption)
            return a;
    }
    throw std::runtime_error("no menu item " + caption.toStdString());
}
} // namespace

void chooseMenu(QMainWindow* window, const QStringList& path)
{
    QMenuBar* bar = window->menuBar();
    QAction* action = findAction(bar->actions(), path.first());
    // Clicking the centre of the bar item's rectangle opens its drop-down, which the loop then
    // waits for.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    for (qsizetype i = 1; i < path.size(); ++i) {
        QMenu* menu = action->menu();
        if (!menu)
            throw std::runtime_error("not a menu: " + action->text().toStdString());
        // Waits up to 2 s for the drop-down opened by the previous click; an item clicked before
        // its menu shows would miss.
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            throw std::runtime_error("menu did not open: " + action->text().toStdString());
        action = findAction(menu->actions(), path.at(i));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    // Delivers what the last click left pending before the test checks the result.
    QApplication::processEvents();
}

QStringList rightClickMenu(QWidget* widget, const QPoint& at, const QString& caption)
{
    QStringList seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stops at the first visible popup, so one menu is read and answered once, not on every
        // later tick.
        poll.stop();
        for (QAction* a : menu->actions())
            seen << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (caption.isEmpty())
            menu->close();
        else
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(findAction(menu->actions(), caption)).center());
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    // Stops the timer in case no menu ever came up; `seen` then stays empty.
    poll.stop();
    QApplication::processEvents();
    return seen;
}

} // namespace testing_support
