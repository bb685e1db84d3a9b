#pragma once

#include "texts/PageSearch.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace texts {

class PageMemo;
class TextMatch;

// Find in a window's text pages: a bar at the bottom of the window (Ctrl+F
// opens it, Esc closes it) that finds in the page shown (Enter, F3 and
// Shift+F3 step through the hits) or lists the hits of every page. The
// window's own controls stay where they are: while the bar is open the
// window grows by what it lacks below them, and shrinks back when it closes.
// The hit list takes no more of the window: it lies over the bottom of the
// page shown, whose text leaves room for it. The list always belongs to the
// query in the box: changing the query empties it until it is listed again.
class FindBar : public QWidget {
    Q_OBJECT
public:
    // The window's pages, as the bar reaches them.
    struct Pages {
        std::function<PageMemo*()> shown;
        std::function<PageSearch::Result(const TextMatch& match, qsizetype limit)> searchAll;
        // Shows page `page` as choosing its tab does; gives its memo.
        std::function<PageMemo*(int page)> open;
    };

    // Lies in `host` under `lowest`, the lowest of the window's own controls.
    FindBar(QWidget* host, QWidget* lowest, Pages pages);

    // "Szukaj...", Ctrl+F: for the window's menu or its right-click menu.
    QAction* findAction() const { return findAction_; }

    void open();
    void close();
    bool isOpen() const { return open_; }
    void findNext();
    void findPrevious();
    void setAllPages(bool on);
    // Lists the hits of every page for the query typed.
    void searchAllPages();
    // The window shows another page: the hit list moves over it.
    void followPage();

    QString query() const;
    // The hits listed by the last search over every page.
    const std::vector<PageSearch::Row>& rows() const { return rows_; }

    static constexpr qsizetype listLimit = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindKeys();
    void fit();
    void place();
    void placeList();
    void queryEdited();
    void clearList();
    void findInPage(bool forward, bool fromSelectionStart);
    void listRows(const PageSearch::Result& result);
    void step(bool forward);
    void openRow(int row);
    void rowActivated(QTreeWidgetItem* item);
    void select(PageMemo* memo, qsizetype at, qsizetype length);
    void say(const QString& status);

    QWidget* host_;
    QWidget* lowest_;
    Pages pages_;
    QAction* findAction_;
    QLineEdit* edit_ = nullptr;
    QCheckBox* allPages_ = nullptr;
    QLabel* status_ = nullptr;
    QTreeWidget* results_ = nullptr;
    QPointer<PageMemo> covered_; // the page the hit list lies over

    bool open_ = false;
    int grown_ = 0; // what the window grew by for the bar
    QSize grownTo_; // the window's size after it grew
    std::vector<PageSearch::Row> rows_;
    QString listedQuery_; // the query whose hits the list shows
    bool listed_ = false;
    int currentRow_ = -1;
};

} // namespace texts
