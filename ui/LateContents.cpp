#include "ui/LateContents.h"

#include <QWidget>

namespace ui {

LateContents::LateContents(QWidget* window, std::function<void()> build)
    : QObject(window),
      window_(window),
      build_(std::move(build))
{
}

void LateContents::complete()
{
    if (!build_)
        return;
    // Taken first: what the build calls may ask for the contents again.
    const std::function<void()> build = std::move(build_);
    build_ = nullptr;
    build();
    // A window polished before its controls were made (the main window's
    // show polishes the windows it owns) polishes them now, as it would have
    // while they were there: before they are laid out for the first show.
    if (window_->testAttribute(Qt::WA_WState_Polished)) {
        for (QWidget* w : window_->findChildren<QWidget*>())
            w->ensurePolished();
    }
    std::vector<std::function<void()>> after;
    after.swap(afterBuild_);
    for (const auto& work : after)
        work();
}

void LateContents::whenBuilt(std::function<void()> work)
{
    if (isBuilt())
        work();
    else
        afterBuild_.push_back(std::move(work));
}

void LateContents::completeFor(QWidget* window)
{
    if (auto* late = window->findChild<LateContents*>(QString(), Qt::FindDirectChildrenOnly))
        late->complete();
}

} // namespace ui
