#include "texts/PageViewer.h"

#include "files/PageFile.h"
#include "texts/Memo.h"
#include "ui/LateContents.h"
#include "ui/TabStrip.h"
#include "ui/WinFont.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace texts {

namespace {
// Keeps the memo's cursor where it is while text goes in at it. Only its
// position is kept: the anchor moves past the text, so it is brought back to
// the position afterwards, or the whole page would stand selected.
class HeldCursor {
public:
    explicit HeldCursor(QPlainTextEdit* memo) : memo_(memo) { keep(true); }
    ~HeldCursor() { keep(false); }
    HeldCursor(const HeldCursor&) = delete;
    HeldCursor& operator=(const HeldCursor&) = delete;

private:
    void keep(bool held)
    {
        QTextCursor cursor = memo_->textCursor();
        cursor.setKeepPositionOnInsert(held);
        if (!held)
            cursor.clearSelection();
        memo_->setTextCursor(cursor);
    }
    QPlainTextEdit* memo_;
};

} // namespace

PageViewer::PageViewer(data::Station& station, QWidget* window, QWidget* host, Pages pages, Dress dress)
    : station_(station),
      pages_(std::move(pages)),
      tabs_(new ui::TabStrip(host))
{
    tabs_->setObjectName(QStringLiteral("TabSet1"));
    tabs_->setFont(ui::winFont(QStringLiteral("MS Sans Serif"), 11));
    tabs_->setTabs(files::PageSet::tabCaptions());
    tabs_->setCurrentIndex(0);
    late_ = new ui::LateContents(window, [this, host, dress = std::move(dress)] { buildMemo(host, dress); });
}

void PageViewer::buildMemo(QWidget* host, const Dress& dress)
{
    memo_ = new PageMemo(host);
    // Below the strip and all that came after it, as if made first.
    memo_->stackUnder(tabs_);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo_->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    dress(memo_);
    QStringList lines;
    lines.swap(waiting_);
    addLines(lines);
}

PageMemo* PageViewer::memo() const
{
    complete();
    return memo_;
}

void PageViewer::complete() const
{
    late_->complete();
}

void PageViewer::create()
{
    clear();
    fileName_ = pages_.atCreation;
    load();
}

void PageViewer::change(int newTab, bool& /*allowChange*/)
{
    clear();
    tabText_ = tabs_->tabs().at(newTab);
    fileName_ = pages_.fileOfTab(tabText_);
    load();
}

std::vector<PageSearch::Page> PageViewer::pages() const
{
    std::vector<PageSearch::Page> all;
    for (const QString& caption : tabs_->tabs())
        all.push_back({caption, pages_.fileOfTab(caption)});
    return all;
}

void PageViewer::load()
{
    read(fileName_, [this](const QStringList& lines) { addLines(lines); });
}

void PageViewer::clear()
{
    if (memo_)
        memo_->clear();
    waiting_.clear();
}

void PageViewer::addLines(const QStringList& lines)
{
    if (!memo_) {
        waiting_ += lines;
        return;
    }
    // A page is read from its top: the memo's cursor stays there while the
    // lines go in (moving it back afterwards would lay out a long page once
    // more), then follows typing again.
    const HeldCursor held(memo_);
    Memo::addLines(memo_, lines);
}

void PageViewer::read(const QString& fileName, const files::PageFile::LinesSink& sink) const
{
    files::PageFile::load(station_, fileName, sink);
}

} // namespace texts
