/*
 * A typed gtest suite, run once for the descriptions window and once for the technical data
 * window, checks how each viewer loads its contents page at creation and a page for each tab
 * click. It covers encodings, what a load leaves on screen, missing, empty, unreadable or failing
 * files, and which clicks and keys load nothing. Each test builds the window with create, shows
 * it, and drives the tab strip with real mouse clicks. Meanwhile withModals records every message
 * box that would have appeared, so an empty result means no message. A last plain test starts the
 * whole shell with a failing contents page.
 */
#include "app/Guard.h"
#include "app/Shell.h"
#include "tests/support/Modal.h"
#include "tests/support/PrinterModule.h"
#include "tests/support/Station.h"
#include "tests/support/TempDir.h"
#include "tests/texts/TextsTestSupport.h"
#include "texts/DescriptionsWindow.h"
#include "texts/TechDataWindow.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/TabStrip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using testing_support::SeenModal;
using testing_support::withModals;
using texts_testing::memoLines;

// The two viewers differ only in their window and their file names.
struct OpKind {
    using Window = texts::DescriptionsWindow;
    // The two spellings differ only in case: creation names the first, and the contents tab names
    // the second.
    static QString atCreation() { return QStringLiteral("Spis.Txt"); }
    static QString byTab() { return QStringLiteral("Spis.txt"); }
    // For example page(3) gives "U3.txt", and tab n is expected to load page(n).
    static QString page(int n) { return QStringLiteral("U%1.txt").arg(n); }
};
struct DtechKind {
    using Window = texts::TechDataWindow;
    static QString atCreation() { return QStringLiteral("Tspis.Txt"); }
    static QString byTab() { return QStringLiteral("Tspis.txt"); }
    static QString page(int n) { return QStringLiteral("Dte%1.txt").arg(n); }
};

template <class Kind>
class ViewerTest : public ::testing::Test {
public:
    using Window = typename Kind::Window;

    void SetUp() override
    {
        app::Guard::install();
        // The display name is the title the failed-read test expects on its message box.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("obwodnik"));
    }
    // Resets the handler runner to empty after each test.
    void TearDown() override { ui::setHandlerRunner({}); }

    // Builds the window and runs its creation handler as start-up does.
    std::vector<SeenModal> create()
    {
        // The window is made inside withModals, so messages from its construction and from its
        // creation handler both count.
        return withModals([this] {
            window = std::make_unique<Window>(this->dir.station(), testing_support::printerModule());
            app::Guard::run([this] { window->onCreate(); });
        });
    }
    void show() { ui::showForm(window.get()); }

    // Made late, as the window is shown or it is asked for.
    QPlainTextEdit* memo() const { return window->viewer().memo(); }
    // The template keyword is needed because the window's type depends on Kind.
    ui::TabStrip* tabs() const { return window->template findChild<ui::TabStrip*>(QStringLiteral("TabSet1")); }
    const texts::PageViewer& viewer() const { return window->viewer(); }

    std::vector<SeenModal> clickTab(int index)
    {
        return withModals([this, index] {
            ui::TabStrip* strip = tabs();
            // A tab whose rectangle is empty is scrolled out of view, so the scroll-forward area
            // is clicked, at most 21 times, until the tab has a rectangle, and then the tab's
            // centre is clicked.
            for (int i = 0; i < 21 && strip->tabRect(index).isEmpty(); ++i)
                QTest::mouseClick(strip, Qt::LeftButton, {}, strip->scrollForwardRect().center());
            QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
        });
    }

    void writePage(int n, const QByteArray& bytes) { dir.write(Kind::page(n), bytes); }

    testing_support::TempDir dir;
    // Declared after dir, so the window is destroyed before the directory whose station it was
    // built over.
    std::unique_ptr<Window> window;
};

using ViewerKinds = ::testing::Types<OpKind, DtechKind>;
TYPED_TEST_SUITE(ViewerTest, ViewerKinds);

TYPED_TEST(ViewerTest, CreationShowsTheContentsPageWithItsPolishLetters)
{
    // Only three lines are expected. A lone line feed inside a line is shown as U+240A rather than
    // splitting it, and the text after EOT does not appear.
    this->dir.write(TypeParam::atCreation(),
                    "Spis tre\x9c"
                    "ci\r\n\r\n\xa3\xb9"
                    "czno\x9c\xe6 z nadajnikiem\nEOT\r\n\x1a"
                    "po ko\xf1"
                    "cu");
    EXPECT_TRUE(this->create().empty());
    EXPECT_EQ(
        memoLines(this->memo()),
        (QStringList{QStringLiteral("Spis treści"), QString(), QStringLiteral("Łączność z nadajnikiem\u240AEOT")}));
    EXPECT_TRUE(this->memo()->toPlainText().endsWith(QLatin1Char('\n'))) << "every added line ends with a line end";
    EXPECT_EQ(this->tabs()->currentIndex(), 0);
    QStringList captions{QStringLiteral("Spis")};
    // Tab 0 is the contents page, and tabs 1 to 20 are the numbered pages.
    for (int n = 1; n <= 20; ++n)
        captions << QString::number(n);
    EXPECT_EQ(this->tabs()->tabs(), captions);
}

// A page saved as UTF-8 by a modern editor, with or without a byte order
// mark, shows its letters; a Windows-1250 page beside it still does.
TYPED_TEST(ViewerTest, Utf8PagesShowTheirLetters)
{
    // Page 1 starts with a UTF-8 byte order mark, page 2 is UTF-8 without one, and page 3 uses the
    // single-byte encoding of the contents page.
    this->writePage(1,
                    "\xef\xbb\xbf"
                    "Zak\xc5\x82\xc3\xb3"
                    "cenia\r\nw torze\r\n");
    this->writePage(2,
                    "\xc5\x81\xc4\x85"
                    "czno\xc5\x9b\xc4\x87\r\n");
    this->writePage(3,
                    "\xa3\xb9"
                    "czno\x9c\xe6\r\n");
    this->create();
    this->show();
    this->clickTab(1);
    EXPECT_EQ(memoLines(this->memo()), (QStringList{QStringLiteral("Zakłócenia"), QStringLiteral("w torze")}));
    this->clickTab(2);
    EXPECT_EQ(memoLines(this->memo()), QStringList{QStringLiteral("Łączność")});
    this->clickTab(3);
    EXPECT_EQ(memoLines(this->memo()), QStringList{QStringLiteral("Łączność")});
}

TYPED_TEST(ViewerTest, EachTabLoadsItsOwnPage)
{
    // Only some pages exist and the tabs are clicked out of order, so each click must load its own
    // file and not whichever came next.
    for (int n : {1, 3, 9, 20})
        this->writePage(n, QStringLiteral("strona %1\r\n").arg(n).toLatin1());
    this->create();
    this->show();
    for (int n : {3, 1, 9, 20}) {
        EXPECT_TRUE(this->clickTab(n).empty());
        EXPECT_EQ(this->tabs()->currentIndex(), n);
        EXPECT_EQ(this->viewer().fileName(), TypeParam::page(n));
        EXPECT_EQ(memoLines(this->memo()), QStringList{QStringLiteral("strona %1").arg(n)});
    }
}

// After every load a person sees the page from its first line, nothing
// selected and the caret at the start, whatever the memo showed before:
// the contents page at creation, a long page, a page after the user
// scrolled, typed or selected all in the previous one, a failed load.
TYPED_TEST(ViewerTest, EveryLoadShowsThePageFromItsTopWithNothingSelected)
{
    using texts_testing::MemoView;
    using texts_testing::memoView;
    // Long enough that scrolling to the end moves the top line, which is asserted before the next
    // load.
    QByteArray longPage;
    for (int i = 1; i <= 200; ++i)
        longPage += "wiersz " + QByteArray::number(i) + "\r\n";
    this->dir.write(TypeParam::atCreation(),
                    "Spis tre\x9c"
                    "ci\r\nstrona 1\r\n");
    this->writePage(7, longPage);
    this->writePage(2, "dwa\r\ndrugi wiersz\r\n");
    // Page 4 is a link that opens but fails when read, giving the one message expected at the end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), this->dir.file(TypeParam::page(4))));
    this->create();
    this->show();
    QPlainTextEdit* memo = this->memo();
    EXPECT_EQ(memoView(memo), MemoView::fresh(QStringLiteral("Spis treści")));

    this->clickTab(7);
    EXPECT_EQ(memoLines(memo).size(), 200);
    EXPECT_EQ(memoView(memo), MemoView::fresh(QStringLiteral("wiersz 1")));
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0);

    // Scroll to the end, click to focus, move the caret to the end and type, so the next load has
    // a scroll, a caret and an edit to undo.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("dopisane"));
    ASSERT_NE(memoView(memo).topLine, QStringLiteral("wiersz 1"));
    this->clickTab(2);
    EXPECT_EQ(memoView(memo), MemoView::fresh(QStringLiteral("dwa")));

    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The selection must be visible here, so the fresh view after the next load cannot pass just
    // because memoView sees no selections.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(memoView(memo).selectionDrawn) << "the check sees a selection";
    this->clickTab(0);
    EXPECT_EQ(memoView(memo), MemoView::fresh(QStringLiteral("Spis treści")));

    // Even a failed load must leave the memo empty, with nothing selected and the caret at 0.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(this->clickTab(4).size(), 1u);
    EXPECT_EQ(memoView(memo), MemoView::fresh(QString()));
}

TYPED_TEST(ViewerTest, SpisAfterAnotherTabShowsTheContentsPageUnderEitherSpelling)
{
    // Each round stores the contents page under one spelling: the creation one, the tab one, or
    // all upper case. The directory is emptied first, so only that spelling exists.
    for (const QString& stored : {TypeParam::atCreation(), TypeParam::byTab(), TypeParam::atCreation().toUpper()}) {
        QDir here(this->dir.path());
        for (const QString& file : here.entryList(QDir::Files))
            here.remove(file);
        this->dir.write(stored, "spis\r\n");
        this->writePage(3, "trzy\r\n");
        // Each round makes a new window, and assigning it destroys the previous one.
        this->create();
        this->show();
        EXPECT_EQ(memoLines(this->memo()), QStringList{QStringLiteral("spis")}) << stored.toStdString();
        this->clickTab(3);
        EXPECT_EQ(memoLines(this->memo()), QStringList{QStringLiteral("trzy")});
        EXPECT_TRUE(this->clickTab(0).empty());
        EXPECT_EQ(this->tabs()->currentIndex(), 0);
        // After tab 0 the viewer names the tab spelling, whatever spelling is on disk.
        EXPECT_EQ(this->viewer().fileName(), TypeParam::byTab());
        EXPECT_EQ(memoLines(this->memo()), QStringList{QStringLiteral("spis")}) << stored.toStdString();
    }
}

TYPED_TEST(ViewerTest, MissingEmptyOrDirectoryPageShowsEmptyWithoutAMessage)
{
    this->writePage(1, "jeden\r\n");
    this->writePage(2, "");
    // Page 3 is a directory that carries the page's file name.
    ASSERT_TRUE(QDir(this->dir.path()).mkdir(TypeParam::page(3)));
    this->create();
    this->show();
    // Page 5 is never written, and tab 1 comes between the empty pages, so each empty result
    // follows a page that had text.
    for (int n : {2, 1, 3, 1, 5}) {
        const auto seen = this->clickTab(n);
        EXPECT_TRUE(seen.empty()) << n;
        EXPECT_EQ(this->tabs()->currentIndex(), n);
        EXPECT_EQ(memoLines(this->memo()).isEmpty(), n != 1) << n;
    }
}

TYPED_TEST(ViewerTest, FailedReadKeepsThePreviousTabAndShowsTheMessage)
{
    this->writePage(2, "dwa\r\n");
    // Opens, then fails on the first read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), this->dir.file(TypeParam::page(4))));
    this->create();
    this->show();
    this->clickTab(2);
    const auto seen = this->clickTab(4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("I/O error 1117."));
    EXPECT_EQ(seen[0].title, QStringLiteral("obwodnik"));
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    // The failed load keeps the tab on 2 but empties the memo, and the viewer already names page
    // 4.
    EXPECT_EQ(this->tabs()->currentIndex(), 2);
    EXPECT_TRUE(memoLines(this->memo()).isEmpty());
    EXPECT_EQ(this->viewer().fileName(), TypeParam::page(4));
    // The still-selected tab does nothing; another tab loads again.
    EXPECT_TRUE(this->clickTab(2).empty());
    EXPECT_TRUE(memoLines(this->memo()).isEmpty());
    // Clicking page 4 again loads it again, and it fails again with one more message.
    EXPECT_EQ(this->clickTab(4).size(), 1u);
}

// Root may read any file; the child drops that power, then reads a page
// without read permission.
template <class Kind>
[[noreturn]] void unreadablePageInAChild(ViewerTest<Kind>& t)
{
    // Made first, so every step of the child runs without root's override; it is never destroyed,
    // because the child leaves through _Exit.
    texts_testing::WithoutFileOverride noOverride;
    t.writePage(2, "dwa\r\n");
    t.writePage(6, "sze\x9c\xe6\r\n");
    // Empty permissions, so nobody may read the page.
    QFile::setPermissions(t.dir.file(Kind::page(6)), QFileDevice::Permissions{});
    t.create();
    t.show();
    t.clickTab(2);
    const auto seen = t.clickTab(6);
    // Each message text goes to stderr, where the death test matches the expected line.
    for (const SeenModal& s : seen)
        std::fprintf(stderr, "seen: %s\n", qPrintable(s.text));
    // Descriptors still open on the page after the failed load; the verdict requires none.
    const int open = texts_testing::openDescriptorsOf(t.dir.file(Kind::page(6)));
    std::fprintf(stderr, "selected %d, file %s, memo '%s', open %d\n", t.tabs()->currentIndex(),
                 qPrintable(t.viewer().fileName()), qPrintable(t.memo()->toPlainText()), open);
    const bool ok = seen.size() == 1 && seen[0].icon == QMessageBox::Critical && t.tabs()->currentIndex() == 2
        && memoLines(t.memo()).isEmpty() && t.viewer().fileName() == Kind::page(6) && open == 0;
    std::fflush(stderr);
    // _Exit skips destructors and exit handlers, so the exit code carries only this verdict.
    std::_Exit(ok ? 0 : 1);
}

TYPED_TEST(ViewerTest, UnreadablePageShowsAccessDeniedAndKeepsThePreviousTab)
{
    // The threadsafe style runs the child by re-executing the test binary instead of forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(unreadablePageInAChild(*this), ::testing::ExitedWithCode(0), "seen: File access denied\\.\n");
}

TYPED_TEST(ViewerTest, ClickingTheSelectedTabKeepsWhatWasTyped)
{
    this->writePage(1, "jeden\r\n");
    this->create();
    this->show();
    this->clickTab(1);
    QTest::keyClicks(this->memo(), QStringLiteral("abc"));
    const QString typed = this->memo()->toPlainText();
    ASSERT_TRUE(typed.contains(QStringLiteral("abc")));
    // The file changes on disk, so any reload would show different text.
    this->writePage(1, "inny\r\n");
    EXPECT_TRUE(this->clickTab(1).empty());
    EXPECT_EQ(this->memo()->toPlainText(), typed);
}

TYPED_TEST(ViewerTest, KeyboardSelectsNoTab)
{
    this->writePage(1, "jeden\r\n");
    this->create();
    this->show();
    // The window is made active so the key clicks reach it; neither these keys nor Ctrl+Tab may
    // change the tab.
    QApplication::setActiveWindow(this->window.get());
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Down, Qt::Key_1, Qt::Key_PageDown})
        QTest::keyClick(this->window.get(), key);
    QTest::keyClick(this->window.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(this->tabs()->currentIndex(), 0);
    // The viewer still names the creation spelling, so nothing has been loaded since creation.
    EXPECT_EQ(this->viewer().fileName(), TypeParam::atCreation());
}

TYPED_TEST(ViewerTest, HidingAndShowingReadsNothing)
{
    this->dir.write(TypeParam::atCreation(), "spis\r\n");
    this->writePage(2, "dwa\r\n");
    this->create();
    this->show();
    this->clickTab(2);
    this->window->close();
    ASSERT_FALSE(this->window->isVisible());
    // Both files change while the window is hidden, so showing it again must keep tab 2 and its
    // old text.
    this->writePage(2, "zmieniona\r\n");
    this->dir.write(TypeParam::atCreation(), "zmieniony\r\n");
    this->show();
    EXPECT_EQ(this->tabs()->currentIndex(), 2);
    EXPECT_EQ(memoLines(this->memo()), QStringList{QStringLiteral("dwa")});
}

TEST(ViewerStartUp, FailingContentsPageShowsOneMessageAndStartUpGoesOn)
{
    testing_support::TempDir dir;
    testing_support::writeStation(dir.path());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("obwodnik"));
    dir.write(QStringLiteral("Tspis.Txt"), "dane techniczne\r\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), dir.file(QStringLiteral("Spis.Txt"))));
    std::unique_ptr<app::Shell> shell;
    const auto seen = withModals([&] { shell = std::make_unique<app::Shell>(dir.path()); });
    // Resets the handler runner here, because this plain test has no fixture tear-down.
    ui::setHandlerRunner({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("I/O error 1117."));
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->windows().size(), 10u);
    const auto* techMemo = shell->techDataWindow()->viewer().memo();
    const auto* opMemo = shell->descriptionsWindow()->viewer().memo();
    EXPECT_EQ(memoLines(techMemo), QStringList{QStringLiteral("dane techniczne")});
    EXPECT_TRUE(memoLines(opMemo).isEmpty());
    EXPECT_EQ(shell->descriptionsWindow()->findChild<ui::TabStrip*>(QStringLiteral("TabSet1"))->currentIndex(), 0);
    // Start-up goes on after the message: the first window shows, and the descriptions window
    // stays hidden.
    shell->start();
    EXPECT_TRUE(shell->windows().front()->isVisible());
    EXPECT_FALSE(shell->descriptionsWindow()->isVisible());
}

} // namespace
