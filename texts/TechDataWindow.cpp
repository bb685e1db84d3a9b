/*
 * Builds the technical data window from a PageViewer over the technical-data page set and a
 * ViewerTools working on that viewer. The window itself only sizes and colours itself, places the
 * strip and the memo, and forwards creation, tab changes and page loads to the viewer. Find, print
 * and PDF have no menu bar: their actions go on the window's right-click menu and after the memo's
 * own items.
 */
#include "texts/TechDataWindow.h"

#include "texts/Memo.h"
#include "ui/ContextActions.h"
#include "ui/FormFrame.h"
#include "ui/TabStrip.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QPlainTextEdit>

namespace texts {

namespace {
constexpr std::uint32_t techDataColor = 0x00DB79F0;
constexpr std::uint32_t techDataMemoColor = 0x00CAFDD7;
} // namespace

// tools_ is built after viewer_ because the header declares them in that order, and ViewerTools
// takes the viewer and its tab strip.
TechDataWindow::TechDataWindow(data::Station& station, ui::PrinterModule printers)
    : viewer_(station, this, this, files::PageSet::technicalData(), [this](PageMemo* memo) { dressMemo(memo); }),
      tools_(this, this, viewer_, std::move(printers))
{
    setObjectName(QStringLiteral("Dtech"));
    setWindowTitle(QStringLiteral("Dane techniczne urządzeń"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(461, 418), ui::Frame::Sizeable);
    move(226, 87);
    ui::setBackground(this, ui::winColor(techDataColor));

    // The strip keeps its own colours: button face, dithered.
    viewer_.tabs()->setGeometry(16, 352, 425, 21);
    viewer_.tabs()->setChangeHandler([this](int newTab, bool& allow) { changePage(newTab, allow); });

    // No menu bar: find and print are offered on a right-click.
    ui::ContextActions::offer(this, tools_.actions());
}

// Runs when the viewer builds its memo, possibly long after the constructor; tools_ must exist by
// then, because its actions are appended to the memo's menu.
void TechDataWindow::dressMemo(PageMemo* memo)
{
    memo->setGeometry(18, 24, 425, 329);
    Memo::setColor(memo, ui::winColor(techDataMemoColor));
    ui::ContextActions::appendTo(memo, tools_.actions());
}

void TechDataWindow::setVisible(bool visible)
{
    // The memo is made before the window first shows, so the page is there when the window
    // appears.
    if (visible)
        viewer_.complete();
    QWidget::setVisible(visible);
}

void TechDataWindow::onCreate()
{
    viewer_.create();
}

void TechDataWindow::changePage(int newTab, bool& allowChange)
{
    viewer_.change(newTab, allowChange);
}

void TechDataWindow::loadPage()
{
    viewer_.load();
}

} // namespace texts
