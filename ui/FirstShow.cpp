/*
 * Runs work now on a visible widget, otherwise once on its first Show event through a
 * self-deleting filter.
 */
#include "ui/FirstShow.h"

#include <QEvent>
#include <QWidget>

namespace ui {

void FirstShow::run(QWidget* widget, std::function<void()> work)
{
    if (widget->isVisible())
        work();
    else
        new FirstShow(widget, std::move(work));
}

FirstShow::FirstShow(QWidget* widget, std::function<void()> work) : QObject(widget), work_(std::move(work))
{
    widget->installEventFilter(this);
}

bool FirstShow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    watched->removeEventFilter(this);
    work_();
    // deleteLater, not delete: the object is still inside its own eventFilter call.
    deleteLater();
    return false;
}

} // namespace ui
