#pragma once

#include "files/PageSet.h"
#include "texts/PageMemo.h"
#include "texts/PageSearch.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace data {
class Station;
}

namespace ui {
class LateContents;
class TabStrip;
} // namespace ui

namespace texts {

// What the two text-page viewers share: a memo showing one page and under
// it a strip of 21 tabs, "Spis" (the contents page) and "1" to "20", each
// loading its page file. The window that hosts it places and colours the two
// controls and binds its own handlers to the operations here.
//
// The memo is made when the window is first shown or the memo is first asked
// for (ui::LateContents of `window`): laying out even an empty page costs a
// font of its own, which the program's start does not need. Pages are still
// read when asked; until the memo is there their lines wait.
class PageViewer {
public:
    using Pages = files::PageSet;
    // What the window does to a new memo (place it, colour it), and what
    // else of the window waits to be made with it.
    using Dress = std::function<void(PageMemo*)>;

    // The pages are the station's files; the controls go in `host`.
    PageViewer(data::Station& station, QWidget* window, QWidget* host, Pages pages, Dress dress);

    // Made now if not yet made.
    PageMemo* memo() const;
    ui::TabStrip* tabs() const { return tabs_; }
    // For the window's setVisible: the memo made before it shows.
    void complete() const;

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
    void buildMemo(QWidget* host, const Dress& dress);
    void clear();
    void addLines(const QStringList& lines);

    data::Station& station_;
    Pages pages_;
    PageMemo* memo_ = nullptr;
    ui::TabStrip* tabs_;
    ui::LateContents* late_;
    // Lines read while there is no memo yet.
    QStringList waiting_;
    QString tabText_;
    QString fileName_;
};

} // namespace texts
