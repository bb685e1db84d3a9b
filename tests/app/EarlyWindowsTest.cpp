// A window asked for in the first moment after start, before the event loop
// has turned once, while the hidden windows' controls are still to be built:
// it comes up complete, and looks as it does when asked for later.
#include "app/Shell.h"
#include "plan/PlanLayout.h"
#include "plan/PlanWindow.h"
#include "tests/support/Station.h"
#include "tests/support/TempDir.h"
#include "ui/FormPlacement.h"
#include "ui/LateContents.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// One test parameter: a label that becomes the test name, the object name of the window expected,
// the user's step, and the checks made right after that step.
struct EarlyCase {
    const char* what;
    const char* window;                         // its object name
    std::function<void(app::Shell&)> ask;       // what the user does
    std::function<void(QWidget* window)> check; // that it is all there
};

// A missing action throws with its name rather than returning null, so the failure says what was
// not found.
QAction* planCommand(app::Shell& shell, const char* name)
{
    auto* a = shell.planWindow()->findChild<QAction*>(QString::fromLatin1(name));
    if (!a)
        throw std::runtime_error(std::string("no command ") + name);
    return a;
}

// The name pointer is captured, not the text; the cases pass string literals.
std::function<void(app::Shell&)> command(const char* name)
{
    return [name](app::Shell& shell) { planCommand(shell, name)->trigger(); };
}

template <class T>
T* control(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        throw std::runtime_error(std::string("no control ") + name);
    return w;
}

QWidget* windowNamed(app::Shell& shell, const char* name)
{
    for (QWidget* w : shell.windows()) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    throw std::runtime_error(std::string("no window ") + name);
}

// Looks only at a LateContents that is a direct child of each window. A window without one counts
// as built.
bool lateContentsBuilt(app::Shell& shell)
{
    for (QWidget* w : shell.windows()) {
        const auto* late = w->findChild<ui::LateContents*>(QString(), Qt::FindDirectChildrenOnly);
        if (late && !late->isBuilt())
            return false;
    }
    return true;
}

class EarlyWindows : public ::testing::TestWithParam<EarlyCase> {
protected:
    // A fresh station is written into the temporary directory. Both runs of one test use this same
    // directory.
    void SetUp() override { testing_support::writeStation(dir.path()); }

    // The window as it is right after the user's step, and its picture once
    // the events that step caused have run.
    QImage ask(bool early)
    {
        // Each run builds and starts its own Shell, so the early and later runs share no window
        // state. The shell is destroyed once the picture is taken.
        const EarlyCase& c = GetParam();
        app::Shell shell(dir.path());
        shell.start();
        // The later run waits up to 10 seconds for every late part. The early run requires them
        // still unbuilt, or the two runs would test the same thing.
        if (!early) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return lateContentsBuilt(shell); }, 10000));
        } else {
            EXPECT_FALSE(lateContentsBuilt(shell)); // or the case shows nothing
        }
        c.ask(shell);
        QWidget* window = windowNamed(shell, c.window);
        EXPECT_TRUE(window->isVisible());
        // The checks run before any events, so the controls must be complete as soon as the step
        // returns.
        c.check(window);
        // Lets the events caused by the step run before the window is grabbed, so both pictures
        // show the settled window.
        QApplication::processEvents();
        return window->grab().toImage();
    }

    testing_support::TempDir dir;
};

TEST_P(EarlyWindows, OpenCompleteAndAsWhenOpenedLater)
{
    // The early run comes first; then both pictures must match in size and pixels.
    const QImage early = ask(true);
    const QImage later = ask(false);
    EXPECT_EQ(early.size(), later.size());
    EXPECT_TRUE(early == later) << "the window looks different when opened in the first moment";
}

const EarlyCase cases[] = {
    {"finder", "Form1", command("EOT1"),
     [](QWidget* w) {
         EXPECT_EQ(control<QPushButton>(w, "Button1")->text(), QStringLiteral("Znajdź EOT"));
         EXPECT_TRUE(control<QWidget>(w, "Rn")->findChildren<QRadioButton*>().at(0)->isChecked());
         EXPECT_FALSE(control<QWidget>(w, "Edit3")->isVisible());
     }},
    {"section entry", "Odcinki", command("Przegldodc1"),
     [](QWidget* w) {
         EXPECT_EQ(control<QLineEdit>(w, "EditODCINEK")->text(), QStringLiteral("ITA"));
         EXPECT_TRUE(control<QWidget>(w, "DBNavigator")->isVisible());
     }},
    {"programmer entry", "Wpis", [](app::Shell& shell) { ui::showForm(windowNamed(shell, "Wpis")); },
     [](QWidget* w) {
         EXPECT_GT(control<QAbstractItemView>(w, "DBGrid1")->model()->rowCount(), 0);
         EXPECT_GT(control<QAbstractItemView>(w, "DBGrid2")->model()->rowCount(), 0);
     }},
    {"notes", "Notatki", command("UwagioEOT1"),
     [](QWidget* w) {
         auto* notebook = control<QTabWidget>(w, "TabbedNotebook1");
         EXPECT_EQ(notebook->count(), 6);
         EXPECT_FALSE(notebook->currentWidget()->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
     }},
    {"technical data", "Dtech", command("Dane"),
     [](QWidget* w) { EXPECT_TRUE(control<QWidget>(w, "TabSet1")->isVisible()); }},
    {"descriptions", "Op", command("OpisSOT1"),
     [](QWidget* w) { EXPECT_TRUE(control<QWidget>(w, "TabSet1")->isVisible()); }},
    {"review from the menu", "Przeglad", command("Odcinkidane1"),
     [](QWidget* w) {
         EXPECT_TRUE(control<QWidget>(w, "Dodcinek")->isVisible());
         EXPECT_FALSE(control<QWidget>(w, "Bprz")->isVisible());
     }},
    {"review from a marker", "Przeglad", [](app::Shell& shell) { shell.planWindow()->markerClicked(1); },
     [](QWidget* w) {
         EXPECT_EQ(control<QLabel>(w, "DBText1")->text(), plan::PlanLayout::builtIn().markers.at(0).section);
         EXPECT_FALSE(control<QWidget>(w, "Dodcinek")->isVisible());
         EXPECT_TRUE(control<QWidget>(w, "Bprz")->isVisible());
     }},
    {"about box", "infor", command("Oorogramie1"),
     [](QWidget* w) { EXPECT_TRUE(control<QPushButton>(w, "OKButton")->isVisible()); }},
};

// Spaces become underscores so each label is a valid test name: "review from a marker" becomes
// review_from_a_marker.
INSTANTIATE_TEST_SUITE_P(Windows, EarlyWindows, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<EarlyCase>& info) {
                             QString name = QString::fromLatin1(info.param.what);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
