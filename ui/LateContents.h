#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace ui {

// The controls of a window that starts hidden, built when they are first
// needed instead of while the program starts: when the window is about to be
// shown (its setVisible calls complete() before the base class lays it out,
// so it shows exactly what it would have shown had they been built at once),
// when something is about to use them, or when the program has time for them
// (completeFor). What a window must do at creation (its tables opened, its
// messages) stays in its constructor and creation handler; work on the
// controls that belongs there goes through whenBuilt().
//
// Not on the window's polish: showing the main window polishes the windows
// it owns too, hidden as they are.
class LateContents : public QObject {
    Q_OBJECT

public:
    // Owned by `window`.
    LateContents(QWidget* window, std::function<void()> build);

    // Builds the controls now if they are not yet built.
    void complete();
    bool isBuilt() const { return !build_; }
    // Runs `work` once the controls are built: at once if they are.
    void whenBuilt(std::function<void()> work);

    // The late contents of `window`, if it has any still to build: built now.
    static void completeFor(QWidget* window);

private:
    QWidget* window_;
    std::function<void()> build_;
    std::vector<std::function<void()>> afterBuild_;
};

} // namespace ui
