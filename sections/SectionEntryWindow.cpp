#include "sections/SectionEntryWindow.h"

#include "data/DataSource.h"
#include "data/Station.h"
#include "data/Table.h"
#include "history/ChangeHistory.h"
#include "sections/SectionFields.h"
#include "ui/Controls.h"
#include "ui/DbEdit.h"
#include "ui/DbNavigator.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/LateContents.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>

namespace sections {

namespace {

constexpr int boxHeight = 21;

// An edit box of the row height.
ui::DbEdit* rowEdit(QWidget* parent, const char* name, QPoint at, int width, data::DataSource* source,
                    const QString& field)
{
    return ui::makeDbEdit(parent, name, QRect(at, QSize(width, boxHeight)), source, field);
}

// The edit boxes in tab order, by name; the rows of neighbours are filled in
// by buildNeighbourRows.
const char* const tabOrder[] = {
    "EditODCINEK", "EditSOT",    "EditCZEST", "EditIL_ODB", "EditDLUGOSC", "EditU_GR", "EditOD_GR", "DBEdit1",
    "EditU_GR2",   "EditOD_GR2", "DBEdit2",   "EditU_GR3",  "EditOD_GR3",  "DBEdit3",  "EditU_GR4", "EditOD_GR4",
    "DBEdit4",     "EditUWAGI",  "DBEdit5",   "DBEdit6",    "DBEdit7",     "DBEdit8",  "DBEdit9",
};

} // namespace

SectionEntryWindow::SectionEntryWindow(data::Station& station)
{
    setObjectName(QStringLiteral("Odcinki"));
    setWindowTitle(QStringLiteral("Wpis danych odcinków"));
    ui::setTextColor(this, Qt::black);
    ui::setOuterSize(this, QSize(437, 337), ui::Frame::Sizeable);
    ui::setScreenCentred(this);
    ui::setBackground(this, ui::winColor(15255705));
    buildDataSet(station);
    controls_ = new ui::LateContents(this, [this] {
        buildMenu();
        buildControls();
    });
    sectionTable->open();
}

void SectionEntryWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* programmer = ui::addMenu(bar, "dLAPROGRAMISTY1", QStringLiteral("Dla programisty"));
    ui::addCommand(programmer, "Wpis1", QStringLiteral("Wpis"), [this] { requestLock(); });
}

void SectionEntryWindow::buildDataSet(data::Station& station)
{
    sectionTable = new data::Table(station, this);
    sectionTable->setObjectName(QStringLiteral("Table1"));
    sectionTable->setTableName(QStringLiteral("odcinki.dbf"));
    sectionTable->setReadOnly(true);
    declareSectionEntryFields(*sectionTable);
    history::ChangeHistory::watch(*sectionTable, sectionKeyFields());
    sectionSource = new data::DataSource(this);
    sectionSource->setObjectName(QStringLiteral("DataSource1"));
    sectionSource->setDataSet(sectionTable);
}

void SectionEntryWindow::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    navigatorPanel = new ui::Panel("Panel1", client, QRect(8, 0, 265, 41), ui::winColor(4467949));
    // It has the first focus (showEvent) but takes none on a click: a click
    // on a navigator button goes up to the panel, and the box being typed in
    // must keep the focus, or leaving it would store the text, and refuse it,
    // before the button does.
    navigatorPanel->setFocusPolicy(Qt::NoFocus);
    navigator = new ui::DbNavigator("DBNavigator", navigatorPanel, QRect(8, 8, 240, 25));
    navigator->setDataSource(sectionSource);

    closeButton =
        ui::makeButton(client, "BitBtn1", QStringLiteral("&ZAMKNIJ"), QRect(312, 0, 105, 33), ui::Glyph::Ignore);
    closeButton->setFont(ui::winFont(QStringLiteral("System"), 11, true));
    connect(closeButton, &QPushButton::clicked, this, ui::guarded([this] { closeWindow(); }));

    // A raised panel with a lowered inner bevel four pixels inside it.
    editPanel = new ui::Panel("Panel2", client, QRect(8, 48, 409, 217));
    auto* caption = new QLabel(QStringLiteral("Panel2"), editPanel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(editPanel->rect());
    auto* inner = new QFrame(editPanel);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    inner->setLineWidth(1);
    inner->setGeometry(5, 5, 409 - 10, 217 - 10);

    scrollBox = new QScrollArea(editPanel);
    scrollBox->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox->setGeometry(6, 6, 395, 203);
    scrollBox->setFrameShape(QFrame::NoFrame);
    // Its scroll range (262) is narrower than the box: no bar shows.
    scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox->setWidgetResizable(true);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ScrollBoxArea"));
    ui::setBackground(box, ui::winColor(8445728));
    scrollBox->setWidget(box);
    buildScrollBox(box);
    orderTabs(box);
}

void SectionEntryWindow::buildScrollBox(QWidget* box)
{
    struct Row {
        const char* label;
        const char* caption;
        QPoint labelAt;
        const char* edit;
        QPoint editAt;
        int width;
        const char* field;
    };
    const Row rows[] = {
        {"Label1", "ODCINEK", {62, 22}, "EditODCINEK", {6, 17}, 50, "ODCINEK"},
        {"Label2", "SOT", {62, 48}, "EditSOT", {6, 44}, 50, "SOT"},
        {"Label3", "Częstotliwość", {62, 77}, "EditCZEST", {6, 71}, 50, "CZEST"},
        {"Label4", "Il. odbiorników", {62, 104}, "EditIL_ODB", {6, 98}, 50, "IL_ODB"},
        {"Label13", "Długość", {62, 131}, "EditDLUGOSC", {6, 125}, 50, "DLUGOSC"},
        {"Label14", "UWAGI", {6, 164}, "EditUWAGI", {62, 163}, 250, "UWAGI"},
        {"Label10", "Typ EOT nad.", {320, 144}, "DBEdit9", {344, 160}, 25, "NAD_EOT"},
    };
    for (const Row& r : rows) {
        ui::makeLabel(box, r.label, QString::fromUtf8(r.caption), r.labelAt);
        rowEdit(box, r.edit, r.editAt, r.width, sectionSource, QString::fromLatin1(r.field));
    }
    ui::makeLabel(box, "Label6", QStringLiteral("Odcinki graniczące"), {224, 32});
    ui::makeLabel(box, "Label8", QStringLiteral("EOT"), {336, 32});
    buildNeighbourRows(box);
}

void SectionEntryWindow::buildNeighbourRows(QWidget* box)
{
    struct Neighbour {
        const char* label;
        int labelTop;
        const char* uGr;
        const char* odGr;
        int top;
        const char* gZ;
        const char* e;
        int gzTop;
    };
    const Neighbour rows[] = {
        {"Label5", 56, "EditU_GR", "EditOD_GR", 50, "DBEdit1", "DBEdit5", 49},
        {"Label7", 80, "EditU_GR2", "EditOD_GR2", 75, "DBEdit2", "DBEdit6", 74},
        {"Label9", 104, "EditU_GR3", "EditOD_GR3", 100, "DBEdit3", "DBEdit7", 99},
        {"Label11", 131, "EditU_GR4", "EditOD_GR4", 124, "DBEdit4", "DBEdit8", 124},
    };
    for (int i = 0; i < 4; ++i) {
        const Neighbour& r = rows[i];
        const int n = i + 1;
        ui::makeLabel(box, r.label, QStringLiteral("Graniczy z:"), {162, r.labelTop});
        rowEdit(box, r.uGr, {222, r.top}, 20, sectionSource, QStringLiteral("U_GR%1").arg(n));
        rowEdit(box, r.odGr, {249, r.top}, 40, sectionSource, QStringLiteral("OD_GR%1").arg(n));
        rowEdit(box, r.gZ, {296, r.gzTop}, 25, sectionSource, QStringLiteral("G_Z%1").arg(n));
        rowEdit(box, r.e, {328, r.gzTop}, 49, sectionSource, QStringLiteral("E%1").arg(n));
    }
}

void SectionEntryWindow::orderTabs(QWidget* box)
{
    QWidget* previous = nullptr;
    for (const char* name : tabOrder) {
        QWidget* w = box->findChild<QWidget*>(QString::fromLatin1(name));
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// The window's font goes on when it is first shown, before anything in it is
// measured or painted: while it is hidden, its boxes need not load a font that
// the main window does not use. Here and not in ui::FirstShow, whose work
// comes after the window is laid out.
void SectionEntryWindow::setVisible(bool visible)
{
    if (visible)
        controls_->complete();
    if (visible && !fontSet_) {
        fontSet_ = true;
        setFont(ui::winFont(QStringLiteral("MS Sans Serif"), 11));
    }
    QMainWindow::setVisible(visible);
}

// The first focus is on navigatorPanel, the navigator's panel.
void SectionEntryWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        navigatorPanel->setFocus();
    }
}

// A hidden window keeps its edit, but not the row from other users.
void SectionEntryWindow::hideEvent(QHideEvent* event)
{
    sectionTable->releaseRecordLock();
    QMainWindow::hideEvent(event);
}

void SectionEntryWindow::onCreate()
{
    sectionTable->open(); // already open: nothing changes
}

// Closing hides the window; the table keeps its state, its row and an edit.
void SectionEntryWindow::closeWindow()
{
    close();
}

void SectionEntryWindow::requestLock()
{
    Q_EMIT sectionLockRequested();
}

void SectionEntryWindow::unlock()
{
    sectionTable->close();
    sectionTable->setReadOnly(false);
    sectionTable->open();
}

} // namespace sections
