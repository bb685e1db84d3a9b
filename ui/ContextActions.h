#pragma once

#include <QList>

class QAction;
class QPlainTextEdit;
class QWidget;

namespace ui {

// Where a window without a menu bar offers its commands: a right-click on
// the window, and after the standard items of its memos' own right-click
// menus.
class ContextActions {
public:
    static void offer(QWidget* window, const QList<QAction*>& actions);
    static void appendTo(QPlainTextEdit* memo, const QList<QAction*>& actions);
};

} // namespace ui
