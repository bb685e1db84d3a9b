#pragma once

#include "files/PageSet.h"
#include "texts/PageMemo.h"
#include "texts/PageSearch.h"

#include <QString>

#include <vector>

class QWidget;

namespace data {
class Station;
}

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
    using Pages = files::PageSet;

    // The pages are the station's files.
    PageViewer(data::Station& station, QWidget* host, Pages pages);

    PageMemo* memo() const { return memo_; }
    ui::TabStrip* tabs() const { return tabs_; }

    // Creation: an empty memo, then the contents page.
    void create();
    // The tab strip's change: an empty memo, then the page of tab `newTab`.
    // A failure leaves it, which keeps the old tab selected.
    void change(int newTab, bool& allowChange);
    // Loads the current page file, its lines added to the memo.
    void load();
    // Reads the page file `fileName` of the station into `sink`, as load() does.
    void read(const QString& fileName, const files::PageFile::LinesSink& sink) const;

    // Every tab's page, in tab order, as find reads them.
    std::vector<PageSearch::Page> pages() const;

    const QString& tabText() const { return tabText_; }
    const QString& fileName() const { return fileName_; }

private:
    data::Station& station_;
    Pages pages_;
    PageMemo* memo_;
    ui::TabStrip* tabs_;
    QString tabText_;
    QString fileName_;
};

} // namespace texts
