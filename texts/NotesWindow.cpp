/*
 * Builds the notes window. The label, close button and tab widget are placed at once; the six note
 * pages and the find bar are built later by a LateContents, on the first showing or the first call
 * to notebook() or findBar(). The find bar reaches the pages only through three callbacks built on
 * memoOf, which search the memos' current text.
 */
#include "texts/NotesWindow.h"

#include "texts/FindBar.h"
#include "texts/Memo.h"
#include "texts/NotePage.h"
#include "texts/PageMemo.h"
#include "texts/SystemFace.h"
#include "ui/ContextActions.h"
#include "ui/Controls.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/LateContents.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace texts {

// Made in the initializer, so notebook_ is never null, even before the pages exist.
NotesWindow::NotesWindow() : notebook_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Notatki"));
    setWindowTitle(QStringLiteral("UWAGI O SPRZĘCIE"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(435, 337), ui::Frame::Sizeable);
    ui::setScreenCentred(this);
    ui::setBackground(this, ui::winColor(0x00FE8386));

    auto* label = new QLabel(QStringLiteral("Krótkie lecz istotne uwagi o urz. EOT"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->move(24, 16);
    ui::sizeToText(label);

    auto* close = new QPushButton(QStringLiteral("ZAMKNIJ"), this);
    close->setObjectName(QStringLiteral("Button1"));
    close->setGeometry(328, 8, 89, 25);
    SystemFace::keep(close);
    connect(close, &QPushButton::clicked, this, ui::guarded([this] { closeWindow(); }));

    notebook_->setObjectName(QStringLiteral("TabbedNotebook1"));
    notebook_->setGeometry(7, 43, 410, 262);
    SystemFace::keep(notebook_);
    ui::setTextColor(notebook_->tabBar(), Qt::black);
    // Nothing past this point exists until contents_ completes.
    contents_ = new ui::LateContents(this, [this] { buildContents(); });
}

// Order matters. The pages must exist before a current index is set. That index is set before the
// find bar is made and before currentChanged is connected to it, so adding tabs and choosing the
// first shown calls no followPage.
void NotesWindow::buildContents()
{
    buildPages();
    notebook_->setCurrentIndex(NotePage::firstShown);
    buildFind();
}

QTabWidget* NotesWindow::notebook() const
{
    // Builds the pages and the find bar first if they are not built yet, so the caller never gets
    // an empty notebook.
    contents_->complete();
    return notebook_;
}

FindBar* NotesWindow::findBar() const
{
    // After complete(), findBar_ has been set by buildFind.
    contents_->complete();
    return findBar_;
}

void NotesWindow::buildPages()
{
    for (const NotePage& page : NotePage::all()) {
        auto* sheet = new QWidget;
        auto* memo = new PageMemo(sheet);
        memo->setObjectName(QString::fromLatin1(page.memoName));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Memo::setColor(memo, ui::winColor(page.color));
        Memo::setLines(memo, page.text());
        memo->setReadOnly(page.readOnly);
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(memo);
        notebook_->addTab(sheet, QString::fromUtf8(page.caption));
    }
}

PageMemo* NotesWindow::memoOf(int page) const
{
    // Each tab's sheet holds one PageMemo. `page` must be a valid tab index: widget() gives null
    // otherwise.
    return notebook_->widget(page)->findChild<PageMemo*>();
}

void NotesWindow::buildFind()
{
    FindBar::Pages pages;
    pages.shown = [this] { return memoOf(notebook_->currentIndex()); };
    // The notes as they stand, typing included.
    pages.searchAll = [this](const TextMatch& match, qsizetype limit) {
        PageSearch::Result result;
        for (int page = 0; page < notebook_->count(); ++page) {
            // Memo::setLines ends the text with a newline, so "a\nb\n" splits into "a", "b" and
            // "". The empty last piece is dropped so that line numbers and counts match the note's
            // lines.
            QStringList lines = memoOf(page)->toPlainText().split(QLatin1Char('\n'));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast(); // after the end of the last line
            // One result is shared by all pages, so `limit` bounds the hits listed over the whole
            // window, not per page.
            PageSearch::searchLines(match, page, notebook_->tabText(page), lines, limit, result);
        }
        return result;
    };
    pages.open = [this](int page) {
        notebook_->setCurrentIndex(page);
        return memoOf(page);
    };
    // The notebook is the lowest control, so the bar goes under it.
    findBar_ = new FindBar(this, notebook_, std::move(pages));
    // The hit list lies over whichever note is shown.
    connect(notebook_, &QTabWidget::currentChanged, findBar_, [this] { findBar_->followPage(); });

    // No menu bar: find is offered on a right-click.
    const QList<QAction*> actions{findBar_->findAction()};
    ui::ContextActions::offer(this, actions);
    // Each memo gets the same action, so a right-click inside a note also offers find.
    for (int page = 0; page < notebook_->count(); ++page)
        ui::ContextActions::appendTo(memoOf(page), actions);
}

// The tabs' font goes on when the window is first shown, before the tabs are
// measured for it: while the window is hidden, its tabs need not load a font
// that the main window does not use. Here and not in ui::FirstShow, whose work
// comes after the window is laid out.
void NotesWindow::setVisible(bool visible)
{
    // Completed before QWidget::setVisible, so the pages exist by the time the window appears.
    if (visible)
        contents_->complete();
    if (visible && !tabFontSet_) {
        tabFontSet_ = true;
        notebook_->tabBar()->setFont(ui::winFont(QStringLiteral("MS Sans Serif"), 11));
    }
    QWidget::setVisible(visible);
}

void NotesWindow::closeWindow()
{
    close();
}

} // namespace texts
