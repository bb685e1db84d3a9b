#pragma once

class QWidget;

namespace ui {

// Makes `window` a window of `owner`'s: a window manager keeps it in front of
// its owner, so a click on the owner does not bury it. Its place, size, frame
// and title-bar buttons stay as they were. Call while the window is hidden.
void setWindowOwner(QWidget* window, QWidget* owner);

} // namespace ui
