/*
 * Shows one section of ODCINKI.DBF at a time. A query parameterised by :od joins the section with
 * its CZESTOTL row, and a frequency table follows the query as a detail keyed by C_OZN. The
 * controls, built lazily through LateContents, bind to these data sets. A section arrives either
 * from the plan through loadSection(), which puts the Przegląd button in the list's place, or from
 * the lookup combo through sectionPicked(). Both run load(), which reruns the query and then
 * updates the receiver, the transmitter and the colour, in that order. card() collects the shown
 * texts, and print() and savePdf() turn them into a printed or PDF card.
 */
#include "sections/ReviewWindow.h"

#include "data/DataSource.h"
#include "data/Query.h"
#include "data/Station.h"
#include "data/Table.h"
#include "eot/FrequencyChoice.h"
#include "sections/ModuleRules.h"
#include "sections/SectionCard.h"
#include "ui/ContextActions.h"
#include "ui/Controls.h"
#include "ui/DbEdit.h"
#include "ui/DbLookupCombo.h"
#include "ui/DbText.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/LateContents.h"
#include "ui/Panel.h"
#include "ui/PrintOut.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include <memory>

namespace sections {

namespace {

const QColor panelColour = ui::winColor(15454834);
const QColor silver(192, 192, 192);

// :od is bound to the section name. The join keeps only the frequency row whose C_ozn equals the
// section's czest, so a section whose code has no such row gives an empty result.
const QStringList reviewStatement = {
    QStringLiteral("select odcinki. *, czestotl.czestotl  from odcinki ,czestotl"),
    QStringLiteral("where (odcinki.odcinek =  :od) and (czestotl.C_ozn = odcinki.czest)")};

QFont arial(int pixels)
{
    return ui::winFont(QStringLiteral("Arial"), pixels, true);
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QPoint at)
{
    return ui::makeLabel(parent, name, caption, at);
}

void blackText(QWidget* w, const QFont& font)
{
    w->setFont(font);
    ui::setTextColor(w, Qt::black);
}

// A label sized to its text in its own font.
QLabel* boldLabel(QWidget* parent, const char* name, const QString& caption, QPoint at, const QFont& font)
{
    QLabel* l = ui::makeLabel(parent, name, caption, at);
    blackText(l, font);
    return l;
}

} // namespace

// The data sets and print actions are made at once, while the controls wait for LateContents.
// Every method that touches a control therefore calls controls_->complete() first.
ReviewWindow::ReviewWindow(data::Station& station, ui::PrinterModule printers)
    : stationFolder_(station.folder()),
      printers_(std::move(printers))
{
    setObjectName(QStringLiteral("Przeglad"));
    setWindowTitle(QStringLiteral("Przeglad danych"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(500, 371), ui::Frame::Sizeable);
    ui::setScreenCentred(this);
    ui::setBackground(this, ui::winColor(8388672));
    buildDataSets(station);
    controls_ = new ui::LateContents(this, [this] { buildControls(); });
    buildPrint();
    // The query is not opened here; it waits until load() gives :od a name.
    sectionTable->open();
    frequencyTable->open();
}

void ReviewWindow::buildDataSets(data::Station& station)
{
    using data::FieldKind;
    sectionTable = new data::Table(station, this);
    sectionTable->setObjectName(QStringLiteral("Table1"));
    sectionTable->setTableName(QStringLiteral("ODCINKI.DBF"));
    sectionTable->addField(QStringLiteral("ODCINEK"), FieldKind::Text, 10);
    sectionTable->addField(QStringLiteral("CZEST"), FieldKind::SmallInt);
    sectionListSource = new data::DataSource(this);
    sectionListSource->setObjectName(QStringLiteral("DataSource2"));
    sectionListSource->setDataSet(sectionTable);

    sectionQuery = new data::Query(station, this);
    sectionQuery->setObjectName(QStringLiteral("Query1"));
    sectionQuery->setSql(reviewStatement);
    const auto centred = [](data::Field* f) { f->setAlignment(Qt::AlignHCenter); };
    centred(sectionQuery->addField(QStringLiteral("ODCINEK"), FieldKind::Text, 10));
    centred(sectionQuery->addField(QStringLiteral("SOT"), FieldKind::Text, 10));
    centred(sectionQuery->addField(QStringLiteral("IL_ODB"), FieldKind::SmallInt));
    centred(sectionQuery->addField(QStringLiteral("DLUGOSC"), FieldKind::Text, 10));
    sectionQuery->addField(QStringLiteral("UWAGI"), FieldKind::Text, 50);
    // OD_GR1 to OD_GR4 are centred and interleaved with U_GR1 to U_GR4 in field order.
    for (int n = 1; n <= 4; ++n) {
        centred(sectionQuery->addField(QStringLiteral("OD_GR%1").arg(n), FieldKind::Text, 10));
        sectionQuery->addField(QStringLiteral("U_GR%1").arg(n), FieldKind::Text, 1);
    }
    for (int n = 1; n <= 4; ++n)
        sectionQuery->addField(QStringLiteral("G_Z%1").arg(n), FieldKind::Text, 1);
    for (int n = 1; n <= 4; ++n)
        sectionQuery->addField(QStringLiteral("E%1").arg(n), FieldKind::Float);
    sectionQuery->addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    sectionQuery->addField(QStringLiteral("CZEST"), FieldKind::SmallInt);
    sectionQuery->addField(QStringLiteral("NAD_EOT"), FieldKind::SmallInt);
    sectionSource = new data::DataSource(this);
    sectionSource->setObjectName(QStringLiteral("DataSource1"));
    sectionSource->setDataSet(sectionQuery);

    frequencyTable = new data::Table(station, this);
    frequencyTable->setObjectName(QStringLiteral("Table2"));
    frequencyTable->setTableName(QStringLiteral("CZESTOTL.DBF"));
    // Makes the table a detail of the query. Indexed by C_OZN and linked through CZEST, it is kept
    // on the rows whose C_OZN equals the current query row's CZEST, so it follows each load().
    frequencyTable->setIndexFieldNames(QStringLiteral("C_OZN"));
    frequencyTable->setMasterSource(sectionSource);
    frequencyTable->setMasterFields(QStringLiteral("CZEST"));
    frequencyTable->addField(QStringLiteral("NR"), FieldKind::SmallInt);
    frequencyTable->addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    frequencyTable->addField(QStringLiteral("C_OZN"), FieldKind::SmallInt);
    frequencyTable->addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    frequencyTable->addField(QStringLiteral("KOLOR"), FieldKind::Text, 20);
    frequencyTable->addField(QStringLiteral("EOT"), FieldKind::Text, 3);
}

void ReviewWindow::buildControls()
{
    // Panels and their controls are made in tab order.
    namePanel = new ui::Panel("Panel1", this, QRect(16, 8, 249, 41), panelColour);
    const QFont rounded = ui::winFont(QStringLiteral("Arial Rounded MT Bold"), 21, true);
    blackText(ui::makeFixedLabel(namePanel, "Label3", QStringLiteral("Odcinek : "), QRect(8, 8, 102, 24)), rounded);
    auto* name = new ui::DbText("DBText1", namePanel, QRect(120, 8, 65, 25));
    name->setDataSource(sectionSource, QStringLiteral("ODCINEK"));
    blackText(name, rounded);

    dataPanel = new ui::Panel("Panel2", this, QRect(16, 56, 465, 225), panelColour);
    label(dataPanel, "Label12", QStringLiteral("Typ SOT"), {56, 52});
    label(dataPanel, "Label1", QStringLiteral("Częstotliwość"), {21, 85});
    boldLabel(dataPanel, "Label2", QStringLiteral("Hz"), {178, 85}, ui::winFont(QStringLiteral("System"), 16, true));
    label(dataPanel, "Il", QStringLiteral("Ilośc odb."), {48, 117});
    label(dataPanel, "Label6", QStringLiteral("szt."), {178, 117});
    label(dataPanel, "Label4", QStringLiteral("Długość"), {55, 152});
    label(dataPanel, "Label5", QStringLiteral("m"), {178, 152});
    label(dataPanel, "Label7", QStringLiteral("Graniczy z :"), {242, 24});
    // The tops of the four neighbour rows. Each row's EOT text sits one pixel below its label so
    // the two line up with the edits at 48, 81, 113 and 148.
    const int rows[] = {51, 84, 116, 151};
    const char* eotLabels[] = {"Label8", "Label9", "Label10", "Label11"};
    const char* eotTexts[] = {"DBText2", "DBText3", "DBText4", "DBText5"};
    for (int i = 0; i < 4; ++i) {
        boldLabel(dataPanel, eotLabels[i], QStringLiteral("EOT"), {320, rows[i]}, arial(16));
        auto* eot = new ui::DbText(eotTexts[i], dataPanel, QRect(360, rows[i] + 1, 65, 17));
        eot->setDataSource(sectionSource, QStringLiteral("E%1").arg(i + 1));
        blackText(eot, arial(16));
    }
    boldLabel(dataPanel, "Label13", QStringLiteral("UWAGI"), {48, 192}, arial(19));
    // Each edit shows a field of the current query row, so all of them change at once when load()
    // reopens the query.
    ui::makeDbEdit(dataPanel, "DBEdit1", QRect(120, 81, 57, 24), sectionSource, QStringLiteral("CZESTOTL"));
    ui::makeDbEdit(dataPanel, "DBEdit4", QRect(120, 113, 57, 24), sectionSource, QStringLiteral("IL_ODB"));
    ui::makeDbEdit(dataPanel, "DBEdit3", QRect(120, 148, 57, 24), sectionSource, QStringLiteral("DLUGOSC"));
    ui::makeDbEdit(dataPanel, "DBEdit5", QRect(120, 192, 337, 24), sectionSource, QStringLiteral("UWAGI"));
    ui::makeDbEdit(dataPanel, "DBEdit6", QRect(240, 48, 73, 24), sectionSource, QStringLiteral("OD_GR1"));
    ui::makeDbEdit(dataPanel, "DBEdit8", QRect(240, 81, 73, 24), sectionSource, QStringLiteral("OD_GR2"));
    ui::makeDbEdit(dataPanel, "DBEdit9", QRect(240, 113, 73, 24), sectionSource, QStringLiteral("OD_GR3"));
    ui::makeDbEdit(dataPanel, "DBEdit10", QRect(240, 148, 73, 24), sectionSource, QStringLiteral("OD_GR4"));
    ui::makeDbEdit(dataPanel, "DBEdit2", QRect(120, 48, 57, 24), sectionSource, QStringLiteral("SOT"));

    listPanel = new ui::Panel("Panel3", this, QRect(272, 8, 209, 41), panelColour);
    // The combo lists ODCINEK from sectionTable, and a change of choice runs sectionPicked().
    sectionList = new ui::DbLookupCombo("Dodcinek", listPanel, QRect(16, 8, 73, 25));
    sectionList->setListSource(sectionListSource, QStringLiteral("ODCINEK"));
    sectionList->setChangeHandler([this] { sectionPicked(); });
    closeButton = ui::makeButton(listPanel, "zm", QStringLiteral("&Zamknij"), QRect(104, 8, 89, 25), ui::Glyph::Close);
    reviewButton = ui::makeButton(listPanel, "Bprz", QStringLiteral("Przegląd"), QRect(8, 8, 81, 25));
    // The button spans x 8 to 89 and the combo x 16 to 89 in the same panel. stackUnder keeps the
    // combo on top, and loadSection() and showSectionList() hide one or the other.
    reviewButton->stackUnder(sectionList);
    connect(closeButton, &QPushButton::clicked, this, ui::guarded([this] { close(); }));
    connect(reviewButton, &QPushButton::clicked, this, ui::guarded([this] { showSectionList(); }));

    modulePanel = new ui::Panel("Panel4", this, QRect(16, 296, 465, 41), silver);
    label(modulePanel, "Label14", QStringLiteral("Odbiornik"), {24, 12});
    receiverEdit = ui::makeEdit(modulePanel, "Edit1", QRect(104, 8, 113, 24));
    label(modulePanel, "Label15", QStringLiteral("Nadajnik"), {240, 12});
    transmitterEdit = ui::makeEdit(modulePanel, "Edit2", QRect(304, 8, 121, 24));
}

void ReviewWindow::buildPrint()
{
    printAction_ = new QAction(QStringLiteral("Drukuj..."), this);
    printAction_->setObjectName(QStringLiteral("printAction"));
    printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    savePdfAction_ = new QAction(QStringLiteral("Zapisz jako PDF..."), this);
    savePdfAction_->setObjectName(QStringLiteral("savePdfAction"));
    connect(printAction_, &QAction::triggered, this, ui::guarded([this] { print(); }));
    connect(savePdfAction_, &QAction::triggered, this, ui::guarded([this] { savePdf(); }));
    // No menu bar: printing is offered on a right-click.
    ui::ContextActions::offer(this, {printAction_, savePdfAction_});
    // A card needs a section on show.
    connect(sectionSource, &data::DataSource::stateChanged, this, [this] { updatePrintable(); });
    // Both the source's state and its data set are watched, so a reopened or emptied query updates
    // the actions.
    connect(sectionSource, &data::DataSource::dataSetChanged, this, [this] { updatePrintable(); });
    updatePrintable();
}

void ReviewWindow::updatePrintable()
{
    // Both actions are enabled only while the query holds a row. A load of a name without a
    // matching frequency row disables them.
    const bool shown = !sectionQuery->isEmpty();
    printAction_->setEnabled(shown);
    savePdfAction_->setEnabled(shown);
}

// Looks for a QLineEdit with the object name first, then a QLabel. Every name passed must be one
// that buildControls gave to a widget of either kind.
QString ReviewWindow::shownText(const char* name) const
{
    const QString objectName = QString::fromLatin1(name);
    if (const auto* edit = findChild<QLineEdit*>(objectName))
        return edit->text();
    return findChild<QLabel*>(objectName)->text();
}

SectionCard ReviewWindow::card() const
{
    // card() reads the controls' texts, so they must exist even when the window was never shown.
    controls_->complete();
    const auto withUnit = [this](const char* value, const char* unit) {
        const QString shown = shownText(value);
        // A value is followed by its unit label's text. For example, "120" and "m" give "120 m",
        // while an empty value stays empty instead of becoming a lone unit.
        return shown.isEmpty() ? shown : shown + QLatin1Char(' ') + shownText(unit);
    };
    SectionCard c;
    c.sectionCaption = shownText("Label3");
    c.section = shownText("DBText1");
    QString frequency = withUnit("DBEdit1", "Label2");
    // KOLOR comes from frequencyTable's current detail row. For example, "75 Hz" with the colour
    // "red" becomes "75 Hz, kolor red", and an empty frequency or an empty colour leaves the text
    // as it was.
    const QString colourName = frequencyTable->fieldByName(QStringLiteral("KOLOR"))->asString().trimmed();
    if (!frequency.isEmpty() && !colourName.isEmpty())
        frequency += QStringLiteral(", kolor ") + colourName;
    c.data = {{shownText("Label12"), shownText("DBEdit2")},
              {shownText("Label1"), frequency},
              {shownText("Il"), withUnit("DBEdit4", "Label6")},
              {shownText("Label4"), withUnit("DBEdit3", "Label5")},
              {shownText("Label13"), shownText("DBEdit5")}};
    c.neighboursCaption = shownText("Label7");
    c.eotCaption = shownText("Label8");
    const char* neighbours[] = {"DBEdit6", "DBEdit8", "DBEdit9", "DBEdit10"};
    const char* eots[] = {"DBText2", "DBText3", "DBText4", "DBText5"};
    // Only neighbours with a non-blank section go on the card, each paired with the EOT text of
    // the same row, so the card's list may be shorter than four.
    for (int i = 0; i < 4; ++i) {
        const QString section = shownText(neighbours[i]).trimmed();
        if (!section.isEmpty())
            c.neighbours.push_back({section, shownText(eots[i])});
    }
    c.modules = {{shownText("Label14"), receiverEdit->text()}, {shownText("Label15"), transmitterEdit->text()}};
    // The panel's background is what showFrequencyColour() last set, silver when there is no code.
    c.colour = modulePanel->palette().color(QPalette::Window);
    return c;
}

namespace {
// The station folder and the time of printing at the foot of the card.
std::unique_ptr<ui::PrintOut> cardOut(const QString& window, const QString& station, const SectionCard& card)
{
    // Day.month.year and 24-hour time, for example 05.03.2024 14:07.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    auto out = std::make_unique<ui::PrintOut>(window + QStringLiteral(" – odcinek ") + card.section,
                                              QStringLiteral("Stacja: %1, %2").arg(station, stamp));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11);
    out->body().setDefaultFont(font);
    out->body().setHtml(card.html());
    return out;
}
} // namespace

void ReviewWindow::print()
{
    cardOut(windowTitle(), stationFolder_, card())->print(this, printers_);
}

void ReviewWindow::savePdf()
{
    const SectionCard c = card();
    QString name = QStringLiteral("Odcinek ") + c.section + QStringLiteral(".pdf");
    // A slash in a section name would make a folder in the path, so it becomes a dash. For
    // example, section "2/3" saves as "Odcinek 2-3.pdf" in the home folder.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    cardOut(windowTitle(), stationFolder_, c)->savePdf(this, QDir::home().filePath(name));
}

bool ReviewWindow::event(QEvent* e)
{
    // Each activation puts the focus on the close button before the base class handles the event.
    if (e->type() == QEvent::WindowActivate)
        ui::runHandler([this] { onActivate(); });
    return QWidget::event(e);
}

void ReviewWindow::onCreate()
{
    frequencyTable->open(); // already open: nothing changes
    // Leaves the window in list mode, with the combo shown and the review button hidden, once the
    // controls exist.
    controls_->whenBuilt([this] {
        reviewButton->hide();
        sectionList->show();
    });
}

void ReviewWindow::setVisible(bool visible)
{
    if (visible)
        controls_->complete();
    QWidget::setVisible(visible);
}

void ReviewWindow::onActivate()
{
    controls_->complete();
    closeButton->setFocus();
}

bool ReviewWindow::planMode() const
{
    controls_->complete();
    // Plan mode means the review button is shown, as loadSection() leaves it. isVisibleTo answers
    // even while the window itself is hidden.
    return reviewButton->isVisibleTo(this);
}

void ReviewWindow::load(const QString& name)
{
    // The rules fill these again; a load that fails before them leaves
    // nothing of the previous section beside the new one.
    clearModules();
    // Closing and preparing again before the new parameter lets open() run the statement afresh
    // for this name.
    sectionQuery->close();
    sectionQuery->prepare();
    sectionQuery->setParamText(QStringLiteral(":od"), name);
    sectionQuery->open();
    // Starts the chain of receiver, transmitter and colour. It relies on frequencyTable having
    // already followed the reopened query.
    showReceiverModule();
}

void ReviewWindow::clearModules()
{
    receiverEdit->clear();
    transmitterEdit->clear();
    ui::setBackground(modulePanel, silver);
}

void ReviewWindow::loadSection(const QString& name)
{
    controls_->complete();
    // A section from the plan switches to plan mode, with the review button in the combo's place.
    reviewButton->show();
    sectionList->hide();
    load(name);
}

void ReviewWindow::sectionPicked()
{
    controls_->complete();
    // The name is read from sectionTable's current row and kept in lastPicked_ before loading.
    const QString name = sectionTable->fieldByName(QStringLiteral("ODCINEK"))->asString();
    lastPicked_ = name;
    load(name);
}

void ReviewWindow::showSectionList()
{
    controls_->complete();
    sectionList->show();
    reviewButton->hide();
}

void ReviewWindow::showReceiverModule()
{
    controls_->complete();
    const int nr = frequencyTable->fieldByName(QStringLiteral("NR"))->asInteger();
    // NR comes from the detail frequency row and SOT from the query row; receiverModule turns the
    // pair into the shown text.
    const int sot = sectionQuery->fieldByName(QStringLiteral("SOT"))->asInteger();
    receiverEdit->setText(receiverModule(sot, nr));
    // Each step calls the next, so one receiver update also refreshes the transmitter and then the
    // colour.
    showTransmitterModule();
}

void ReviewWindow::showTransmitterModule()
{
    controls_->complete();
    const int nr = frequencyTable->fieldByName(QStringLiteral("NR"))->asInteger();
    const int sot = sectionQuery->fieldByName(QStringLiteral("SOT"))->asInteger();
    // NAD_EOT is the third input to transmitterModule, next to the same SOT and NR the receiver
    // uses.
    const int n = sectionQuery->fieldByName(QStringLiteral("NAD_EOT"))->asInteger();
    transmitterEdit->setText(transmitterModule(n, sot, nr));
    showFrequencyColour();
}

void ReviewWindow::showFrequencyColour()
{
    controls_->complete();
    const int code = sectionQuery->fieldByName(QStringLiteral("CZEST"))->asInteger();
    // A section without one of the nine codes shows silver, the panel's
    // colour before any section: no frequency colour to show.
    const std::optional<std::uint32_t> colour = eot::colorOfCode(code);
    // winColor converts the code's stored colour value into a QColor for the module panel's
    // background.
    ui::setBackground(modulePanel, colour ? ui::winColor(*colour) : silver);
}

} // namespace sections
