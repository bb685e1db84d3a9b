#include "ui/AfterFirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

void AfterFirstPaint::run(QWidget* window, std::function<void()> work)
{
    new AfterFirstPaint(window, std::move(work));
}

// The window's children are painted in events of their own, so the watch is
// on the application until the first of them.
AfterFirstPaint::AfterFirstPaint(QWidget* window, std::function<void()> work)
    : QObject(window),
      window_(window),
      work_(std::move(work))
{
    qApp->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    qApp->removeEventFilter(this);
    // Queued behind the paint under way.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const std::function<void()> work = std::move(work_);
            deleteLater();
            work();
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace ui
