#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace ui {

// Work that only a widget on screen needs (its text measured, its glyph
// looked up in the icon theme), run when the widget is first shown, before
// it is first painted. A window that stays hidden never pays for it, and one
// that is shown looks as if it had been done at once. On a widget already
// visible the work runs at once.
class FirstShow : public QObject {
public:
    static void run(QWidget* widget, std::function<void()> work);

private:
    FirstShow(QWidget* widget, std::function<void()> work);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::function<void()> work_;
};

} // namespace ui
