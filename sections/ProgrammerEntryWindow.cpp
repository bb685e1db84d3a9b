/*
 * Builds the programmer's entry window over CZESTOTL.DBF and MER.DBF. Each table gets declared
 * fields, a change-history watch by its key fields, and a data source. Both tables open in the
 * constructor, but the grids bound to the sources are made by LateContents only on first show.
 * Hiding the window releases both tables' record locks, and every resize shrinks each grid to the
 * room left inside the window.
 */
#include "sections/ProgrammerEntryWindow.h"

#include "data/DataSource.h"
#include "data/Station.h"
#include "data/Table.h"
#include "history/ChangeHistory.h"
#include "sections/ProgrammerFields.h"
#include "ui/DbGrid.h"
#include "ui/FormFrame.h"
#include "ui/LateContents.h"
#include "ui/WinFont.h"

#include <QResizeEvent>

namespace sections {

ProgrammerEntryWindow::ProgrammerEntryWindow(data::Station& station)
{
    setObjectName(QStringLiteral("Wpis"));
    setWindowTitle(QStringLiteral("Wpis"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(387, 346), ui::Frame::Sizeable);
    move(213, 78);
    buildDataSets(station);
    // buildGrids binds the grids to the sources that buildDataSets made, so the data sets must
    // exist before the grids can be completed.
    grids_ = new ui::LateContents(this, [this] { buildGrids(); });
    frequencyTable->open();
    moduleTable->open();
}

void ProgrammerEntryWindow::setVisible(bool visible)
{
    // Completing before the base setVisible makes the grids exist by the time the window first
    // appears.
    if (visible)
        grids_->complete();
    QWidget::setVisible(visible);
}

// A hidden window keeps its edits, but not the rows from other users.
void ProgrammerEntryWindow::hideEvent(QHideEvent* event)
{
    // Only the locks go: pending edits stay in the tables and show again when the window returns.
    frequencyTable->releaseRecordLock();
    moduleTable->releaseRecordLock();
    QWidget::hideEvent(event);
}

void ProgrammerEntryWindow::buildDataSets(data::Station& station)
{
    frequencyTable = new data::Table(station, this);
    frequencyTable->setObjectName(QStringLiteral("Table1"));
    frequencyTable->setTableName(QStringLiteral("CZESTOTL.DBF"));
    declareFrequencyEntryFields(*frequencyTable);
    history::ChangeHistory::watch(*frequencyTable, frequencyKeyFields());
    frequencySource = new data::DataSource(this);
    frequencySource->setObjectName(QStringLiteral("DataSource1"));
    frequencySource->setDataSet(frequencyTable);

    moduleTable = new data::Table(station, this);
    moduleTable->setObjectName(QStringLiteral("Table2"));
    moduleTable->setTableName(QStringLiteral("MER.DBF"));
    declareModuleEntryFields(*moduleTable);
    history::ChangeHistory::watch(*moduleTable, moduleKeyFields());
    moduleSource = new data::DataSource(this);
    moduleSource->setObjectName(QStringLiteral("DataSource2"));
    moduleSource->setDataSet(moduleTable);
}

namespace {
const QRect moduleGridPlace(16, 16, 385, 137);
const QRect frequencyGridPlace(13, 164, 388, 285);
constexpr int gridMargin = 8; // between a grid and the window's edges
} // namespace

void ProgrammerEntryWindow::buildGrids()
{
    moduleGrid = new ui::DbGrid("DBGrid2", this, moduleGridPlace);
    moduleGrid->setDataSource(moduleSource);
    frequencyGrid = new ui::DbGrid("DBGrid1", this, frequencyGridPlace);
    frequencyGrid->setDataSource(frequencySource);
    fitGrids();
}

void ProgrammerEntryWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitGrids();
}

// The designed grids reach past the window's inside; each keeps its place
// and grows to its designed size as far as the window has room, so that
// the row a grid scrolls to is in sight.
void ProgrammerEntryWindow::fitGrids()
{
    // Resizes can arrive before the grids are built, while both grid pointers are still null.
    if (!grids_->isBuilt())
        return;
    const auto fit = [this](ui::DbGrid* grid, const QRect& designed) {
        // Room is the inside size less the grid's designed top-left corner and the margin. For
        // example, an inside of 380 by 300 gives the module grid 356 by 276, so it becomes 356 by
        // 137. It gives the frequency grid 359 by 128, so it becomes 359 by 128 instead of 388 by
        // 285.
        const QSize room(width() - designed.left() - gridMargin, height() - designed.top() - gridMargin);
        // expandedTo(0,0) turns a negative room, in a window smaller than a grid's corner plus the
        // margin, into a zero size.
        grid->resize(designed.size().boundedTo(room.expandedTo(QSize(0, 0))));
    };
    fit(moduleGrid, moduleGridPlace);
    fit(frequencyGrid, frequencyGridPlace);
}

} // namespace sections
