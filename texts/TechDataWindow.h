#pragma once

#include "texts/PageViewer.h"

#include <QWidget>

namespace texts {

// The technical data window.
class TechDataWindow : public QWidget {
    Q_OBJECT
public:
    TechDataWindow();

    void onCreate();
    void changePage(int newTab, bool& allowChange);
    void loadPage();

    const PageViewer& viewer() const { return viewer_; }

private:
    PageViewer viewer_;
};

} // namespace texts
