#include "sections/ProgrammerEntryWindow.h"

#include "data/DataSource.h"
#include "data/Table.h"
#include "history/ChangeHistory.h"
#include "sections/ProgrammerFields.h"
#include "ui/DbGrid.h"
#include "ui/FormFrame.h"
#include "ui/WinFont.h"

namespace sections {

ProgrammerEntryWindow::ProgrammerEntryWindow()
{
    setObjectName(QStringLiteral("Wpis"));
    setWindowTitle(QStringLiteral("Wpis"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(387, 346), ui::Frame::Sizeable);
    move(213, 78);
    buildDataSets();
    buildGrids();
    frequencyTable->open();
    moduleTable->open();
}

// A hidden window keeps its edits, but not the rows from other users.
void ProgrammerEntryWindow::hideEvent(QHideEvent* event)
{
    frequencyTable->releaseRecordLock();
    moduleTable->releaseRecordLock();
    QWidget::hideEvent(event);
}

void ProgrammerEntryWindow::buildDataSets()
{
    frequencyTable = new data::Table(this);
    frequencyTable->setObjectName(QStringLiteral("Table1"));
    frequencyTable->setTableName(QStringLiteral("CZESTOTL.DBF"));
    declareFrequencyEntryFields(*frequencyTable);
    history::ChangeHistory::watch(*frequencyTable);
    frequencySource = new data::DataSource(this);
    frequencySource->setObjectName(QStringLiteral("DataSource1"));
    frequencySource->setDataSet(frequencyTable);

    moduleTable = new data::Table(this);
    moduleTable->setObjectName(QStringLiteral("Table2"));
    moduleTable->setTableName(QStringLiteral("MER.DBF"));
    declareModuleEntryFields(*moduleTable);
    history::ChangeHistory::watch(*moduleTable);
    moduleSource = new data::DataSource(this);
    moduleSource->setObjectName(QStringLiteral("DataSource2"));
    moduleSource->setDataSet(moduleTable);
}

// The lower grid reaches past the client area; the frame can be enlarged.
void ProgrammerEntryWindow::buildGrids()
{
    moduleGrid = new ui::DbGrid("DBGrid2", this, QRect(16, 16, 385, 137));
    moduleGrid->setDataSource(moduleSource);
    frequencyGrid = new ui::DbGrid("DBGrid1", this, QRect(13, 164, 388, 285));
    frequencyGrid->setDataSource(frequencySource);
}

} // namespace sections
