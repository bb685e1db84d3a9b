#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace ui {

// Work that may wait until a window is on screen: run on the event loop's
// turn after the first paint of anything in `window`, so that it neither
// delays that paint nor waits for a user.
class AfterFirstPaint : public QObject {
public:
    static void run(QWidget* window, std::function<void()> work);

private:
    AfterFirstPaint(QWidget* window, std::function<void()> work);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* window_;
    std::function<void()> work_;
};

} // namespace ui
