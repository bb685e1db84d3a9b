#pragma once

#include <QString>
#include <QStringList>

class QMainWindow;
class QAction;
class QPoint;
class QWidget;

namespace testing_support {

// Chooses a menu command with real clicks: the bar item, then each item of the
// drop-downs by caption. A bar command ("ZAMKNIJ") is a path of one caption.
void chooseMenu(QMainWindow* window, const QStringList& path);

// Right-clicks `widget` at `at` and reads the menu that comes up (a
// separator reads "-"); then chooses `caption` in it, or closes it when
// `caption` is empty. No menu: an empty list.
QStringList rightClickMenu(QWidget* widget, const QPoint& at, const QString& caption = QString());

} // namespace testing_support
