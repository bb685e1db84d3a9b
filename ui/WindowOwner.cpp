#include "ui/WindowOwner.h"

#include <QWidget>

namespace ui {

namespace {

// The title-bar buttons a plain window has by default, spelled out: a
// dialog's defaults have no minimise and maximise buttons.
Qt::WindowFlags titleBarHints(const QWidget* window)
{
    const Qt::WindowFlags hints = window->windowFlags() & ~Qt::WindowType_Mask;
    if (window->windowType() != Qt::Window || hints.testFlag(Qt::CustomizeWindowHint))
        return hints;
    return hints | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

} // namespace

void setWindowOwner(QWidget* window, QWidget* owner)
{
    // Qt makes a window with a parent transient for the parent's window; on
    // X11 it tells the window manager so only for dialog-type windows.
    const Qt::WindowFlags hints = titleBarHints(window);
    window->setParent(owner, Qt::Dialog | hints);
}

} // namespace ui
