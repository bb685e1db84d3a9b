/*
 * Tests the two access-code locks. The section window's "Dla programisty › Wpis" makes its table
 * writable after the section code, and the finder's opens the programmer's window after the
 * programmer code. Each test starts a shell on a temp folder holding a station and three sections,
 * A1 to A3. A case table drives one parameterised test through the right code closed every way and
 * through near misses. The other tests check the prompt's look and focus, asking a second time,
 * and that the prompt blocks other windows while it is up.
 */
#include "app/Shell.h"
#include "data/Table.h"
#include "eot/FinderWindow.h"
#include "plan/PlanWindow.h"
#include "sections/AccessCodeDialog.h"
#include "sections/ProgrammerEntryWindow.h"
#include "sections/SectionEntryWindow.h"
#include "tests/sections/EntryTestSupport.h"
#include "tests/support/Menus.h"
#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/DbNavigator.h"
#include "ui/WinFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using entry_test::CloseBy;
using testing_support::SeenModal;
using testing_support::withModals;

// Which window's "Dla programisty › Wpis" is asked: the section window or the finder.
enum class Lock { Section, Programmer };

// The refusal box's text and title, double blanks and trailing blank included, compared exactly.
const QString refusalText = QStringLiteral("POZWOLIŁ  CI KTOŚ ?! ");
const QString refusalTitle = QStringLiteral("GDZIE  SIĘ  PCHASZ");

// What a title bar needs to show a caption whole: the caption in bold, the
// window's icon and the minimise, maximise and close buttons.
int captionRoom(const QString& caption)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Four title-bar heights stand for the icon and three buttons, each a square as tall as the
    // bar. A 150 px caption with a 30 px bar needs 270 px.
    return QFontMetrics(bold).horizontalAdvance(caption)
        + 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

class Locks : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        // A1 is the first row, so a window sent back to the first row shows "A1".
        testing_support::writeOdcinki(dir.path(),
                                      {
                                          testing_support::section(QStringLiteral("A1"), QStringLiteral("21"), 15, 5),
                                          testing_support::section(QStringLiteral("A2"), QStringLiteral("22"), 10, 3),
                                          testing_support::section(QStringLiteral("A3"), QStringLiteral("21"), 21, 9),
                                      });
        shell = std::make_unique<app::Shell>(dir.path());
        shell->start();
    }

    void showSectionEntry()
    {
        testing_support::chooseMenu(shell->planWindow(),
                                    {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")});
        ASSERT_TRUE(shell->sectionEntryWindow()->isVisible());
    }
    void showFinder()
    {
        testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
        ASSERT_TRUE(shell->finderWindow()->isVisible());
    }

    // "Dla programisty" › "Wpis" of the window that holds the lock.
    std::vector<SeenModal> ask(Lock lock, const testing_support::Responder& respond)
    {
        // The finder holds the programmer lock; the section window holds its own.
        QMainWindow* window = lock == Lock::Section ? static_cast<QMainWindow*>(shell->sectionEntryWindow())
                                                    : static_cast<QMainWindow*>(shell->finderWindow());
        return withModals(
            [&] {
                testing_support::chooseMenu(window, {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
            },
            respond);
    }

    // The section table's canModify() is what these tests take as "unlocked".
    bool sectionWritable() const { return shell->sectionEntryWindow()->table()->canModify(); }
    QString shownSection() const
    {
        return shell->sectionEntryWindow()->findChild<QLineEdit*>(QStringLiteral("EditODCINEK"))->text();
    }
    QToolButton* navigatorButton(ui::NavigatorButton which) const
    {
        return shell->sectionEntryWindow()->findChild<ui::DbNavigator*>(QStringLiteral("DBNavigator"))->button(which);
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::Shell> shell;
};

// One row of the lock matrix: the lock asked, the text typed, how the prompt is closed, and
// whether that should unlock.
struct LockCase {
    const char* name;
    Lock lock;
    const char* typed;
    CloseBy how;
    bool opens;
};

// The right code unlocks even when the prompt is left by Cancel, Esc or the close box. A wrong
// code is refused however the prompt is closed, so the typed text alone decides. Each wrong code
// differs by case, a blank, one character, or by being the other lock's code.
const LockCase lockCases[] = {
    {"SectionCodeOk", Lock::Section, "mewakul", CloseBy::Ok, true},
    {"SectionCodeEnter", Lock::Section, "mewakul", CloseBy::Enter, true},
    {"SectionCodeCancel", Lock::Section, "mewakul", CloseBy::Cancel, true},
    {"SectionCodeEsc", Lock::Section, "mewakul", CloseBy::Esc, true},
    {"SectionCodeCloseBox", Lock::Section, "mewakul", CloseBy::CloseBox, true},
    {"SectionEmpty", Lock::Section, "", CloseBy::Ok, false},
    {"SectionCapitals", Lock::Section, "MEWAKUL", CloseBy::Ok, false},
    {"SectionLeadingBlank", Lock::Section, " mewakul", CloseBy::Ok, false},
    {"SectionTrailingBlank", Lock::Section, "mewakul ", CloseBy::Ok, false},
    {"SectionShorter", Lock::Section, "mewaku", CloseBy::Ok, false},
    {"SectionOtherLocksCode", Lock::Section, "736294", CloseBy::Ok, false},
    {"SectionWrongThenCancel", Lock::Section, "haslo", CloseBy::Cancel, false},
    {"ProgrammerCodeOk", Lock::Programmer, "736294", CloseBy::Ok, true},
    {"ProgrammerCodeEnter", Lock::Programmer, "736294", CloseBy::Enter, true},
    {"ProgrammerCodeCancel", Lock::Programmer, "736294", CloseBy::Cancel, true},
    {"ProgrammerCodeEsc", Lock::Programmer, "736294", CloseBy::Esc, true},
    {"ProgrammerCodeCloseBox", Lock::Programmer, "736294", CloseBy::CloseBox, true},
    {"ProgrammerEmpty", Lock::Programmer, "", CloseBy::Ok, false},
    {"ProgrammerLeadingBlank", Lock::Programmer, " 736294", CloseBy::Ok, false},
    {"ProgrammerTrailingBlank", Lock::Programmer, "736294 ", CloseBy::Ok, false},
    {"ProgrammerLonger", Lock::Programmer, "7362945", CloseBy::Ok, false},
    {"ProgrammerOtherLocksCode", Lock::Programmer, "mewakul", CloseBy::Ok, false},
    {"ProgrammerWrongThenEsc", Lock::Programmer, "000000", CloseBy::Esc, false},
};

// Joins the Locks fixture with a LockCase parameter for TEST_P.
class LockMatrix : public Locks, public ::testing::WithParamInterface<LockCase> { };

TEST_P(LockMatrix, OpensOnlyOnItsOwnCode)
{
    const LockCase& c = GetParam();
    if (c.lock == Lock::Section)
        showSectionEntry();
    else
        showFinder();
    const std::vector<SeenModal> seen = ask(c.lock, entry_test::typeCode(QString::fromUtf8(c.typed), c.how));

    // The prompt is always the first modal, whatever is typed.
    ASSERT_GE(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("PasswordDlg"));
    EXPECT_EQ(seen[0].title, QStringLiteral("Password Dialog"));
    if (c.opens) {
        EXPECT_EQ(seen.size(), 1u) << "no message after the right code";
    } else {
        // A refusal adds exactly one more modal: the plain box with the fixed text and title.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].text, refusalText);
        EXPECT_EQ(seen[1].title, refusalTitle);
        EXPECT_EQ(seen[1].icon, QMessageBox::NoIcon);
        // The box must be at least captionRoom wide, so its title shows whole.
        EXPECT_GE(seen[1].width, captionRoom(refusalTitle)) << "the box is narrower than its caption";
    }
    // The window that asked is the active one again (or the programmer's
    // window the code opened), not the plan the prompt belongs to.
    QWidget* asked = c.lock == Lock::Section ? static_cast<QWidget*>(shell->sectionEntryWindow())
        : c.opens                            ? static_cast<QWidget*>(shell->programmerEntryWindow())
                                             : static_cast<QWidget*>(shell->finderWindow());
    // The failure message names the active window, or nothing if there is none.
    EXPECT_TRUE(QTest::qWaitForWindowActive(asked, 2000))
        << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "");
    if (c.lock == Lock::Section) {
        EXPECT_EQ(sectionWritable(), c.opens);
        EXPECT_EQ(navigatorButton(ui::NavigatorButton::Insert)->isEnabled(), c.opens);
        // The section window stays on A1 whether or not it was unlocked.
        EXPECT_EQ(shownSection(), QStringLiteral("A1"));
        EXPECT_FALSE(shell->programmerEntryWindow()->isVisible());
    } else {
        EXPECT_EQ(shell->programmerEntryWindow()->isVisible(), c.opens);
        EXPECT_FALSE(sectionWritable());
    }
}

// Each instance is named from its case, e.g. Codes/LockMatrix.OpensOnlyOnItsOwnCode/SectionCodeOk.
INSTANTIATE_TEST_SUITE_P(Codes, LockMatrix, ::testing::ValuesIn(lockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(Locks, PromptComesUpEmptyWithTheFocusAndMasksWhatIsTyped)
{
    showSectionEntry();
    // A wrong code is typed and cancelled first, so the next ask checks that the prompt comes up
    // empty after earlier typing.
    ask(Lock::Section, entry_test::typeCode(QStringLiteral("zle"), CloseBy::Cancel));
    // "unset" makes the empty-text check fail if the responder never reached the prompt.
    QString textAtShow = QStringLiteral("unset");
    QWidget* focusAtShow = nullptr;
    QString masked;
    QFont boxFont;
    QSize captionSize;
    QSize captionHint;
    // The responder records the prompt's state as it shows, then types the right code itself. The
    // empty typeCode after it only presses OK, or gives any other modal its default answer.
    const auto seen = ask(Lock::Section, [&](QWidget* modal) {
        if (auto* prompt = qobject_cast<sections::AccessCodeDialog*>(modal)) {
            boxFont = prompt->codeEdit()->font();
            const auto* caption = prompt->findChild<QLabel*>(QStringLiteral("Label1"));
            captionSize = caption->size();
            captionHint = caption->sizeHint();
            textAtShow = prompt->codeEdit()->text();
            focusAtShow = QApplication::focusWidget();
            entry_test::typeText(prompt->codeEdit(), QStringLiteral("mewakul"));
            masked = prompt->codeEdit()->displayText();
        }
        entry_test::typeCode(QString(), CloseBy::Ok)(modal);
    });
    EXPECT_EQ(textAtShow, QString());
    EXPECT_EQ(focusAtShow, shell->accessCodeDialog()->codeEdit());
    // Seven asterisks for the seven letters typed.
    EXPECT_EQ(masked, QStringLiteral("*******"));
    // Drawn in bold MS Sans Serif 11, the caption as large as its text in it.
    EXPECT_EQ(QFontInfo(boxFont).family(), QFontInfo(ui::winFont(QStringLiteral("MS Sans Serif"), 11)).family());
    EXPECT_EQ(QFontInfo(boxFont).pixelSize(), 11);
    EXPECT_TRUE(QFontInfo(boxFont).bold());
    EXPECT_EQ(captionSize, captionHint);
    EXPECT_EQ(seen.size(), 1u);
    // Writable, since the code typed inside the responder was right.
    EXPECT_TRUE(sectionWritable());
    EXPECT_FALSE(shell->accessCodeDialog()->isVisible());
}

TEST_F(Locks, SectionLockOpenedTwiceGoesBackToTheFirstRowAndDropsAnEdit)
{
    showSectionEntry();
    ask(Lock::Section, entry_test::typeCode(QStringLiteral("mewakul")));
    // The last row is shown and UWAGI is typed into, which puts the table in Edit.
    entry_test::click(navigatorButton(ui::NavigatorButton::Last));
    auto* uwagi = shell->sectionEntryWindow()->findChild<QLineEdit*>(QStringLiteral("EditUWAGI"));
    entry_test::click(uwagi);
    entry_test::typeText(uwagi, QStringLiteral("xyz"));
    ASSERT_EQ(shell->sectionEntryWindow()->table()->state(), data::DataSet::State::Edit);

    // Asking again with the right code drops the edit: Browse, row A1, UWAGI empty, and the file
    // still holds three empty UWAGI values, so "xyz" was never written.
    const auto seen = ask(Lock::Section, entry_test::typeCode(QStringLiteral("mewakul")));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(sectionWritable());
    EXPECT_EQ(shell->sectionEntryWindow()->table()->state(), data::DataSet::State::Browse);
    EXPECT_EQ(shownSection(), QStringLiteral("A1"));
    EXPECT_EQ(uwagi->text(), QString());
    EXPECT_EQ(
        entry_test::rowsByDataSet(dir.file(QStringLiteral("ODCINKI.DBF")), {{"UWAGI", data::FieldKind::Text, 50}}),
        QStringList({QString(), QString(), QString()}));
}

TEST_F(Locks, SectionTableStaysWritableWhenTheWindowIsShownAgain)
{
    showSectionEntry();
    ask(Lock::Section, entry_test::typeCode(QStringLiteral("mewakul")));
    // BitBtn1 hides the section window; the assert below checks that.
    entry_test::click(shell->sectionEntryWindow()->findChild<QWidget*>(QStringLiteral("BitBtn1")));
    ASSERT_FALSE(shell->sectionEntryWindow()->isVisible());
    showSectionEntry();
    // Shown again without a new code, the table is still writable and Edit is enabled.
    EXPECT_TRUE(sectionWritable());
    EXPECT_TRUE(navigatorButton(ui::NavigatorButton::Edit)->isEnabled());
}

TEST_F(Locks, ProgrammersWindowAsksAgainAfterItWasClosed)
{
    showFinder();
    ask(Lock::Programmer, entry_test::typeCode(QStringLiteral("736294")));
    ASSERT_TRUE(shell->programmerEntryWindow()->isVisible());
    // After the window is closed, a code that differs in its last digit is refused, and the right
    // code opens the window again.
    shell->programmerEntryWindow()->close();
    ASSERT_FALSE(shell->programmerEntryWindow()->isVisible());

    auto seen = ask(Lock::Programmer, entry_test::typeCode(QStringLiteral("736290")));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("PasswordDlg"));
    EXPECT_EQ(seen[1].text, refusalText);
    EXPECT_FALSE(shell->programmerEntryWindow()->isVisible());

    seen = ask(Lock::Programmer, entry_test::typeCode(QStringLiteral("736294")));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("PasswordDlg"));
    EXPECT_TRUE(shell->programmerEntryWindow()->isVisible());
}

TEST_F(Locks, ProgrammersWindowAlreadyShownComesToTheFront)
{
    showFinder();
    ask(Lock::Programmer, entry_test::typeCode(QStringLiteral("736294")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell->programmerEntryWindow()));
    // With the finder brought to the front, the right code brings the already shown programmer's
    // window back to the front after the one prompt.
    shell->finderWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell->finderWindow()));
    const auto seen = ask(Lock::Programmer, entry_test::typeCode(QStringLiteral("736294")));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(QTest::qWaitForWindowActive(shell->programmerEntryWindow()));
}

// A click that comes from the window system, as a person's would.
void systemClick(QWidget* widget, QPoint at)
{
    // The click goes in through the top-level window's handle, at the widget's point mapped into
    // that window. That is the path on which a modal window can block it.
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
    QApplication::processEvents();
}
void systemClick(QWidget* widget)
{
    systemClick(widget, widget->rect().center());
}

TEST_F(Locks, WhileThePromptIsUpNoOtherWindowTakesInput)
{
    showSectionEntry();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell->sectionEntryWindow()));
    QToolButton* next = navigatorButton(ui::NavigatorButton::Next);
    // With nothing modal, Next moves from A1 to A2, so the same click later shows whether the
    // prompt blocks it.
    systemClick(next);
    ASSERT_EQ(shownSection(), QStringLiteral("A2")) << "the click reaches the window when nothing is modal";

    bool promptWasModal = false;
    QString shownWhilePrompt;
    const auto seen = ask(Lock::Section, [&](QWidget* modal) {
        // While the prompt is the active modal widget, Next and the plan's first menu title are
        // clicked. Neither should act.
        if (modal == shell->accessCodeDialog()) {
            promptWasModal = QApplication::activeModalWidget() == modal;
            systemClick(next);
            QMenuBar* bar = shell->planWindow()->menuBar();
            systemClick(bar, bar->actionGeometry(bar->actions().first()).center());
            shownWhilePrompt = shownSection();
        }
        // Every modal, the prompt included, is then answered with the right code.
        entry_test::typeCode(QStringLiteral("mewakul"))(modal);
    });
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(promptWasModal);
    EXPECT_EQ(shownWhilePrompt, QStringLiteral("A2"));
    EXPECT_FALSE(QApplication::activePopupWidget()) << "the plan's menu did not open";

    // The window goes on: back at the first row, writable, taking clicks.
    EXPECT_EQ(shownSection(), QStringLiteral("A1"));
    systemClick(next);
    EXPECT_EQ(shownSection(), QStringLiteral("A2"));
    EXPECT_TRUE(sectionWritable());
}

} // namespace
