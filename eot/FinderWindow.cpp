/*
 * Builds and drives the finder window. Three frequency groups choose a transmitter and up to two
 * receivers, and a family group chooses the EOT family. "Znajdź EOT" then composes a designation
 * and looks up one or two MER modules. The menu and controls are made through LateContents when
 * the window is first shown, but the four queries are made at once in the constructor. Every
 * handler reads and writes the single FinderState record: findDevice composes the designation,
 * assignRoles fills the device slots, and each slot is looked up by a type query followed by a
 * variant query.
 */
#include "eot/FinderWindow.h"

#include "data/Conversions.h"
#include "data/DataSetErrors.h"
#include "data/Query.h"
#include "data/Station.h"
#include "eot/FrequencyChoice.h"
#include "ui/Controls.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/LateContents.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace eot {

namespace {

// Item texts in table order, so a group's item index is the same table index that codeOfIndex,
// sotClassOfIndex and color take.
QStringList frequencyItems()
{
    QStringList items;
    for (const FrequencyChoice& c : frequencyTable())
        items.append(QString::fromLatin1(c.itemText));
    return items;
}

// Type look-up by SOT class, role letter and family text; lookUp binds :tsot, :tr and :reot.
const QStringList merLookUp = {QStringLiteral("Select * from MER where sot = :tsot and r = :tr and eot = :reot")};
// Variant look-up by SOT class, integer frequency code and family text; lookUp binds :Isot, :ico
// and :ieot.
const QStringList frequencyLookUp = {
    QStringLiteral("select * from czestotl where sot = :Isot and C_ozn = :ico and eot = :ieot")};
// The same statement as frequencyLookUp, given as two lines; only the second device's variant
// query uses it.
const QStringList frequencyLookUpTwoLines = {QStringLiteral("select * from czestotl"),
                                             QStringLiteral(" where sot = :Isot and C_ozn = :ico and eot = :ieot")};

// Each call creates a new named query on the station, passed `owner`, with the given SQL text.
data::Query* makeQuery(data::Station& station, QObject* owner, const char* name, const QStringList& sql)
{
    auto* q = new data::Query(station, owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setSql(sql);
    return q;
}

// Shared field list of both variant queries; lookUp reads only NR from it.
void declareFrequencyFields(data::Query* q)
{
    using data::FieldKind;
    q->addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    q->addField(QStringLiteral("NR"), FieldKind::SmallInt);
    q->addField(QStringLiteral("C_OZN"), FieldKind::SmallInt);
    q->addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    q->addField(QStringLiteral("KOLOR"), FieldKind::Text, 20);
    q->addField(QStringLiteral("EOT"), FieldKind::Text, 3);
}

} // namespace

// Only the frame, size, centring and colour are set here. The menu and controls wait in
// LateContents, while the queries are built now so that they exist before any look-up.
FinderWindow::FinderWindow(data::Station& station)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Znajdowanie urz. EOT"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(612, 448), ui::Frame::Sizeable);
    ui::setScreenCentred(this);
    ui::setBackground(this, ui::winColor(finderWindowColor));
    controls_ = new ui::LateContents(this, [this] {
        buildMenu();
        buildControls();
    });
    buildQueries(station);
}

// Completing before QMainWindow::setVisible makes the menu and controls exist when the window
// first appears; hiding never builds them.
void FinderWindow::setVisible(bool visible)
{
    if (visible)
        controls_->complete();
    QMainWindow::setVisible(visible);
}

// Each command only emits a signal, so opening the windows they name is left to whoever connects
// to these signals.
void FinderWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* tablice = ui::addMenu(bar, "Tablice1", QStringLiteral("Tablice"));
    tablice->menuAction()->setCheckable(true);
    tablice->menuAction()->setChecked(true);
    ui::addCommand(tablice, "Opis1", QStringLiteral("Opis"), [this] { Q_EMIT descriptionsRequested(); });
    ui::addCommand(tablice, "Notatki1", QStringLiteral("Uwagi"), [this] { Q_EMIT notesRequested(); });
    ui::addCommand(tablice, "Dtechniczne1", QStringLiteral("D. techniczne"), [this] { Q_EMIT techDataRequested(); });
    ui::addCommand(tablice, "Przegld1", QStringLiteral("Przegląd"), [this] { Q_EMIT reviewRequested(); });
    ui::addCommand(tablice, "Planstacji1", QStringLiteral("Plan stacji"), [this] { Q_EMIT planRequested(); });
    QMenu* programmer = ui::addMenu(bar, "Dlaprogramisty1", QStringLiteral("Dla programisty"));
    ui::addCommand(programmer, "Wpis2", QStringLiteral("Wpis"), [this] { Q_EMIT programmerEntryRequested(); });
}

void FinderWindow::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    const QStringList items = frequencyItems();
    transmitterGroup = new ui::RadioGroup("Rn", QStringLiteral("Nadajnik"), items, client);
    transmitterGroup->setGeometry(24, 32, 105, 225);
    receiver1Group = new ui::RadioGroup("Ro1", QStringLiteral("Odbiornik 1"), items, client);
    receiver1Group->setGeometry(160, 32, 113, 225);
    receiver2Group = new ui::RadioGroup("Ro2", QStringLiteral("Odbiornik 2"), items, client);
    receiver2Group->setGeometry(304, 32, 105, 225);
    // Item 0 is the "no device" choice, matching the "00" codes that state_ starts with.
    for (ui::RadioGroup* g : {transmitterGroup, receiver1Group, receiver2Group})
        g->setItemIndex(0);

    // Created in tab order: the groups, Find, the boxes, ZAMKNIJ, UWAGI, the family.
    findButton = ui::makeButton(client, "Button1", QStringLiteral("Znajdź EOT"), QRect(440, 192, 89, 25));
    designationLabel = ui::makeLabel(client, "Label1", QStringLiteral("Typ  EOT"), QPoint(48, 280));
    designationEdit = ui::makeEdit(client, "Edit1", QRect(24, 304, 121, 24));
    device1Label = ui::makeFixedLabel(client, "Label2", QString(), QRect(186, 281, 119, 16));
    device1Edit = ui::makeEdit(client, "Edit2", QRect(184, 304, 121, 24));
    device2Label = ui::makeFixedLabel(client, "Label3", QString(), QRect(352, 282, 118, 16));
    device2Edit = ui::makeEdit(client, "Edit3", QRect(352, 304, 121, 24));
    // The second device's label and box stay hidden until lookUpDevice2 shows them.
    device2Label->hide();
    device2Edit->hide();
    closeButton = ui::makeButton(client, "Button2", QStringLiteral("ZAMKNIJ"), QRect(512, 8, 89, 25));
    notesButton = ui::makeButton(client, "BitBtn1", QStringLiteral("UWAGI"), QRect(440, 64, 81, 25), ui::Glyph::Help);
    notesButton->setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setTextColor(notesButton, ui::winColor(0x000000FF));

    // The family items map to familyIndex 0, 1 and 2, which familyOfIndex turns into "3-7", "9"
    // and "1".
    familyPanel = new ui::Panel("Panel1", client, QRect(424, 88, 121, 105), ui::winColor(0x000000FF));
    familyGroup =
        new ui::RadioGroup("Rt", QStringLiteral("TYP  EOT"),
                           {QStringLiteral("EOT 3-7"), QStringLiteral("EOT 9"), QStringLiteral("EOT 1")}, familyPanel);
    familyGroup->setGeometry(8, 8, 105, 89);
    ui::setBackground(familyGroup, ui::winColor(11054809));
    familyGroup->setItemIndex(0);
    findButton->raise(); // its top edge lies over the panel's last row

    transmitterGroup->setClickHandler([this] { transmitterChanged(); });
    receiver1Group->setClickHandler([this] { receiver1Changed(); });
    receiver2Group->setClickHandler([this] { receiver2Changed(); });
    familyGroup->setClickHandler([this] { familyChanged(); });
    // The button handlers, including findDevice whose look-ups can throw, are wrapped in
    // ui::guarded; the group handlers are not.
    connect(findButton, &QPushButton::clicked, this, ui::guarded([this] { findDevice(); }));
    connect(notesButton, &QPushButton::clicked, this, ui::guarded([this] { Q_EMIT notesRequested(); }));
    connect(closeButton, &QPushButton::clicked, this, ui::guarded([this] { closeFinder(); }));
}

// Query1 and Query2 serve device 1, Query3 and Query4 device 2; both type queries use merLookUp,
// so the devices differ only in declared fields and query objects.
void FinderWindow::buildQueries(data::Station& station)
{
    using data::FieldKind;
    device1TypeQuery = makeQuery(station, this, "Query1", merLookUp);
    device1TypeQuery->addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    device1TypeQuery->addField(QStringLiteral("R"), FieldKind::Text, 1);
    device1TypeQuery->addField(QStringLiteral("TYP"), FieldKind::Float);

    device1VariantQuery = makeQuery(station, this, "Query2", frequencyLookUp);
    declareFrequencyFields(device1VariantQuery);

    device2TypeQuery = makeQuery(station, this, "Query3", merLookUp);
    device2TypeQuery->addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    device2TypeQuery->addField(QStringLiteral("TYP"), FieldKind::Float);
    device2TypeQuery->addField(QStringLiteral("R"), FieldKind::Text, 1);
    device2TypeQuery->addField(QStringLiteral("UWAGI"), FieldKind::Text, 20);
    device2TypeQuery->addField(QStringLiteral("EOT"), FieldKind::Text, 3);

    device2VariantQuery = makeQuery(station, this, "Query4", frequencyLookUpTwoLines);
    declareFrequencyFields(device2VariantQuery);
}

// Resets the codes, designation and family, but not the indices or SOT classes. The hiding goes
// through whenBuilt because buildControls creates device2Label and device2Edit.
void FinderWindow::onCreate()
{
    state_.transmitterCode = state_.receiver1Code = state_.receiver2Code = QStringLiteral("00");
    state_.designation.clear();
    state_.family = QStringLiteral("3-7");
    state_.familyIndex = 0;
    state_.twoDevices = 0;
    controls_->whenBuilt([this] {
        device2Label->hide();
        device2Edit->hide();
    });
}

// Also resets twoDevices, so a second device from an earlier search cannot stay on show after the
// selection changes.
void FinderWindow::clearResult()
{
    designationEdit->clear();
    device1Edit->clear();
    device2Edit->clear();
    device1Label->clear();
    device2Label->clear();
    state_.twoDevices = 0;
    device2Label->hide();
    device2Edit->hide();
}

// The references point into state_, so one call keeps a group's code, index and SOT class from the
// same table row. For example, item 6 gives code "80", SOT class 22 and background colour 26058.
void FinderWindow::frequencyChanged(ui::RadioGroup* group, QString& code, int& index, int& sot)
{
    clearResult();
    index = group->itemIndex();
    code = codeOfIndex(index);
    sot = sotClassOfIndex(index);
    ui::setBackground(group, ui::winColor(color(index)));
}

void FinderWindow::transmitterChanged()
{
    // Only the transmitter affects whether the second receiver is visible.
    frequencyChanged(transmitterGroup, state_.transmitterCode, state_.transmitterIndex, state_.transmitterSot);
    updateReceiver2Visibility();
}

void FinderWindow::receiver1Changed()
{
    frequencyChanged(receiver1Group, state_.receiver1Code, state_.receiver1Index, state_.receiver1Sot);
}

void FinderWindow::receiver2Changed()
{
    frequencyChanged(receiver2Group, state_.receiver2Code, state_.receiver2Index, state_.receiver2Sot);
}

void FinderWindow::updateReceiver2Visibility()
{
    // With no transmitter in family 0, receiver 2 is shown, and any chosen transmitter hides it.
    // With transmitter 0 in another family, its visibility is left unchanged; familyChanged has
    // already hidden it there.
    if (state_.transmitterIndex == 0 && state_.familyIndex == 0)
        receiver2Group->show();
    else if (state_.transmitterIndex != 0)
        receiver2Group->hide();
}

void FinderWindow::familyChanged()
{
    designationEdit->clear();
    // Each group that leaves its "0" runs its own handling, which still sees
    // the previous family; the visibility is settled after.
    transmitterGroup->setItemIndex(0);
    receiver1Group->setItemIndex(0);
    receiver2Group->setItemIndex(0);
    // familyOfIndex and familyIndex read the same group index, which keeps the text and the number
    // in step.
    state_.family = familyOfIndex(familyGroup->itemIndex());
    state_.familyIndex = familyGroup->itemIndex();
    // In families 1 and 2 both receiver groups hide. Family 0 shows receiver 1 and shows receiver
    // 2 only while the transmitter code is still "00".
    if (state_.familyIndex == 1 || state_.familyIndex == 2) {
        receiver1Group->hide();
        receiver2Group->hide();
    } else {
        receiver1Group->show();
        receiver2Group->setVisible(state_.transmitterCode == QLatin1String("00"));
    }
}

// The designation goes into the box first because assignDevices reads the box: an empty
// designation means no device is named and no query runs.
void FinderWindow::findDevice()
{
    state_.designation = composeDesignation(state_);
    designationEdit->setText(state_.designation);
    assignDevices();
}

void FinderWindow::assignDevices()
{
    // The device slots are rewritten from the current selection on every search, so no earlier
    // search's slots remain.
    assignRoles(state_);
    if (!designationEdit->text().isEmpty())
        lookUpDevice1();
}

// Runs the type query, then the variant query, with the same SOT class and the current family
// text. typ and nr are written into the state fields passed by reference. For example, TYP 3 and
// NR 12 return "MER-3/12".
QString FinderWindow::lookUp(data::Query* types, data::Query* variants, int sot, const QString& role,
                             const QString& code, QString& typ, QString& nr)
{
    // Closing and preparing first lets the same query object be rebound with new parameters on
    // every look-up.
    types->close();
    types->prepare();
    types->setParamInteger(QStringLiteral(":tsot"), sot);
    types->setParamText(QStringLiteral(":tr"), role);
    types->setParamText(QStringLiteral(":reot"), state_.family);
    types->open();
    typ = QString::number(types->fieldByName(QStringLiteral("TYP"))->asInteger());

    // The code must convert as a strict integer: "80" binds 80, while a failed conversion throws
    // notAnInteger after typ is already written and before the variant query opens.
    const std::optional<int> number = data::strictToInt(code);
    if (!number)
        throw data::DataSetErrors::notAnInteger(code);
    variants->close();
    variants->prepare();
    variants->setParamInteger(QStringLiteral(":Isot"), sot);
    variants->setParamInteger(QStringLiteral(":ico"), *number);
    variants->setParamText(QStringLiteral(":ieot"), state_.family);
    variants->open();
    nr = QString::number(variants->fieldByName(QStringLiteral("NR"))->asInteger());
    return QStringLiteral("MER-") + typ + QLatin1Char('/') + nr;
}

namespace {
// A caption for a role letter; any other role gives empty text, and the caller then leaves the
// label as it was.
QString roleCaption(const QString& role)
{
    if (role == QLatin1String("N"))
        return QStringLiteral("NADAJNIK");
    if (role == QLatin1String("O"))
        return QStringLiteral("ODBIORNIK");
    return QString();
}
} // namespace

// twoDevices comes from assignRoles. Device 2 is looked up only after device 1's look-up returns,
// so a throw there leaves device 2 untouched.
void FinderWindow::lookUpDevice1()
{
    device1Edit->setText(lookUp(device1TypeQuery, device1VariantQuery, state_.device1Sot, state_.device1Role,
                                state_.device1Code, state_.device1Type, state_.device1Variant));
    const QString caption = roleCaption(state_.device1Role);
    if (!caption.isEmpty())
        device1Label->setText(caption);
    if (state_.twoDevices == 1) {
        lookUpDevice2();
    } else {
        device2Label->hide();
        device2Edit->hide();
    }
}

void FinderWindow::lookUpDevice2()
{
    // Shown before the look-up, so the label and box are visible even when the look-up throws and
    // no text is set.
    device2Label->show();
    device2Edit->show();
    device2Edit->setText(lookUp(device2TypeQuery, device2VariantQuery, state_.device2Sot, state_.device2Role,
                                state_.device2Code, state_.device2Type, state_.device2Variant));
    const QString caption = roleCaption(state_.device2Role);
    if (!caption.isEmpty())
        device2Label->setText(caption);
}

void FinderWindow::closeFinder()
{
    // All four queries are closed before the window itself closes.
    device1TypeQuery->close();
    device1VariantQuery->close();
    device2TypeQuery->close();
    device2VariantQuery->close();
    close();
}

} // namespace eot
