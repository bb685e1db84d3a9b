/*
 * Declares the technical data window: a widget owning a PageViewer and the ViewerTools bound to
 * it, with handlers for creation, tab change and page load.
 */
#pragma once

#include "texts/PageViewer.h"
#include "texts/ViewerTools.h"

#include <QWidget>

namespace data {
class Station;
}

namespace texts {

// The technical data window.
class TechDataWindow : public QWidget {
    Q_OBJECT
public:
    TechDataWindow(data::Station& station, ui::PrinterModule printers);

    void setVisible(bool visible) override;
    void onCreate();
    void changePage(int newTab, bool& allowChange);
    void loadPage();

    const PageViewer& viewer() const { return viewer_; }
    const ViewerTools& tools() const { return tools_; }

private:
    void dressMemo(PageMemo* memo);

    // Must stay declared before tools_, which is built from it.
    PageViewer viewer_;
    ViewerTools tools_;
};

} // namespace texts
