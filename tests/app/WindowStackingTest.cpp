// Which window a person sees in front, through the real program on an X
// server of its own under a real window manager (openbox), driven with real
// clicks and keys; the stacking order is read from the X server.

#include "tests/support/Station.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::XServer;

const QString planTitle = QStringLiteral("Plan stacji");

// A window as the window manager frames it.
struct Frame {
    QPoint at;    // the frame's top left corner on the screen
    QSize client; // the window's inside
    QStringList actions;
};

// The program on its own screen with openbox managing its windows.
class Desktop {
public:
    explicit Desktop(const QString& dir) : x_(dir)
    {
        wm_.setProcessEnvironment(x_.environment());
        wm_.start(QStringLiteral("openbox"), {});
        const bool managed = XServer::waitFor(
            [this] {
                return x_
                    .tool(QStringLiteral("xprop"),
                          {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            XServer::startMs);
        if (!managed)
            throw std::runtime_error("openbox did not start: " + wm_.readAllStandardError().toStdString());

        QProcessEnvironment env = x_.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(env);
        program_.setWorkingDirectory(dir);
        program_.setStandardOutputFile(QProcess::nullDevice());
        program_.setStandardErrorFile(QProcess::nullDevice());
        program_.start(QStringLiteral(OBW_PROGRAM), {});
        // Up once the plan fills the screen: clicks before that miss it.
        const bool up = XServer::waitFor(
            [this] {
                const QString plan = windowId(planTitle);
                return !plan.isEmpty() && clientArea(plan).width() > 1200;
            },
            XServer::startMs);
        if (!up)
            throw std::runtime_error("the plan window did not come up maximised");
    }
    ~Desktop()
    {
        for (QProcess* p : {&program_, &wm_}) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The id of the visible window with this title, empty if none.
    QString windowId(const QString& title) const
    {
        const QString ids = x_.tool(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
        return ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
    }

    QRect clientArea(const QString& id) const
    {
        const QString info = x_.tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto number = [&info](const char* label) {
            const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
            return re.match(info).captured(1).toInt();
        };
        return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
    }

    Frame frame(const QString& id) const
    {
        const QString extents =
            x_.tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
        const QStringList e = extents.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        const QPoint border(e.value(0).trimmed().toInt(), e.value(2).trimmed().toInt()); // left, top
        const QRect client = clientArea(id);
        const QString actions =
            x_.tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        return {client.topLeft() - border, client.size(),
                actions.section(QLatin1Char('='), 1).simplified().split(QStringLiteral(", "))};
    }

    void click(QPoint at) const
    {
        x_.tool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
    }

    // Opens the plan's menu "TABLICE" with a click and goes on with keys;
    // true once the window of that title is on the screen.
    bool openFromPlanMenu(const QStringList& keys, const QString& title) const
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            click(clientArea(windowId(planTitle)).topLeft() + QPoint(20, 10));
            x_.tool(QStringLiteral("xdotool"),
                    QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")} + keys);
            if (XServer::waitFor([&] { return !windowId(title).isEmpty(); }, 5000))
                return true;
            x_.tool(QStringLiteral("xdotool"),
                    {QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Escape")});
        }
        return false;
    }

    // A click on the plan where no other window lies (its lower left
    // corner); returns once the plan is the active window.
    bool clickPlan() const
    {
        const QString plan = windowId(planTitle);
        const QRect area = clientArea(plan);
        click(QPoint(area.left() + 10, area.bottom() - 10));
        return XServer::waitFor(
            [&] {
                const QString active =
                    x_.tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
                return active.section(QLatin1Char('#'), 1).trimmed().toULongLong(nullptr, 16) == plan.toULongLong();
            },
            10000);
    }

    // The id of the window the window manager holds active.
    QString activeWindow() const
    {
        const QString active =
            x_.tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        return QString::number(active.section(QLatin1Char('#'), 1).trimmed().toULongLong(nullptr, 16));
    }

    // Types `keys` (xdotool's key names) into whatever has the focus.
    void keys(const QStringList& names) const
    {
        x_.tool(QStringLiteral("xdotool"),
                QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} + names);
    }
    void type(const QString& text) const
    {
        x_.tool(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"), text});
    }

    // The titles of the program's windows, bottom first, as the X server stacks them.
    QStringList stacking() const
    {
        const QString list =
            x_.tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        QStringList titles;
        for (const QString& id : list.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            titles << x_.tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id.trimmed()}).trimmed();
        return titles;
    }

private:
    XServer x_;
    QProcess wm_;
    QProcess program_;
};

class WindowStacking : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* needed : {"Xvfb", "openbox", "xprop", "xdotool", "xwininfo"}) {
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(needed)).isEmpty())
                << needed << " is missing: run scripts/install-deps.sh";
        }
        testing_support::writeStation(dir.path());
        desktop = std::make_unique<Desktop>(dir.path());
    }

    testing_support::TempDir dir;
    std::unique_ptr<Desktop> desktop;
};

const QString reviewTitle = QStringLiteral("Przeglad danych");

TEST_F(WindowStacking, AClickOnThePlanLeavesTheReviewWindowInFront)
{
    ASSERT_TRUE(desktop->openFromPlanMenu(
        {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")},
        reviewTitle));
    ASSERT_TRUE(desktop->clickPlan());
    EXPECT_EQ(desktop->stacking(), (QStringList{planTitle, reviewTitle}));
}

// Every window the plan's menus open stays in front of the plan, each with
// its own place, size and close box.
TEST_F(WindowStacking, EveryWindowStaysInFrontOfThePlanInItsOwnPlace)
{
    // Centred windows: the design's outer size centred on the 1280 x 1024
    // screen; the technical data window at its designed place.
    const struct {
        const char* title;
        int down;      // presses of Down in the menu "TABLICE"
        bool nextMenu; // in the menu to its right, "INFO"
        QPoint at;
        QSize client;
        bool sizeable; // a maximise button; the about box is a fixed dialog
    } windows[] = {
        {"Przeglad danych", 3, false, {390, 326}, {492, 344}, true},
        {"Opis urządzeń", 4, false, {401, 289}, {469, 419}, true},
        {"Dane techniczne urządzeń", 5, false, {226, 87}, {453, 391}, true},
        {"Znajdowanie urz. EOT", 6, false, {334, 288}, {604, 421}, true},
        {"UWAGI O SPRZĘCIE", 7, false, {422, 343}, {427, 310}, true},
        {"Wpis danych odcinków", 8, false, {421, 343}, {429, 310}, true},
        {"Informacja o programie", 1, true, {488, 393}, {298, 213}, false},
    };
    QStringList opened;
    for (const auto& w : windows) {
        const QString title = QString::fromUtf8(w.title);
        QStringList keys;
        if (w.nextMenu)
            keys << QStringLiteral("Right");
        for (int i = 0; i < w.down; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        ASSERT_TRUE(desktop->openFromPlanMenu(keys, title)) << w.title;
        opened << title;
    }
    ASSERT_TRUE(desktop->clickPlan());
    const QStringList stack = desktop->stacking();
    ASSERT_EQ(stack.size(), opened.size() + 1) << stack.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(stack.front(), planTitle) << stack.join(QStringLiteral(" | ")).toStdString();
    for (const auto& w : windows) {
        const QString title = QString::fromUtf8(w.title);
        EXPECT_TRUE(stack.contains(title)) << w.title;
        const Frame f = desktop->frame(desktop->windowId(title));
        EXPECT_EQ(f.at, w.at) << w.title;
        EXPECT_EQ(f.client, w.client) << w.title;
        EXPECT_TRUE(f.actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << w.title;
        EXPECT_EQ(f.actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")), w.sizeable) << w.title;
        EXPECT_EQ(f.actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")), w.sizeable) << w.title;
    }
}

// After the access-code prompt of "Wpis danych odcinków" is answered, the
// window that asked for the code is the active one, not the plan the
// prompt belongs to: with the right code, and after the refusal's box.
TEST_F(WindowStacking, TheWindowThatAskedForTheCodeIsActiveAfterThePrompt)
{
    const QString entryTitle = QStringLiteral("Wpis danych odcinków");
    const QString promptTitle = QStringLiteral("Password Dialog");
    const QString refusalTitle = QStringLiteral("GDZIE  SIĘ  PCHASZ");
    ASSERT_TRUE(
        desktop->openFromPlanMenu(QStringList(8, QStringLiteral("Down")) << QStringLiteral("Return"), entryTitle));
    const QString entry = desktop->windowId(entryTitle);
    ASSERT_TRUE(XServer::waitFor([&] { return desktop->activeWindow() == entry; }, 10000));

    const struct {
        const char* code;
        bool refused;
    } answers[] = {{"zle", true}, {"mewakul", false}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.code);
        // "Dla programisty" › "Wpis" with a click on the menu bar and keys.
        desktop->click(desktop->clientArea(entry).topLeft() + QPoint(30, 8));
        desktop->keys({QStringLiteral("Down"), QStringLiteral("Return")});
        ASSERT_TRUE(XServer::waitFor([&] { return !desktop->windowId(promptTitle).isEmpty(); }, 10000));
        ASSERT_TRUE(XServer::waitFor([&] { return desktop->activeWindow() == desktop->windowId(promptTitle); }, 10000));
        desktop->type(QString::fromLatin1(a.code));
        desktop->keys({QStringLiteral("Return")});
        if (a.refused) {
            ASSERT_TRUE(XServer::waitFor([&] { return !desktop->windowId(refusalTitle).isEmpty(); }, 10000));
            ASSERT_TRUE(
                XServer::waitFor([&] { return desktop->activeWindow() == desktop->windowId(refusalTitle); }, 10000));
            desktop->keys({QStringLiteral("Return")});
        }
        ASSERT_TRUE(XServer::waitFor(
            [&] { return desktop->windowId(promptTitle).isEmpty() && desktop->windowId(refusalTitle).isEmpty(); },
            10000));
        EXPECT_TRUE(XServer::waitFor([&] { return desktop->activeWindow() == entry; }, 10000));
        // And it stays so once the window manager has settled its focus.
        XServer::waitFor([] { return false; }, 1000);
        EXPECT_EQ(desktop->activeWindow(), entry) << "active: " << desktop->activeWindow().toStdString();
        EXPECT_EQ(desktop->stacking().last(), entryTitle)
            << desktop->stacking().join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
