/*
 * Builds the device descriptions window: a main window whose central widget is an empty QMdiArea,
 * with a PageViewer showing the station's description pages through a tab strip, and ViewerTools
 * providing the actions for the menu. The viewer's callback, given a page memo, builds the menu
 * and places and colours that memo. Showing the window completes the viewer first; tab changes,
 * creation and loading are all passed on to the viewer.
 */
#include "texts/DescriptionsWindow.h"

#include "texts/Memo.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/Menus.h"
#include "ui/TabStrip.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace texts {

namespace {
// Colours are given as values for ui::winColor.
constexpr std::uint32_t descriptionsColor = 0x0000DB6D;
constexpr std::uint32_t descriptionsMemoColor = 0x00C9FEFD;
constexpr std::uint32_t activeBorder = 0x00B4B4B4; // clActiveBorder of the standard Windows scheme
} // namespace

// Members are built in their declared order, documents_, then viewer_, then tools_, and each uses
// the one before it, so that order in the class must stay.
DescriptionsWindow::DescriptionsWindow(data::Station& station, ui::PrinterModule printers)
    : documents_(new QMdiArea),
      viewer_(station, this, documents_, files::PageSet::descriptions(),
              [this](PageMemo* memo) {
                  // buildMenu reads tools_.actions(), and tools_ is built after viewer_, so this
                  // callback must not run before the constructor finishes.
                  buildMenu();
                  // The memo is 425 by 329 at 16,16, so it ends just where the tab strip starts at
                  // y 344.
                  memo->setGeometry(16, 16, 425, 329);
                  Memo::setColor(memo, ui::winColor(descriptionsMemoColor));
              }),
      tools_(this, documents_, viewer_, std::move(printers))
{
    setObjectName(QStringLiteral("Op"));
    setWindowTitle(QStringLiteral("Opis urządzeń"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    // 477 by 446 is the window's outer size, frame included, with a frame that can be resized.
    ui::setOuterSize(this, QSize(477, 446), ui::Frame::Sizeable);
    ui::setScreenCentred(this);
    ui::setBackground(this, ui::winColor(descriptionsColor));

    // The document area lies under the memo and the tab strip, in the window's colour.
    documents_->setObjectName(QStringLiteral("MDIClient"));
    documents_->setBackground(ui::winColor(descriptionsColor));
    setCentralWidget(documents_);

    viewer_.tabs()->setGeometry(16, 344, 425, 17);
    viewer_.tabs()->setBackgroundColor(ui::winColor(activeBorder));
    viewer_.tabs()->setDithered(false);
    // The viewer decides through `allow` whether the strip moves to the new tab.
    viewer_.tabs()->setChangeHandler([this](int newTab, bool& allow) { changePage(newTab, allow); });
}

void DescriptionsWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* tablice = ui::addMenu(bar, "Tablice1", QStringLiteral("Tablice"));
    ui::addCommand(tablice, "EOT1", QStringLiteral("EOT"), {});
    ui::addCommand(tablice, "Uwagi1", QStringLiteral("Uwagi"), {});
    tablice->addSeparator();
    tablice->addActions(tools_.actions());
}

void DescriptionsWindow::setVisible(bool visible)
{
    // The viewer is completed before QMainWindow shows the window, so its contents are there for
    // the first paint.
    if (visible)
        viewer_.complete();
    QMainWindow::setVisible(visible);
}

void DescriptionsWindow::onCreate()
{
    viewer_.create();
}

void DescriptionsWindow::changePage(int newTab, bool& allowChange)
{
    viewer_.change(newTab, allowChange);
}

void DescriptionsWindow::loadPage()
{
    viewer_.load();
}

} // namespace texts
