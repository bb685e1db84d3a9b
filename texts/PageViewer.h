#pragma once

#include "texts/PageMemo.h"
#include "texts/PageSearch.h"
#include "texts/PageSet.h"

#include <QString>

#include <vector>

class QWidget;

namespace ui {
class TabStrip;
}

namespace texts {

// What the two text-page viewers share: a memo showing one page and under
// it a strip of 21 tabs, "Spis" (the contents page) and "1" to "20", each
// loading its page file. The window that hosts it places and colours the two
// controls and binds its own handlers to the operations here.
class PageViewer {
public:
    using Pages = PageSet;

    PageViewer(QWidget* host, Pages pages);

    PageMemo* memo() const { return memo_; }
    ui::TabStrip* tabs() const { return tabs_; }

    // Creation: an empty memo, then the contents page.
    void create();
    // The tab strip's change: an empty memo, then the page of tab `newTab`.
    // A failure leaves it, which keeps the old tab selected.
    void change(int newTab, bool& allowChange);
    // Loads the current page file, its lines added to the memo.
    void load();

    // Every tab's page, in tab order, as find reads them.
    std::vector<PageSearch::Page> pages() const;

    const QString& tabText() const { return tabText_; }
    const QString& fileName() const { return fileName_; }

private:
    Pages pages_;
    PageMemo* memo_;
    ui::TabStrip* tabs_;
    QString tabText_;
    QString fileName_;
};

} // namespace texts
