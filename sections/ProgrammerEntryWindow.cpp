#include "sections/ProgrammerEntryWindow.h"

#include "data/DataSource.h"
#include "data/Table.h"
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
    using data::FieldKind;
    frequencyTable = new data::Table(this);
    frequencyTable->setObjectName(QStringLiteral("Table1"));
    frequencyTable->setTableName(QStringLiteral("CZESTOTL.DBF"));
    frequencyTable->addField(QStringLiteral("EOT"), FieldKind::Text, 3, QString(), 4);
    frequencyTable->addField(QStringLiteral("SOT"), FieldKind::SmallInt, 0, QString(), 4);
    frequencyTable->addField(QStringLiteral("NR"), FieldKind::SmallInt, 0, QString(), 4);
    frequencyTable->addField(QStringLiteral("C_OZN"), FieldKind::SmallInt, 0, QStringLiteral("Symb"), 6);
    frequencyTable->addField(QStringLiteral("CZESTOTL"), FieldKind::Float, 0, QStringLiteral("Częstotl"), 8);
    frequencyTable->addField(QStringLiteral("KOLOR"), FieldKind::Text, 20, QString(), 14);
    frequencySource = new data::DataSource(this);
    frequencySource->setObjectName(QStringLiteral("DataSource1"));
    frequencySource->setDataSet(frequencyTable);

    moduleTable = new data::Table(this);
    moduleTable->setObjectName(QStringLiteral("Table2"));
    moduleTable->setTableName(QStringLiteral("MER.DBF"));
    moduleTable->addField(QStringLiteral("SOT"), FieldKind::SmallInt, 0, QString(), 5);
    moduleTable->addField(QStringLiteral("TYP"), FieldKind::Float, 0, QString(), 10);
    moduleTable->addField(QStringLiteral("R"), FieldKind::Text, 1, QString(), 2);
    moduleTable->addField(QStringLiteral("EOT"), FieldKind::Text, 3);
    moduleTable->addField(QStringLiteral("UWAGI"), FieldKind::Text, 20);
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
