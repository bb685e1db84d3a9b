/*
 * Tests the find bar of the text viewers and of the notes window through real keys, clicks and
 * what is on screen. FindWindow holds the shared helpers, which look controls up by object name
 * and throw when one is missing. ViewerFind runs each of its tests twice, for DescriptionsWindow
 * and TechDataWindow, with file names from the Kind structs. NotesFind uses NotesWindow over the
 * notes it holds of itself. The tests check where the bar and the hit list lie, how the keys step
 * through hits, how the list fills and empties, and the menus that offer find.
 */
#include "app/Guard.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/PrinterModule.h"
#include "tests/support/TempDir.h"
#include "tests/texts/TextsTestSupport.h"
#include "texts/DescriptionsWindow.h"
#include "texts/FindBar.h"
#include "texts/NotesWindow.h"
#include "texts/TechDataWindow.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/TabStrip.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::rightClickMenu;
using testing_support::withModals;

struct OpFindKind {
    using Window = texts::DescriptionsWindow;
    // The files a DescriptionsWindow reads: the contents page, then numbered pages; page(12) gives
    // "U12.txt".
    static QString contents() { return QStringLiteral("Spis.Txt"); }
    static QString page(int n) { return QStringLiteral("U%1.txt").arg(n); }
};
struct DtechFindKind {
    using Window = texts::TechDataWindow;
    // The same for TechDataWindow: "Tspis.Txt" and pages such as "Dte12.txt".
    static QString contents() { return QStringLiteral("Tspis.Txt"); }
    static QString page(int n) { return QStringLiteral("Dte%1.txt").arg(n); }
};

// What a person sees of the window's find: the bar and its controls.
class FindWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        // Installed before any window is made; ViewerFind::create then runs onCreate inside
        // app::Guard::run.
        app::Guard::install();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("obwodnik"));
    }
    // Resets ui's handler runner to empty, so what one test set does not reach the next.
    void TearDown() override { ui::setHandlerRunner({}); }

    void showAndActivate(QWidget* w)
    {
        ui::showForm(w);
        w->activateWindow();
        // An ASSERT inside a void helper leaves only the helper; the calling test goes on after a
        // failed activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    template <class T>
    static T* in(QWidget* w, const char* name)
    {
        // Searches all descendants by object name, and throws instead of returning null so the
        // failure names the control.
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    static QWidget* bar(QWidget* w) { return in<QWidget>(w, "findBar"); }
    static QLineEdit* edit(QWidget* w) { return in<QLineEdit>(w, "findEdit"); }
    static QString status(QWidget* w) { return in<QLabel>(w, "findStatus")->text(); }
    static QTreeWidget* results(QWidget* w) { return in<QTreeWidget>(w, "findResults"); }

    static QString selected(const QPlainTextEdit* memo) { return memo->textCursor().selectedText(); }
    // The line is 1-based from the cursor's block, so a selection on the first line gives 1.
    static int selectedLine(const QPlainTextEdit* memo) { return memo->textCursor().block().blockNumber() + 1; }

    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        // Keys go to the focused widget, as a keyboard's would, and to `w` only when nothing has
        // focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, k, m);
    }
    // Types into the find box, one key per character; QTest's own typing
    // knows no letters beyond Latin-1.
    static void type(QWidget* w, const QString& text)
    {
        QLineEdit* box = edit(w);
        // Select-all and Delete clear the box first, so each call replaces the query rather than
        // adding to it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        for (QChar c : text) {
            // Key_unknown carrying the character as text lets the box insert any letter.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
    }

    // The list as read off the screen: page, line, text; a failure's row
    // has no line.
    static QStringList listed(QWidget* w)
    {
        QStringList rows;
        QTreeWidget* list = results(w);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // A row reads for example "12|3|kolor ZOLTY, 1860 Hz": page, line, then the line's
            // text.
            rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
        }
        return rows;
    }
    static void clickRow(QWidget* w, int row)
    {
        QTreeWidget* list = results(w);
        const QRect at = list->visualItemRect(list->topLevelItem(row));
        // The item rectangle is measured in the viewport, so the click goes there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    }

    // Each test's own folder; the page files are written into it before the window is made.
    testing_support::TempDir dir;
};

template <class Kind>
class ViewerFind : public FindWindow {
public:
    using Window = typename Kind::Window;

    void create()
    {
        // dir.station() is made at its first call, so every page file must be written before
        // create() for the window to see it.
        window = std::make_unique<Window>(this->dir.station(), testing_support::printerModule());
        app::Guard::run([this] { window->onCreate(); });
        showAndActivate(window.get());
    }
    QPlainTextEdit* memo() const { return in<QPlainTextEdit>(window.get(), "Memo1"); }
    ui::TabStrip* tabs() const { return in<ui::TabStrip>(window.get(), "TabSet1"); }
    QWidget* w() const { return window.get(); }

    std::unique_ptr<Window> window;
};

using FindViewerKinds = ::testing::Types<OpFindKind, DtechFindKind>;
TYPED_TEST_SUITE(ViewerFind, FindViewerKinds);

// Where a widget lies in its window.
QRect inWindow(const QWidget* w)
{
    // Maps the origin into the top-level window, so rectangles of widgets in different parents can
    // be compared.
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

TYPED_TEST(ViewerFind, CtrlFOpensTheBarBelowTheControlsAndEscClosesIt)
{
    this->dir.write(TypeParam::contents(), "spis\r\n");
    this->create();
    QWidget* w = this->w();
    const QRect memoAt = inWindow(this->memo());
    const QRect tabsAt = inWindow(this->tabs());
    const QSize size = w->size();
    EXPECT_FALSE(this->bar(w)->isVisible());

    this->key(w, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(this->bar(w)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), this->edit(w));
    const QRect barAt = inWindow(this->bar(w));
    // The bar lies under the tabs and reaches the window's bottom edge. The page, the tabs and the
    // width must not move for it.
    EXPECT_GT(barAt.top(), tabsAt.bottom());
    EXPECT_EQ(barAt.bottom(), w->rect().bottom());
    EXPECT_EQ(inWindow(this->memo()), memoAt);
    EXPECT_EQ(inWindow(this->tabs()), tabsAt);
    EXPECT_EQ(w->width(), size.width());
    EXPECT_FALSE(this->results(w)->isVisible());

    this->key(w, Qt::Key_Escape);
    EXPECT_FALSE(this->bar(w)->isVisible());
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(inWindow(this->memo()), memoAt);
    EXPECT_EQ(inWindow(this->tabs()), tabsAt);

    // Esc closes the bar from the page as well, and only while it is open.
    this->key(w, Qt::Key_F, Qt::ControlModifier);
    // Moves focus into the page, so the next Esc comes from the page and not from the find box.
    QTest::mouseClick(this->memo()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(QApplication::focusWidget(), this->memo());
    this->key(w, Qt::Key_Escape);
    EXPECT_FALSE(this->bar(w)->isVisible());
    EXPECT_EQ(w->size(), size);
    // A second Esc with the bar already closed must leave the window open.
    this->key(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
}

TYPED_TEST(ViewerFind, TypingFindsAndTheKeysStepThroughTheHits)
{
    QByteArray page = "Kolor \xbf\xf3\xb3ty\r\nnic\r\nZOLTY i zolty\r\n";
    for (int i = 0; i < 150; ++i)
        page += "wiersz\r\n";
    page += "na ko\xf1"
            "cu \xaf\xf3\xb3ty\r\n";
    this->dir.write(TypeParam::contents(), page);
    this->create();
    QWidget* w = this->w();
    QPlainTextEdit* memo = this->memo();
    this->key(w, Qt::Key_F, Qt::ControlModifier);
    this->type(w, QStringLiteral("zolty"));
    EXPECT_EQ(this->selected(memo), QStringLiteral("żółty"));
    EXPECT_EQ(this->selectedLine(memo), 1);

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int line;
        const char* text;
        const char* status;
    };
    const Step steps[] = {
        {Qt::Key_F3, {}, 3, "ZOLTY", ""},
        {Qt::Key_Return, {}, 3, "zolty", ""},
        {Qt::Key_F3, {}, 154, "Żółty", ""},
        {Qt::Key_F3, {}, 1, "żółty", "Od początku strony."},
        {Qt::Key_F3, Qt::ShiftModifier, 154, "Żółty", "Od końca strony."},
        {Qt::Key_Return, Qt::ShiftModifier, 3, "zolty", ""},
    };
    for (const Step& s : steps) {
        this->key(w, s.key, s.modifiers);
        EXPECT_EQ(this->selectedLine(memo), s.line) << s.text;
        EXPECT_EQ(this->selected(memo), QString::fromUtf8(s.text));
        EXPECT_EQ(this->status(w), QString::fromUtf8(s.status)) << s.text;
    }
    // The hit far down the page is scrolled into sight.
    this->key(w, Qt::Key_F3);
    ASSERT_EQ(this->selectedLine(memo), 154);
    // cursorRect is in viewport coordinates, so containment means the caret is on screen.
    EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect()));

    // With diacritics only those letters are found.
    this->type(w, QStringLiteral("ŻÓŁTY"));
    this->key(w, Qt::Key_F3);
    EXPECT_EQ(this->selected(memo), QStringLiteral("żółty"));
    // Typed on to a query the page does not hold, the part found before
    // is no longer selected.
    this->type(w, QStringLiteral("zol"));
    EXPECT_EQ(this->selected(memo), QStringLiteral("żół"));
    this->type(w, QStringLiteral("zolw"));
    EXPECT_EQ(this->status(w), QStringLiteral("Nie znaleziono."));
    EXPECT_TRUE(this->selected(memo).isEmpty());
}

// Whether the selection stands where a person sees it: in the memo's text,
// not under the hit list that lies over the page.
bool selectionInSight(QPlainTextEdit* memo, QWidget* list)
{
    const QRect caret = memo->cursorRect();
    const QRect inWindowAt(memo->viewport()->mapTo(memo->window(), caret.topLeft()), caret.size());
    return memo->viewport()->rect().contains(caret) && !inWindowAt.intersects(inWindow(list));
}

// Reads hits off every page at once. The list lies over the page, and a row, Enter on a row or F3
// opens the hit's page. A page that cannot be read keeps its row but is never opened.
TYPED_TEST(ViewerFind, EveryPageListsItsHitsAndAHitOpensItsPage)
{
    this->dir.write(TypeParam::contents(), "Spis\r\n1. kolor \xbf\xf3\xb3ty\r\n");
    this->dir.write(TypeParam::page(3), "trzy\r\n");
    QByteArray long12 = "pierwszy\r\ndrugi\r\nkolor ZOLTY, 1860 Hz\r\n";
    for (int i = 0; i < 40; ++i)
        long12 += "wiersz\r\n";
    long12 += "ostatni zolty\r\n";
    this->dir.write(TypeParam::page(12), long12);
    this->dir.write(TypeParam::page(20), "\xaf\xd3\xa3TY\r\n");
    // Page 7 is a link to /proc/self/mem, whose reading from the start fails, so that page lists
    // as a row with no line. ASSERT because the link itself must exist.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), this->dir.file(TypeParam::page(7))));
    this->create();
    QWidget* w = this->w();
    const QRect memoAt = inWindow(this->memo());
    const QRect tabsAt = inWindow(this->tabs());
    this->key(w, Qt::Key_F, Qt::ControlModifier);
    // The size with the bar open, which the list must not change.
    const QSize barSize = w->size();
    const QRect barAt = inWindow(this->bar(w));
    this->type(w, QStringLiteral("zolty"));
    QTest::mouseClick(FindWindow::in<QCheckBox>(w, "findAllPages"), Qt::LeftButton);
    ASSERT_TRUE(this->results(w)->isVisible());
    // The list takes its room over the bottom of the page: the window, the
    // page, the tabs and the bar stay as they were.
    EXPECT_EQ(w->size(), barSize);
    EXPECT_EQ(inWindow(this->memo()), memoAt);
    EXPECT_EQ(inWindow(this->tabs()), tabsAt);
    EXPECT_EQ(inWindow(this->bar(w)), barAt);
    const QRect listAt = inWindow(this->results(w));
    EXPECT_TRUE(memoAt.contains(listAt)) << listAt.y() << "+" << listAt.height();
    EXPECT_EQ(listAt.top(), inWindow(this->memo()->viewport()).bottom() + 1) << "the text ends above the list";
    EXPECT_GE(listAt.height(), 100);
    // Rows come in tab order with the contents first, and page 3, without a hit, has no row. The
    // failed page 7 sits in its place.
    EXPECT_EQ(this->listed(w),
              (QStringList{QStringLiteral("Spis|2|1. kolor żółty"), QStringLiteral("7||I/O error 1117."),
                           QStringLiteral("12|3|kolor ZOLTY, 1860 Hz"), QStringLiteral("12|44|ostatni zolty"),
                           QStringLiteral("20|1|ŻÓŁTY")}));
    // Four hits: the failed page's row is not counted.
    EXPECT_EQ(this->status(w), QStringLiteral("Trafień: 4."));

    // A click opens the page in its tab and selects the hit.
    this->clickRow(w, 2);
    // Here the tab index equals the page number, with the contents at 0.
    EXPECT_EQ(this->tabs()->currentIndex(), 12);
    EXPECT_EQ(this->selected(this->memo()), QStringLiteral("ZOLTY"));
    EXPECT_EQ(this->selectedLine(this->memo()), 3);
    // The last line of a long page comes out from under the list.
    this->clickRow(w, 3);
    EXPECT_EQ(this->selectedLine(this->memo()), 44);
    EXPECT_TRUE(selectionInSight(this->memo(), this->results(w)));
    // Enter on a row does the same.
    QTreeWidget* list = this->results(w);
    list->setFocus();
    // Row 4 is page 20's single hit.
    list->setCurrentItem(list->topLevelItem(4));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(this->tabs()->currentIndex(), 20);
    EXPECT_FALSE(this->tabs()->tabRect(20).isEmpty()) << "the tab is scrolled into sight";
    EXPECT_EQ(this->selected(this->memo()), QStringLiteral("ŻÓŁTY"));
    // F3 goes on to the next hit round the pages, past the page that failed.
    this->key(w, Qt::Key_F3);
    EXPECT_EQ(this->tabs()->currentIndex(), 0);
    EXPECT_EQ(this->selected(this->memo()), QStringLiteral("żółty"));
    EXPECT_TRUE(withModals([&] { this->key(w, Qt::Key_F3); }).empty());
    EXPECT_EQ(this->tabs()->currentIndex(), 12);
    // A click on the failed page's row reads nothing.
    EXPECT_TRUE(withModals([&] { this->clickRow(w, 1); }).empty());
    EXPECT_EQ(this->tabs()->currentIndex(), 12);

    // Unchecked, the list goes and find stays in the page shown.
    QTest::mouseClick(FindWindow::in<QCheckBox>(w, "findAllPages"), Qt::LeftButton);
    EXPECT_FALSE(this->results(w)->isVisible());
    EXPECT_EQ(w->size(), barSize);
    // With the list gone, the text area again reaches the page's bottom, inside its frame.
    EXPECT_EQ(inWindow(this->memo()->viewport()).bottom(), memoAt.bottom() - this->memo()->frameWidth());
    this->key(w, Qt::Key_F3);
    EXPECT_EQ(this->tabs()->currentIndex(), 12);
    EXPECT_EQ(this->selectedLine(this->memo()), 44);
    this->key(w, Qt::Key_F3);
    EXPECT_EQ(this->selectedLine(this->memo()), 3);
    EXPECT_EQ(this->status(w), QStringLiteral("Od początku strony."));
}

// The list never shows the hits of a query no longer in the box: a click
// where an old hit stood must not open its page.
TYPED_TEST(ViewerFind, AChangedQueryEmptiesTheListUntilItIsListedAgain)
{
    this->dir.write(TypeParam::contents(), "Spis\r\nkolor\r\n");
    this->dir.write(TypeParam::page(4), "zielony\r\nkolor czerwony\r\n");
    this->dir.write(TypeParam::page(9), "czerwony\r\n");
    this->create();
    QWidget* w = this->w();
    this->key(w, Qt::Key_F, Qt::ControlModifier);
    QTest::mouseClick(FindWindow::in<QCheckBox>(w, "findAllPages"), Qt::LeftButton);
    QTest::mouseClick(this->edit(w), Qt::LeftButton);
    this->type(w, QStringLiteral("kolor"));
    this->key(w, Qt::Key_Return);
    ASSERT_EQ(this->listed(w), (QStringList{QStringLiteral("Spis|2|kolor"), QStringLiteral("4|2|kolor czerwony")}));
    ASSERT_EQ(this->tabs()->currentIndex(), 0);
    ASSERT_EQ(this->selectedLine(this->memo()), 2) << "Enter opened the first hit";
    // Where page 4's row stood; clicks there later must open nothing.
    const QRect oldHit = this->results(w)->visualItemRect(this->results(w)->topLevelItem(1));

    // Each change of the query, typed or deleted, empties the list.
    struct Edit {
        const char* name;
        std::function<void()> make;
    };
    // Typing gives "czerwony", Backspace "czerwon", Key_Y "czerwony" again, hence the box's text
    // after the loop. A query typed back is still not listed until Enter.
    const Edit edits[] = {
        {"typed anew", [&] { this->type(w, QStringLiteral("czerwony")); }},
        {"one letter deleted", [&] { QTest::keyClick(this->edit(w), Qt::Key_Backspace); }},
        {"one letter added", [&] { QTest::keyClick(this->edit(w), Qt::Key_Y); }},
    };
    for (const Edit& e : edits) {
        e.make();
        EXPECT_TRUE(this->listed(w).isEmpty()) << e.name;
        EXPECT_TRUE(this->status(w).isEmpty()) << e.name;
        // The box stays checked, so the list stays up, empty.
        EXPECT_TRUE(this->results(w)->isVisible()) << e.name;
        QTest::mouseClick(this->results(w)->viewport(), Qt::LeftButton, {}, oldHit.center());
        EXPECT_EQ(this->tabs()->currentIndex(), 0) << e.name;
        EXPECT_EQ(this->selectedLine(this->memo()), 2) << e.name;
    }

    // Enter lists the query in the box and opens its first hit.
    ASSERT_EQ(this->edit(w)->text(), QStringLiteral("czerwony"));
    // Puts focus back in the box, so Enter lists the query instead of acting on the list.
    this->edit(w)->setFocus();
    this->key(w, Qt::Key_Return);
    // The contents page no longer matches; page 4 comes first and is opened.
    EXPECT_EQ(this->listed(w), (QStringList{QStringLiteral("4|2|kolor czerwony"), QStringLiteral("9|1|czerwony")}));
    EXPECT_EQ(this->status(w), QStringLiteral("Trafień: 2."));
    EXPECT_EQ(this->tabs()->currentIndex(), 4);
    EXPECT_EQ(this->selected(this->memo()), QStringLiteral("czerwony"));
    this->clickRow(w, 1);
    EXPECT_EQ(this->tabs()->currentIndex(), 9);
}

TEST_F(FindWindow, DescriptionsOfferFindAndPrintAtTheEndOfTheirMenu)
{
    texts::DescriptionsWindow window(dir.station(), testing_support::printerModule());
    // Called directly here, not inside app::Guard::run as ViewerFind::create does.
    window.onCreate();
    showAndActivate(&window);
    QStringList captions;
    for (QAction* a : in<QMenu>(&window, "Tablice1")->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(
        captions,
        (QStringList{QStringLiteral("EOT"), QStringLiteral("Uwagi"), QStringLiteral("-"), QStringLiteral("Szukaj..."),
                     QStringLiteral("Drukuj..."), QStringLiteral("Zapisz jako PDF...")}));
    EXPECT_EQ(in<QAction>(&window, "findAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(in<QAction>(&window, "printAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    // Goes through the real menu bar by caption, as a person would.
    testing_support::chooseMenu(&window, {QStringLiteral("Tablice"), QStringLiteral("Szukaj...")});
    EXPECT_TRUE(bar(&window)->isVisible());
    // The old items still do nothing.
    testing_support::chooseMenu(&window, {QStringLiteral("Tablice"), QStringLiteral("EOT")});
    EXPECT_TRUE(bar(&window)->isVisible());
}

TEST_F(FindWindow, TechnicalDataOfferFindAndPrintOnARightClick)
{
    texts::TechDataWindow window(dir.station(), testing_support::printerModule());
    window.onCreate();
    showAndActivate(&window);
    const QStringList ours{QStringLiteral("Szukaj..."), QStringLiteral("Drukuj..."),
                           QStringLiteral("Zapisz jako PDF...")};
    // A right click on the window itself shows only the three commands.
    EXPECT_EQ(rightClickMenu(&window, QPoint(4, 4)), ours);
    auto* memo = in<QPlainTextEdit>(&window, "Memo1");
    // On the page's text area the editor's own items come first, then a separator and the same
    // three.
    const QStringList memoMenu = rightClickMenu(memo->viewport(), QPoint(20, 20));
    ASSERT_GT(memoMenu.size(), 4);
    EXPECT_EQ(memoMenu.mid(memoMenu.size() - 4), QStringList{QStringLiteral("-")} + ours);
    // Checked by substring, since the editor's first item may carry an accelerator or shortcut
    // text.
    EXPECT_TRUE(memoMenu.first().contains(QStringLiteral("Undo"))) << memoMenu.first().toStdString();
    rightClickMenu(memo->viewport(), QPoint(20, 20), QStringLiteral("Szukaj..."));
    EXPECT_TRUE(bar(&window)->isVisible());
}

class NotesFind : public FindWindow {
public:
    void SetUp() override
    {
        FindWindow::SetUp();
        // Only shown here: the notes come with the window, and no files are written.
        showAndActivate(&window);
    }
    QTabWidget* notebook() { return window.notebook(); }
    // Each note's editor is the first QPlainTextEdit under its tab's widget.
    QPlainTextEdit* memo(int page) { return notebook()->widget(page)->findChild<QPlainTextEdit*>(); }

    texts::NotesWindow window;
};

TEST_F(NotesFind, FindsInThePageShownAndOnEveryPage)
{
    const QRect notebookAt = inWindow(notebook());
    const QSize size = window.size();
    key(&window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar(&window)->isVisible());
    EXPECT_GT(inWindow(bar(&window)).top(), notebookAt.bottom());
    EXPECT_EQ(inWindow(notebook()), notebookAt);

    // "Nowości" is shown first.
    type(&window, QStringLiteral("krzyzowych"));
    // Note 5 is the one shown at the start.
    EXPECT_EQ(selected(memo(5)), QStringLiteral("krzyżowych"));

    type(&window, QStringLiteral("111702"));
    const QSize barSize = window.size();
    QTest::mouseClick(in<QCheckBox>(&window, "findAllPages"), Qt::LeftButton);
    EXPECT_EQ(window.size(), barSize);
    EXPECT_EQ(inWindow(notebook()), notebookAt);
    EXPECT_TRUE(inWindow(memo(5)).contains(inWindow(results(&window))));
    EXPECT_EQ(listed(&window),
              (QStringList{QStringLiteral("EOT - 7|4|W/g DTR- 94  EOT-7210 posiada MER 111702/2 a nie /3 "),
                           QStringLiteral("EOT - 7|5|natomiast EOT-7240 opsiada MER-111702/3 a nie  /2."),
                           QStringLiteral("EOT - 7|8|EOT-7150 ; MER-111702/1"),
                           QStringLiteral("EOT - 7|9|EOT-7180 ; MER-111702/2"),
                           QStringLiteral("EOT - 7|10|EOT-7210 ; MER-111702/3"),
                           QStringLiteral("EOT - 7|11|EOT-7280 ; MER-111702/4")}));
    clickRow(&window, 3);
    EXPECT_EQ(notebook()->currentIndex(), 3);
    EXPECT_EQ(selected(memo(3)), QStringLiteral("111702"));
    EXPECT_EQ(selectedLine(memo(3)), 9);
    EXPECT_TRUE(selectionInSight(memo(3), results(&window)));
    // The list lies over the note shown, which alone leaves room for it.
    EXPECT_TRUE(inWindow(memo(3)).contains(inWindow(results(&window))));
    EXPECT_EQ(inWindow(results(&window)).top(), inWindow(memo(3)->viewport()).bottom() + 1);
    // Note 5, no longer shown, gets its whole text area back: its height less both frames.
    EXPECT_EQ(memo(5)->viewport()->height(), memo(5)->height() - 2 * memo(5)->frameWidth());
    // Switching to note 0 moves the list over note 0 and gives note 3 its full height again.
    notebook()->setCurrentIndex(0);
    EXPECT_EQ(inWindow(results(&window)).top(), inWindow(memo(0)->viewport()).bottom() + 1);
    EXPECT_EQ(memo(3)->viewport()->height(), memo(3)->height() - 2 * memo(3)->frameWidth());

    key(&window, Qt::Key_Escape);
    EXPECT_FALSE(bar(&window)->isVisible());
    // Closing the bar restores the size from before Ctrl+F.
    EXPECT_EQ(window.size(), size);
}

TEST_F(NotesFind, OffersFindOnARightClickAfterTheMemosOwnItems)
{
    // On the window itself the menu holds only the find command.
    EXPECT_EQ(rightClickMenu(&window, QPoint(4, 4)), QStringList{QStringLiteral("Szukaj...")});
    for (int page = 0; page < notebook()->count(); ++page) {
        // Each note is shown before its editor is right-clicked.
        notebook()->setCurrentIndex(page);
        const QStringList menu = rightClickMenu(memo(page)->viewport(), QPoint(10, 10));
        ASSERT_GT(menu.size(), 2);
        EXPECT_EQ(menu.mid(menu.size() - 2), (QStringList{QStringLiteral("-"), QStringLiteral("Szukaj...")}));
    }
    rightClickMenu(memo(0)->viewport(), QPoint(10, 10), QStringLiteral("Szukaj..."));
    EXPECT_TRUE(bar(&window)->isVisible());
}

} // namespace
