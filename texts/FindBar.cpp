/*
 * Gives a window a find bar along the bottom of its host widget, opened with Ctrl+F or F3, that
 * searches either the page shown or all pages, listing hits of all pages in a tree laid over free
 * room under the page's text. Controls are built on first use; until then query() is empty and
 * only the action and shortcuts exist. fit() grows the window by grown_ to make room for the bar
 * and shrinks it back on close, unless the user has resized it meanwhile, which the event filter
 * detects against grownTo_. A list is valid only for listedQuery_; rows_, listed_ and currentRow_
 * are cleared or rebuilt whenever the query changes.
 */
#include "texts/FindBar.h"

#include "texts/HitDelegate.h"
#include "texts/PageMemo.h"
#include "texts/SystemFace.h"
#include "texts/TextMatch.h"
#include "ui/Handler.h"
#include "ui/WinFont.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace texts {

namespace {
// Pixels between the bottom of the window's lowest control and the top of the bar.
constexpr int gap = 4; // between the window's lowest control and the bar
constexpr int listHeight = 132;
// With a memo 200 pixels high the list takes min(132, 100), so 100 pixels.
constexpr int listShare = 2; // the list covers at most 1/listShare of the page
const QColor failureColor(160, 0, 0);

// Not auto-default, so Enter in the edit reaches the bar's event filter instead of pressing one of
// these buttons.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The bar starts hidden; resizes of the host are watched so that an open bar follows the host's
// bottom edge.
FindBar::FindBar(QWidget* host, QWidget* lowest, Pages pages)
    : QWidget(host),
      host_(host),
      lowest_(lowest),
      pages_(std::move(pages)),
      findAction_(new QAction(this))
{
    setObjectName(QStringLiteral("findBar"));
    findAction_->setObjectName(QStringLiteral("findAction"));
    findAction_->setText(QStringLiteral("Szukaj..."));
    findAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findAction_, &QAction::triggered, this, ui::guarded([this] { open(); }));
    setAutoFillBackground(true);
    SystemFace::keep(this);
    setFont(ui::winFont(QStringLiteral("MS Sans Serif"), 11));
    bindKeys();
    hide();
    host_->installEventFilter(this);
}

// The controls are made when the bar is first used: a window that never
// opens it does not pay for them at the program's start.
void FindBar::buildControls()
{
    // edit_ serves as the built flag, so each caller can call this first at no cost.
    if (edit_)
        return;
    // In the window, not in the bar: it lies over the page (placeList).
    results_ = new QTreeWidget(host_);
    results_->setObjectName(QStringLiteral("findResults"));
    results_->setHeaderLabels({QStringLiteral("Strona"), QStringLiteral("Wiersz"), QStringLiteral("Tekst")});
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    // Column 2 is drawn by HitDelegate from the mark start and length each item stores.
    results_->setItemDelegateForColumn(2, new HitDelegate(results_));
    results_->header()->setStretchLastSection(true);
    results_->setColumnWidth(0, 56);
    results_->setColumnWidth(1, 48);
    results_->hide();

    auto* label = new QLabel(QStringLiteral("Szukaj:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("findEdit"));
    label->setBuddy(edit_);
    QPushButton* next = button(this, "findNext", QStringLiteral("Następny"));
    QPushButton* previous = button(this, "findPrevious", QStringLiteral("Poprzedni"));
    auto* shut = new QToolButton(this);
    shut->setObjectName(QStringLiteral("findClose"));
    shut->setText(QStringLiteral("✕"));
    shut->setToolTip(QStringLiteral("Zamknij (Esc)"));
    shut->setAutoRaise(true);
    allPages_ = new QCheckBox(QStringLiteral("Na wszystkich stronach"), this);
    allPages_->setObjectName(QStringLiteral("findAllPages"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("findStatus"));

    auto* queryRow = new QHBoxLayout;
    queryRow->addWidget(label);
    queryRow->addWidget(edit_, 1);
    queryRow->addWidget(next);
    queryRow->addWidget(previous);
    queryRow->addWidget(shut);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(allPages_);
    optionRow->addStretch(1);
    optionRow->addWidget(status_);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setSpacing(3);
    rows->addLayout(queryRow);
    rows->addLayout(optionRow);

    // textEdited fires only for the user's typing, not for text set by the program.
    connect(edit_, &QLineEdit::textEdited, this, ui::guarded([this] { queryEdited(); }));
    connect(next, &QPushButton::clicked, this, ui::guarded([this] { findNext(); }));
    connect(previous, &QPushButton::clicked, this, ui::guarded([this] { findPrevious(); }));
    connect(shut, &QToolButton::clicked, this, ui::guarded([this] { close(); }));
    connect(allPages_, &QCheckBox::toggled, this, ui::guarded([this] { setAllPages(allPages_->isChecked()); }));
    // Both a click and activation (such as Enter on a row) open the same hit.
    const auto activated = [this](QTreeWidgetItem* item) { ui::runHandler([this, item] { rowActivated(item); }); };
    connect(results_, &QTreeWidget::itemClicked, this, activated);
    connect(results_, &QTreeWidget::itemActivated, this, activated);
    // The edit's key presses pass through eventFilter so that Enter searches.
    edit_->installEventFilter(this);
}

void FindBar::bindKeys()
{
    // Anywhere in the window while the bar is shown.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, ui::guarded([this] { close(); }));
    // F3 before any query opens the bar, as Ctrl+F does.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), host_->window());
    // The same F3 opens the bar while the query is empty, and searches once there is one.
    connect(next, &QShortcut::activated, this, ui::guarded([this] { query().isEmpty() ? open() : findNext(); }));
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), host_->window());
    connect(previous, &QShortcut::activated, this,
            ui::guarded([this] { query().isEmpty() ? open() : findPrevious(); }));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter searches forward and Shift+Enter backward; returning true keeps the key from the
        // edit.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool back = key->modifiers() & Qt::ShiftModifier;
            ui::runHandler([this, back] { back ? findPrevious() : findNext(); });
            return true;
        }
    }
    if (event->type() == QEvent::Resize) {
        // A size the user gave the window is kept when the bar closes.
        if (watched == host_->window() && grown_ > 0 && host_->window()->size() != grownTo_)
            grown_ = 0;
        // Only the host's own resizes move an open bar; a closed one stays hidden in place.
        if (watched == host_ && open_)
            place();
    }
    return QWidget::eventFilter(watched, event);
}

QString FindBar::query() const
{
    // Before the controls exist there is no query, which the F3 shortcuts rely on.
    return edit_ ? edit_->text() : QString();
}

void FindBar::open()
{
    buildControls();
    if (!open_) {
        // The host may have found its window after the bar was made.
        host_->window()->installEventFilter(this);
        open_ = true;
        show();
        fit();
    }
    // Each open, even of an open bar, selects the whole query so that typing replaces it.
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void FindBar::close()
{
    if (!open_)
        return;
    // Clearing open_ before fit makes fit shrink the window back by what it grew.
    open_ = false;
    hide();
    fit();
    // Focus goes back to the page shown, if any, so keys reach the text again.
    if (PageMemo* memo = pages_.shown())
        memo->setFocus(Qt::OtherFocusReason);
}

void FindBar::fit()
{
    QWidget* window = host_->window();
    const int barHeight = open_ ? sizeHint().height() : 0;
    // Window growth needed to show the bar: with the lowest control ending at row 360 and a bar 50
    // high, 361 + 4 + 50 = 415 rows.
    const int needed = lowest_->geometry().bottom() + 1 + gap + barHeight;
    // host_->height() - grown_ is the host's height before growing, so repeated fits do not add
    // up; a host 400 high not yet grown gives want = 15.
    const int want = open_ ? std::max(0, needed - (host_->height() - grown_)) : 0;
    const bool sizedBySystem = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    // A maximized or full-screen window is not resized, but the bar is still placed inside what
    // room there is.
    if (want != grown_ && !sizedBySystem) {
        // The size asked for is remembered so that the event filter can tell it from one the user
        // sets.
        grownTo_ = window->size() + QSize(0, want - grown_);
        grown_ = want;
        window->resize(grownTo_);
    }
    place();
}

void FindBar::place()
{
    const int height = sizeHint().height();
    // The bar covers the host's full width along its bottom edge, its height its preferred one,
    // and is raised above the host's other children.
    setGeometry(0, host_->height() - height, host_->width(), height);
    raise();
    placeList();
}

// The list lies in the room the page leaves under its text, so the window
// keeps its size and every line of the page can still be scrolled to.
void FindBar::placeList()
{
    // The list shows only while the bar is open with all pages chosen and a page shown; allPages_
    // is null before the controls are built.
    PageMemo* memo = open_ && allPages_ && allPages_->isChecked() ? pages_.shown() : nullptr;
    if (covered_ && covered_ != memo)
        covered_->leaveRoomBelow(0);
    covered_ = memo;
    if (!memo) {
        if (results_)
            results_->hide();
        return;
    }
    memo->leaveRoomBelow(std::min(listHeight, memo->height() / listShare));
    const QRect room = memo->roomBelow();
    // The room is in the memo's coordinates and the list is a child of the host, so its corner is
    // mapped to the host.
    results_->setGeometry(QRect(memo->mapTo(host_, room.topLeft()), room.size()));
    results_->show();
    results_->raise();
}

void FindBar::followPage()
{
    // Re-places the list over whichever page is now shown, only while the bar is open.
    if (open_)
        placeList();
}

void FindBar::setAllPages(bool on)
{
    buildControls();
    if (allPages_->isChecked() != on) {
        // setChecked emits toggled, whose handler calls here again with the box now matching, so
        // the rest runs once.
        allPages_->setChecked(on); // comes back here through its signal
        return;
    }
    // fit re-places the list, which appears or goes away with the option.
    if (open_)
        fit();
    say(QString());
    if (on && !query().isEmpty())
        searchAllPages();
}

void FindBar::queryEdited()
{
    // With all pages chosen, typing only drops the old list; on one page each keystroke searches
    // from the selection's start.
    if (allPages_->isChecked()) {
        clearList(); // listed again on Enter
        return;
    }
    findInPage(true, true);
}

// No hit of an earlier query stays to be clicked.
void FindBar::clearList()
{
    // Forgetting listedQuery_ and setting listed_ false makes the next step search again.
    rows_.clear();
    results_->clear();
    listed_ = false;
    listedQuery_.clear();
    currentRow_ = -1;
    say(QString());
}

void FindBar::findNext()
{
    buildControls();
    if (allPages_->isChecked())
        step(true);
    else
        findInPage(true, false);
}

void FindBar::findPrevious()
{
    buildControls();
    if (allPages_->isChecked())
        step(false);
    else
        findInPage(false, false);
}

// Forward from the selection's end (from its start while the query is
// typed, so the hit grows with it), backward from its start; round the page
// when the end is reached.
void FindBar::findInPage(bool forward, bool fromSelectionStart)
{
    PageMemo* memo = pages_.shown();
    const TextMatch match(query());
    if (!memo || match.isEmpty()) {
        say(QString());
        return;
    }
    const QString text = memo->document()->toPlainText();
    const QString folded = TextMatch::folded(text);
    const QTextCursor cursor = memo->textCursor();
    qsizetype at;
    bool round = false;
    if (forward) {
        // With "ab" selected at 10 to 12, typing "c" searches from 10 and finds "abc" there; Next
        // searches from 12 and finds the following hit.
        at = match.indexIn(text, folded, fromSelectionStart ? cursor.selectionStart() : cursor.selectionEnd());
        if (at < 0) {
            round = true;
            at = match.indexIn(text, folded, 0);
        }
    } else {
        at = match.lastIndexIn(text, folded, cursor.selectionStart());
        if (at < 0) {
            round = true;
            // Searching back from one past the end lets a hit ending at the last character be
            // found.
            at = match.lastIndexIn(text, folded, text.size() + 1);
        }
    }
    if (at < 0) {
        // No part of an earlier hit stays selected as if it were one.
        select(memo, cursor.selectionStart(), 0);
        say(QStringLiteral("Nie znaleziono."));
        return;
    }
    select(memo, at, match.size());
    // Wrapping round is reported by its direction; a hit found without wrapping clears the status.
    say(!round ? QString() : forward ? QStringLiteral("Od początku strony.") : QStringLiteral("Od końca strony."));
}

void FindBar::searchAllPages()
{
    buildControls();
    // The list is tied to this query, so a later edit makes step search again and row clicks be
    // ignored.
    listedQuery_ = query();
    listed_ = true;
    currentRow_ = -1;
    const TextMatch match(listedQuery_);
    // An empty query lists nothing; listRows then says nothing was found, which the next line
    // clears.
    listRows(match.isEmpty() ? PageSearch::Result{} : pages_.searchAll(match, listLimit));
    if (match.isEmpty())
        say(QString());
}

void FindBar::listRows(const PageSearch::Result& result)
{
    rows_ = result.rows;
    results_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const PageSearch::Row& row = rows_[i];
        auto* item =
            new QTreeWidgetItem({row.caption, row.failed ? QString() : QString::number(row.line), row.excerpt});
        // The item keeps its index in rows_, so a click maps back to its hit.
        item->setData(0, Qt::UserRole, i);
        // A row that failed has no line number, is drawn in the failure colour and is never opened
        // by a click or step.
        if (row.failed) {
            item->setForeground(2, failureColor);
        } else {
            item->setData(2, HitDelegate::markStartRole, qlonglong(row.markStart));
            item->setData(2, HitDelegate::markLengthRole, qlonglong(row.length));
        }
        items << item;
    }
    results_->addTopLevelItems(items);
    if (result.hits == 0)
        say(QStringLiteral("Nie znaleziono."));
    else if (result.hits > listLimit)
        say(QStringLiteral("Trafień: %1, pokazano pierwsze %2.").arg(result.hits).arg(listLimit));
    else
        say(QStringLiteral("Trafień: %1.").arg(result.hits));
}

void FindBar::step(bool forward)
{
    // A missing or outdated list is rebuilt first, so Next after editing the query searches again.
    if (!listed_ || listedQuery_ != query())
        searchAllPages();
    const int count = int(rows_.size());
    // With 5 rows and none current, forward tries row 0 and backward row 4; from row 0 backward
    // gives ((0 - 1) % 5 + 5) % 5 = 4; failed rows are skipped and, with no rows, nothing happens,
    // avoiding a modulo by zero.
    for (int k = 1; k <= count; ++k) {
        const int start = currentRow_ < 0 ? (forward ? -1 : count) : currentRow_;
        const int row = ((start + (forward ? k : -k)) % count + count) % count;
        if (!rows_[row].failed) {
            openRow(row);
            return;
        }
    }
}

void FindBar::rowActivated(QTreeWidgetItem* item)
{
    // A click on a list made for another query does nothing.
    if (!listed_ || listedQuery_ != query())
        return;
    const int row = item->data(0, Qt::UserRole).toInt();
    if (row >= 0 && row < int(rows_.size()) && !rows_[row].failed)
        openRow(row);
}

// The page as it is now may differ from the one searched (typing, a file
// changed since): the hit is looked for again from its line on.
void FindBar::openRow(int row)
{
    currentRow_ = row;
    results_->setCurrentItem(results_->topLevelItem(row));
    const PageSearch::Row& hit = rows_[row];
    // Opening the hit's page may change the page shown, so the list is moved over it.
    PageMemo* memo = pages_.open(hit.page);
    placeList();
    const TextMatch match(listedQuery_);
    const QString text = memo->document()->toPlainText();
    // Lines are counted from 1 and blocks from 0; a line past the end falls back to the page's
    // start.
    const QTextBlock block = memo->document()->findBlockByNumber(hit.line - 1);
    const qsizetype lineStart = block.isValid() ? block.position() : 0;
    qsizetype at = lineStart + hit.column;
    if (!match.matchesAt(text, at))
        at = match.indexIn(text, lineStart);
    if (at < 0) {
        say(QStringLiteral("Nie znaleziono."));
        return;
    }
    select(memo, at, match.size());
}

void FindBar::select(PageMemo* memo, qsizetype at, qsizetype length)
{
    QTextCursor cursor(memo->document());
    // The anchor at `at` and the position at its end select the hit; the memo then scrolls to show
    // it.
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
}

void FindBar::say(const QString& status)
{
    status_->setText(status);
}

} // namespace texts
