#pragma once

#include "texts/PageViewer.h"
#include "texts/ViewerTools.h"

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
    const ViewerTools& tools() const { return tools_; }

private:
    PageViewer viewer_;
    ViewerTools tools_;
};

} // namespace texts
