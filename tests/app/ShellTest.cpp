/*
 * Tests the Shell that creates the program's set of windows: the order they are created in, their
 * captions, which menu command shows which window, where a window appears on its first and later
 * showings, their transient parent and close behaviour, and how the event loop ends. Each fixture
 * test builds a station in a temporary folder, starts a fresh Shell on it and looks windows up by
 * object name. Two further groups need no shell: FailureBox checks the message box app::Guard::run
 * shows when a data::Failure escapes, and FatalText checks the text Guard::fatalText builds.
 */
#include "app/Shell.h"
#include "app/Guard.h"
#include "data/Failure.h"
#include "plan/PlanWindow.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/Station.h"
#include "tests/support/TempDir.h"
#include "ui/FormPlacement.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using testing_support::chooseMenu;
using testing_support::withModals;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        shell = std::make_unique<app::Shell>(dir.path());
        shell->start();
        // Pending events are processed so that the main window's show and maximise have taken
        // effect before any test reads visibility or geometry.
        QApplication::processEvents();
    }

    // The lookup is linear, by object name. It throws instead of returning null so that a misspelt
    // name fails the test with its name rather than crashing on a null pointer.
    QWidget* window(const char* name) const
    {
        for (QWidget* w : shell->windows()) {
            if (w->objectName() == QLatin1String(name))
                return w;
        }
        throw std::runtime_error(std::string("no window ") + name);
    }

    // Names are returned in the order of shell->windows(), which is the creation order checked
    // below.
    std::vector<QString> visibleWindows() const
    {
        std::vector<QString> names;
        for (QWidget* w : shell->windows()) {
            if (w->isVisible())
                names.push_back(w->objectName());
        }
        return names;
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::Shell> shell;
};

TEST_F(ShellTest, StartsWithOnlyTheMainWindowMaximised)
{
    const std::vector<QString> order = {
        QStringLiteral("Plany"),    QStringLiteral("Form1"), QStringLiteral("Odcinki"),     QStringLiteral("Wpis"),
        QStringLiteral("Notatki"),  QStringLiteral("Dtech"), QStringLiteral("PasswordDlg"), QStringLiteral("Op"),
        QStringLiteral("Przeglad"), QStringLiteral("infor")};
    std::vector<QString> created;
    for (QWidget* w : shell->windows())
        created.push_back(w->objectName());
    EXPECT_EQ(created, order);
    EXPECT_EQ(visibleWindows(), std::vector<QString>{QStringLiteral("Plany")});
    EXPECT_TRUE(shell->planWindow()->isMaximized());
    EXPECT_EQ(shell->planWindow()->windowTitle(), QStringLiteral("Plan stacji"));
    // normalGeometry is where the window sits when not maximised, so this checks its designed
    // position even while it is maximised.
    EXPECT_EQ(shell->planWindow()->normalGeometry().topLeft(), QPoint(260, 89));
}

TEST_F(ShellTest, CaptionsOfTheWindowSet)
{
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"Form1", "Znajdowanie urz. EOT"}, {"Odcinki", "Wpis danych odcinków"},   {"Wpis", "Wpis"},
        {"Notatki", "UWAGI O SPRZĘCIE"},   {"Dtech", "Dane techniczne urządzeń"}, {"PasswordDlg", "Password Dialog"},
        {"Op", "Opis urządzeń"},           {"Przeglad", "Przeglad danych"},       {"infor", "Informacja o programie"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window(c.name)->windowTitle(), QString::fromUtf8(c.caption)) << c.name;
}

struct NavigationCase {
    const char* from;  // window whose menu is used
    QStringList menu;  // captions from the bar down
    const char* shows; // window that must be visible afterwards
};

TEST_F(ShellTest, EveryMenuCommandShowsItsWindow)
{
    const NavigationCase cases[] = {
        {"Plany", {QStringLiteral("TABLICE    "), QStringLiteral("Odcinki - dane")}, "Przeglad"},
        {"Plany", {QStringLiteral("TABLICE    "), QStringLiteral("Opis SOT")}, "Op"},
        {"Plany", {QStringLiteral("TABLICE    "), QStringLiteral("Dane tech SOT")}, "Dtech"},
        {"Plany", {QStringLiteral("TABLICE    "), QStringLiteral("EOT")}, "Form1"},
        {"Plany", {QStringLiteral("TABLICE    "), QStringLiteral("Uwagi o EOT")}, "Notatki"},
        {"Plany", {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")}, "Odcinki"},
        {"Plany", {QStringLiteral("INFO      "), QStringLiteral("Oprogramie")}, "infor"},
        {"Form1", {QStringLiteral("Tablice"), QStringLiteral("Opis")}, "Op"},
        {"Form1", {QStringLiteral("Tablice"), QStringLiteral("Uwagi")}, "Notatki"},
        {"Form1", {QStringLiteral("Tablice"), QStringLiteral("D. techniczne")}, "Dtech"},
        {"Form1", {QStringLiteral("Tablice"), QStringLiteral("Przegląd")}, "Przeglad"},
        {"Form1", {QStringLiteral("Tablice"), QStringLiteral("Plan stacji")}, "Plany"},
    };
    // Each case starts with every window hidden except the plan, so a window seen afterwards was
    // shown by this command and not left over from an earlier case.
    for (const NavigationCase& c : cases) {
        for (QWidget* w : shell->windows()) {
            if (w != shell->planWindow())
                w->hide();
        }
        auto* from = qobject_cast<QMainWindow*>(window(c.from));
        from->show();
        chooseMenu(from, c.menu);
        EXPECT_TRUE(window(c.shows)->isVisible()) << c.from << " " << c.menu.join(QStringLiteral(" > ")).toStdString();
        // Activation is checked only when the command shows a window other than the one whose menu
        // was used.
        if (window(c.shows) != from) {
            EXPECT_EQ(QApplication::activeWindow(), window(c.shows)) << c.shows;
        }
    }
}

TEST_F(ShellTest, ShowingAVisibleWindowOnlyBringsItToTheFront)
{
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    QWidget* finder = window("Form1");
    // The finder is moved, another window is shown, and the same command is given again; it must
    // keep (40, 50) and only come back to the front.
    finder->move(40, 50);
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Uwagi o EOT")});
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(finder->pos(), QPoint(40, 50));
    EXPECT_EQ(QApplication::activeWindow(), finder);
}

TEST_F(ShellTest, CentredOnFirstShowingOnlyThenWhereItWasHidden)
{
    QWidget* finder = window("Form1");
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    const QRect screen = finder->screen()->geometry();
    // The finder is centred using its 612×448 size with integer division; on a 1920×1080 screen,
    // for example, that gives (654, 316).
    EXPECT_EQ(finder->pos(), QPoint((screen.width() - 612) / 2, (screen.height() - 448) / 2));
    finder->move(11, 22);
    finder->resize(700, 500);
    // Closing only hides the finder (see ClosingAnyOtherWindowHidesIt), so the next showing keeps
    // (11, 22) and 700×500 instead of centring again.
    finder->close();
    EXPECT_FALSE(finder->isVisible());
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    EXPECT_EQ(finder->pos(), QPoint(11, 22));
    EXPECT_EQ(finder->size(), QSize(700, 500));
}

TEST_F(ShellTest, DesignedPositionsOnFirstShowing)
{
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Dane tech SOT")});
    // Dtech opens at its designed place rather than centred.
    EXPECT_EQ(window("Dtech")->pos(), QPoint(226, 87));
}

// A window manager keeps a window in front of the window it is transient
// for: every other window is, for the main window, so that a click on the
// plan does not bury it.
TEST_F(ShellTest, EveryOtherWindowIsTransientForTheMainWindow)
{
    QWidget* plan = shell->planWindow();
    for (QWidget* w : shell->windows()) {
        if (w == plan)
            continue;
        // The window is placed as it would be for a first showing, then shown, because it has a
        // native window handle, and so a transient parent, only once shown.
        ui::placeForFirstShow(w);
        w->show();
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), plan->windowHandle()) << w->objectName().toStdString();
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << w->objectName().toStdString();
        w->hide();
    }
}

TEST_F(ShellTest, ClosingAnyOtherWindowHidesIt)
{
    for (QWidget* w : shell->windows()) {
        if (w == shell->planWindow())
            continue;
        w->show();
        // close() returns true, meaning the close was accepted, yet the window is only hidden; the
        // same pointers remain valid for later loops.
        EXPECT_TRUE(w->close()) << w->objectName().toStdString();
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
}

TEST_F(ShellTest, ClosingTheMainWindowEndsTheLoopWhileOthersAreOpen)
{
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Uwagi o EOT")});
    // The queued close runs inside exec's loop; exec returning 0 shows that the loop ended even
    // though two other windows are still open.
    QTimer::singleShot(0, shell->planWindow(), [this] { shell->planWindow()->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(ShellTest, ZamknijOnTheBarEndsTheLoop)
{
    QTimer::singleShot(0, shell->planWindow(),
                       [this] { chooseMenu(shell->planWindow(), {QStringLiteral("ZAMKNIJ")}); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(FailureBox, MessageGetsAFullStopAppendedAlways)
{
    // The display name is set so that the box's title can be checked against it.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("obwodnik"));
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Cannot open file kzn1.bmp", "Cannot open file kzn1.bmp."},
        {"Table is busy.", "Table is busy.."},
        {"", "."},
    };
    for (const auto& c : cases) {
        const auto seen = withModals([&] {
            // Guard::run catches the failure and shows it as a critical box, which withModals
            // records.
            app::Guard::run([&] {
                throw data::Failure(data::Failure::Code::Statement, QString::fromLatin1(data::Failure::Engine),
                                    QString::fromLatin1(c.message));
            });
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text.toStdString(), c.shown);
        EXPECT_EQ(seen[0].title, QStringLiteral("obwodnik"));
        EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    }
}

TEST(FailureBox, HandlerStopsAtTheFailingStep)
{
    std::vector<int> steps;
    withModals([&] {
        app::Guard::run([&] {
            steps.push_back(1);
            throw data::Failure(data::Failure::Code::Convert, QString::fromLatin1(data::Failure::Convert),
                                QStringLiteral("'x' is not a valid integer value"));
            // This line is never reached; steps being {1} shows that Guard does not resume after
            // the throw.
            steps.push_back(2);
        });
    });
    EXPECT_EQ(steps, std::vector<int>{1});
}

// The program keeps no settings: what Qt's file chooser remembers of a run
// (its last folder, its sizes) goes nowhere in the user's configuration.
TEST_F(ShellTest, TheFileChooserLeavesNoSettingsFileBehind)
{
    // The check looks only at the folder XDG_CONFIG_HOME names, so an unset variable stops the
    // test rather than letting it pass vacuously.
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(config.isEmpty());
    auto* descriptions = qobject_cast<QMainWindow*>(window("Op"));
    ASSERT_NE(descriptions, nullptr);
    ui::showForm(descriptions);
    const auto seen = withModals([&] {
        chooseMenu(descriptions, {QStringLiteral("Tablice"), QStringLiteral("Zapisz jako PDF...")});
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("pdfFileDialog"));
    // Destroying the shell destroys its windows first, so anything written on destruction is on
    // disk before the folder is listed.
    shell.reset();
    EXPECT_TRUE(QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
}

TEST(FatalText, NamesKindModuleAddressAndMessage)
{
    const data::Failure f(data::Failure::Code::Statement, QString::fromLatin1(data::Failure::Engine),
                          QStringLiteral("Table does not exist"));
    // The first line names the exception class and module and ends in a full stop; the message
    // line gains a full stop only if it lacks one, so "Done." stays "Done.", unlike the failure
    // box.
    const QStringList lines = app::Guard::fatalText(f).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Exception EDBEngineError in module "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char('.')));
    EXPECT_EQ(lines[1], QStringLiteral("Table does not exist."));
    const data::Failure dotted(data::Failure::Code::Statement, QString::fromLatin1(data::Failure::Engine),
                               QStringLiteral("Done."));
    EXPECT_EQ(app::Guard::fatalText(dotted).split(QLatin1Char('\n')).at(1), QStringLiteral("Done."));
}

} // namespace
