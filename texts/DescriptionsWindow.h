#pragma once

#include "texts/PageViewer.h"
#include "texts/ViewerTools.h"

#include <QMainWindow>

class QMdiArea;

namespace data {
class Station;
}

namespace texts {

// The device descriptions window, a multiple-document frame that never holds a document.
class DescriptionsWindow : public QMainWindow {
    Q_OBJECT
public:
    DescriptionsWindow(data::Station& station, ui::PrinterModule printers);

    void setVisible(bool visible) override;
    void onCreate();
    void changePage(int newTab, bool& allowChange);
    void loadPage();

    const PageViewer& viewer() const { return viewer_; }
    const ViewerTools& tools() const { return tools_; }

private:
    void buildMenu();

    QMdiArea* documents_;
    PageViewer viewer_;
    ViewerTools tools_;
};

} // namespace texts
