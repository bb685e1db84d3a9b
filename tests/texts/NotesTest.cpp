/*
 * Checks the notes window against its six pages as written out in expectedPages: caption, memo
 * name, background colour, whether typing is allowed and the exact lines. The fixture reaches the
 * notebook through the window's accessor and changes pages by clicking the tab bar, the way a user
 * would. The first test runs before the window is shown; the others show it with ui::showForm
 * first. The tests cover text and colours, the scroll and selection state of each page, the tab
 * font and layout compared with a reference notebook, typing on read-only pages, and which page
 * and which typed text survive hiding and showing again.
 */
#include "tests/support/TempDir.h"
#include "tests/texts/TextsTestSupport.h"
#include "texts/NotesWindow.h"
#include "ui/FormPlacement.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using texts_testing::memoLines;

// What each page must show, written out here on its own so that a slip in
// the window's texts shows up.
struct ExpectedPage {
    // Captions are UTF-16 because some hold Polish letters, as in "Nowości"; memo is the object
    // name that findChild looks for.
    const char16_t* caption;
    const char* memo;
    // Compared with ui::toWinColor of the memo's Base palette colour, so it is in the form that
    // function returns.
    std::uint32_t color;
    // Whether typing changes the memo's text: true only for the first and the last page.
    bool editable;
    // Compared one by one with memoLines; an empty string is a blank line.
    std::vector<const char16_t*> lines;
};

// Built once, on the first call; the order is the tab order, so entry i describes tab i.
const std::vector<ExpectedPage>& expectedPages()
{
    static const std::vector<ExpectedPage> pages = {
        {u"EOT",
         "Memo5",
         0x00C9FEFD,
         true,
         {
             u"Oznaczanie urzadzeń.",
             u"EOT- 1......  - nie produkowany",
             u"EOT- 3 ..... jeden lub dwa odbiorniki",
             u"EOT- 5..... nadajnik SOT-22 i odbiornik SOT-21 lub SOT-22",
             u"EOT- 6... nadajnik SOT-22",
             u"EOT- 7... nadajnik SOT-21",
             u"EOT-9... nadajnik SOT-21 ( EOT-9..1- nad. dużej mocy)",
             u"Druga i trzecia cyfra - cz.nadajnika lub odb. o niższej ",
             u"częstotliwości.",
             u"Czwarta i piąta cyfra - cz. drugiego odb. lub 00 gdy jest ",
             u"tylko 1 odbiornik.",
             u"Tylko dwie druga i trzecia - sam nadajnik.",
             u"Ostatnia - wyróżnik typu.",
         }},
        {u"EOT-3",
         "Memo3",
         0x00C9FEFD,
         false,
         {
             u"Odbiorniki SOT-21 posiadają wykonania współpracujące ",
             u"z przekaźnikami JRV 10207 ( na 4.5V ).",
             u"Wykonania te posiadają oznaczenia MER-111401/1A - ",
             u"6A, a urz. EOT-3  zawierają ostatnią cyfrę \"1\" (np.  EOT - ",
             u"315001 )",
         }},
        {u"EOT-5",
         "Memo4",
         0x00D2FFFF,
         false,
         {
             u"Odbiorniki SOT-21 posiadają wykonania współpracujące ",
             u"z przekaźnikami JRV 10207 ( na 4.5V ).",
             u"Wykonania te posiadają oznaczenia MER-111401/1A - ",
             u"6A, a urz. EOT-5  zawierają ostatnią cyfrę \"1\" (np.  EOT - ",
             u"315001 )",
         }},
        {u"EOT - 7",
         "Memo2",
         0x00C9FEFD,
         false,
         {
             u"                                UWAGA  !!!",
             u"Istnieją różnice pomiędzy wykazem a DTR :",
             u"",
             u"W/g DTR- 94  EOT-7210 posiada MER 111702/2 a nie /3 ",
             u"natomiast EOT-7240 opsiada MER-111702/3 a nie  /2.",
             u"",
             u"W/g arkusza X-4-01258 :",
             u"EOT-7150 ; MER-111702/1",
             u"EOT-7180 ; MER-111702/2",
             u"EOT-7210 ; MER-111702/3",
             u"EOT-7280 ; MER-111702/4",
             u"",
             u"WNIOSEK ? : Patrz na kolor płyty.",
         }},
        {u"EOT - 9",
         "Memo1",
         0x00C9FEFD,
         false,
         {
             u"Nadajniki EOT-9 z końcową liczbą \" 0 \" (np. EOT-9150) ",
             u"mają moc wyjściową jak nadajniki EOT-1 lub  EOT7. ",
             u"",
             u"Odmiany zakończone cyfrą \" 1 \" ( EOT-9151) posiadają ",
             u"zespoły MER oznaczone na końcy literą \" A \" i posiadają ",
             u"większą moc wyjściową. Są one stosowane w lin. obw. ",
             u"SOT-1.",
         }},
        {u"Nowości",
         "Memo6",
         0x00C9FEFD,
         true,
         {
             u"Uzyskano zgodę na produkcję:",
             u" - SOT-2 o częstotliwościach 7 i 16,8 kHz.",
             u" - odb. MER 111709/1-6 ",
             u" - odb. MER 111712/1-6",
             u" - nad. MER 111701/5-6",
             u" - urz. EOT-8 i EOZ-5",
             u" - stosowanie urz. SOT w rozjazdach krzyżowych ",
         }},
    };
    return pages;
}

class NotesTest : public ::testing::Test {
protected:
    // Through the window's accessor: the pages of a window not shown yet are
    // made when they are first asked for.
    QTabWidget* notebook() const { return notes.notebook(); }
    // Searches the whole notebook, so memo names must differ across pages; yields nullptr when no
    // memo has the name.
    QPlainTextEdit* memo(const char* name) const { return notebook()->findChild<QPlainTextEdit*>(QLatin1String(name)); }
    QString shownPage() const { return notebook()->tabText(notebook()->currentIndex()); }
    // Clicks the centre of the tab's rectangle, which needs a laid-out bar, so the tests that call
    // this show the window first.
    void choosePage(int index)
    {
        QTabBar* bar = notebook()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // The fixture is made anew for each test, so no page choice or typed text carries over between
    // tests.
    texts::NotesWindow notes;
};

TEST_F(NotesTest, EveryPageShowsItsTextLineByLine)
{
    // The window is not shown here; its pages exist because notebook() makes them on first use.
    ASSERT_EQ(notebook()->count(), 6);
    for (int i = 0; i < 6; ++i) {
        const ExpectedPage& page = expectedPages()[static_cast<size_t>(i)];
        const QString caption = QString::fromUtf16(page.caption);
        EXPECT_EQ(notebook()->tabText(i), caption);
        const QPlainTextEdit* m = memo(page.memo);
        ASSERT_NE(m, nullptr) << page.memo;
        // The memo found by name must be the one inside page i, which catches a memo placed on the
        // wrong page.
        EXPECT_EQ(notebook()->widget(i)->findChild<QPlainTextEdit*>(), m) << page.memo;
        EXPECT_EQ(ui::toWinColor(m->palette().color(QPalette::Base)), page.color) << page.memo;
        const QStringList shown = memoLines(m);
        // The sizes are checked first, so the loop below stays within page.lines.
        ASSERT_EQ(shown.size(), static_cast<qsizetype>(page.lines.size())) << caption.toStdString();
        for (qsizetype line = 0; line < shown.size(); ++line)
            EXPECT_EQ(shown[line], QString::fromUtf16(page.lines[static_cast<size_t>(line)]))
                << caption.toStdString() << ", line " << line + 1;
    }
}

TEST_F(NotesTest, EveryPageShowsFromItsTopWithNothingSelected)
{
    ui::showForm(&notes);
    // Index 5 comes first because it is the page shown on first showing (see
    // FirstShowsNowosciThenThePageLeftAtHiding), so it is checked before any click moves away from
    // it. The rest follow in tab order.
    for (int i : {5, 0, 1, 2, 3, 4}) {
        const ExpectedPage& page = expectedPages()[static_cast<size_t>(i)];
        choosePage(i);
        // Compares the memo's view with the one expected of a freshly shown memo whose first line
        // is page.lines.front().
        EXPECT_EQ(texts_testing::memoView(memo(page.memo)),
                  texts_testing::MemoView::fresh(QString::fromUtf16(page.lines.front())))
            << page.memo;
    }
}

// The shown tabs are in MS Sans Serif 11 and laid out in it: the same as on a
// notebook whose tabs had that font before they were added.
TEST_F(NotesTest, ShownTabsAreSizedInTheirFont)
{
    ui::showForm(&notes);
    QTabBar* bar = notebook()->tabBar();
    const QFont designed = ui::winFont(QStringLiteral("MS Sans Serif"), 11);
    EXPECT_EQ(QFontInfo(bar->font()).family(), QFontInfo(designed).family());
    EXPECT_EQ(QFontInfo(bar->font()).pixelSize(), 11);

    // The reference notebook's bar gets the font before any tab is added, so its tabs are sized in
    // that font from the start. Its titles, current index and geometry match the window's, so the
    // two bars' layouts must agree.
    QTabWidget reference;
    reference.tabBar()->setFont(designed);
    for (int i = 0; i < bar->count(); ++i)
        reference.addTab(new QWidget, bar->tabText(i));
    reference.setCurrentIndex(bar->currentIndex());
    reference.setGeometry(notebook()->geometry());
    // Shown so that its bar is laid out before the geometries are compared.
    reference.show();
    EXPECT_EQ(bar->geometry(), reference.tabBar()->geometry());
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_EQ(bar->tabRect(i), reference.tabBar()->tabRect(i)) << i;
}

TEST_F(NotesTest, TypingIsRefusedOnTheFourReadOnlyPages)
{
    ui::showForm(&notes);
    for (int i = 0; i < 6; ++i) {
        const ExpectedPage& page = expectedPages()[static_cast<size_t>(i)];
        choosePage(i);
        QPlainTextEdit* m = memo(page.memo);
        // The click near the top left gives the memo focus and places the cursor before typing.
        QTest::mouseClick(m->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        const QString before = m->toPlainText();
        QTest::keyClicks(m, QStringLiteral("xyz"));
        QTest::keyClick(m, Qt::Key_Delete);
        // Comparing "changed" with editable checks both sides: read-only pages keep their text and
        // editable ones take the typing.
        EXPECT_EQ(m->toPlainText() != before, page.editable) << page.memo;
    }
}

TEST_F(NotesTest, FirstShowsNowosciThenThePageLeftAtHiding)
{
    ui::showForm(&notes);
    EXPECT_EQ(shownPage(), QStringLiteral("Nowości"));
    choosePage(3);
    ASSERT_EQ(shownPage(), QStringLiteral("EOT - 7"));
    // Button1 hides the window; showing it again must return to page 3, not to "Nowości".
    QTest::mouseClick(notes.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_FALSE(notes.isVisible());
    ui::showForm(&notes);
    EXPECT_TRUE(notes.isVisible());
    EXPECT_EQ(shownPage(), QStringLiteral("EOT - 7"));
}

TEST_F(NotesTest, TypedTextStaysAcrossHidingAndShowing)
{
    ui::showForm(&notes);
    QPlainTextEdit* news = memo("Memo6");
    QTest::keyClicks(news, QStringLiteral("nowa uwaga "));
    const QString typed = news->toPlainText();
    // close() is used here instead of Button1, so typed text must also survive this way of hiding.
    notes.close();
    ui::showForm(&notes);
    EXPECT_EQ(news->toPlainText(), typed);
    // Makes sure the typing reached the memo; otherwise the comparison above would hold with no
    // typing at all.
    EXPECT_TRUE(typed.contains(QStringLiteral("nowa uwaga ")));
}

} // namespace
