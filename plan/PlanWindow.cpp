/*
 * The station's plan window. It is built first with the built-in layout; onCreate() then reads the
 * station's tables and rebuilds it from them when they exist. A menu command per plan, kept ahead
 * of the other commands, calls showPlan(). showPlan() shows one picture and only the markers that
 * lie on it, then sizes the scroll area to what is visible. Clicking a marker emits its section,
 * and the marker editor is made the first time it is needed.
 */
#include "plan/PlanWindow.h"

#include "plan/MarkerEditor.h"
#include "plan/PlanErrors.h"
#include "plan/PlanImage.h"
#include "plan/PlanTables.h"
#include "ui/ClickLabel.h"
#include "ui/FormFrame.h"
#include "ui/Handler.h"
#include "ui/Menus.h"
#include "ui/Picture.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>

#include <algorithm>

namespace plan {

// The built-in layout is in place until onCreate() replaces it.
PlanWindow::PlanWindow(data::Station& station) : station_(station), layout_(PlanLayout::builtIn())
{
    setObjectName(QStringLiteral("Plany"));
    setWindowTitle(QStringLiteral("Plan stacji"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(648, 488), ui::Frame::Sizeable);
    buildMenu();
    buildPlan();
}

PlanWindow::~PlanWindow() = default;

void PlanWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    tablice_ = ui::addMenu(bar, "TABLICE1", QStringLiteral("TABLICE    "));
    // This command is the anchor before which makePlanCommands() inserts the plan items.
    firstOtherCommand_ = ui::addCommand(tablice_, "Odcinkidane1", QStringLiteral("Odcinki - dane"),
                                        [this] { Q_EMIT reviewRequested(); });
    makePlanCommands();
    ui::addCommand(tablice_, "OpisSOT1", QStringLiteral("Opis SOT"), [this] { Q_EMIT descriptionsRequested(); });
    ui::addCommand(tablice_, "Dane", QStringLiteral("Dane tech SOT"), [this] { Q_EMIT techDataRequested(); });
    ui::addCommand(tablice_, "EOT1", QStringLiteral("EOT"), [this] { Q_EMIT finderRequested(); });
    ui::addCommand(tablice_, "UwagioEOT1", QStringLiteral("Uwagi o EOT"), [this] { Q_EMIT notesRequested(); });
    ui::addCommand(tablice_, "Przegldodc1", QStringLiteral("Przegląd odc."),
                   [this] { Q_EMIT sectionEntryRequested(); });
    ui::addCommand(tablice_, "Edycjaznacznikow1", QStringLiteral("Edycja znaczników..."),
                   [this] { Q_EMIT markerEditRequested(); });
    QMenu* info = ui::addMenu(bar, "INFO1", QStringLiteral("INFO      "));
    ui::addCommand(info, "Oorogramie1", QStringLiteral("Oprogramie"), [this] { Q_EMIT aboutRequested(); });
    ui::addBarCommand(bar, "N1", QStringLiteral("ZAMKNIJ"), [this] { Q_EMIT quitRequested(); });
}

// The plans' items stand first in the menu, in the layout's order.
void PlanWindow::makePlanCommands()
{
    // Old plan items are deleted first, so the command list can be rebuilt each time the plans
    // change.
    for (QAction* a : planCommands_)
        delete a;
    planCommands_.clear();
    for (size_t i = 0; i < layout_.plans.size(); ++i) {
        const PlanLayout::Plan& p = layout_.plans[i];
        QAction* a =
            ui::addCommand(tablice_, p.commandName.toLatin1().constData(), p.caption, [this, i] { showPlan(int(i)); });
        tablice_->removeAction(a);
        tablice_->insertAction(firstOtherCommand_, a);
        planCommands_.push_back(a);
    }
}

void PlanWindow::buildPlan()
{
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("client"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("plan"));
    scroll_->setWidget(canvas_);
    setCentralWidget(scroll_);
    // One slot per marker, indexed like layout_.markers. makeMarkers() fills the slots plan by
    // plan.
    markers_.assign(layout_.markers.size(), nullptr);
    // Made in drawing order: each picture, then the markers that lie on it.
    for (size_t i = 0; i < layout_.plans.size(); ++i) {
        makePicture(layout_.plans[i]);
        makeMarkers(int(i));
    }
    updateScrollRange();
}

void PlanWindow::makePicture(const PlanLayout::Plan& plan)
{
    pictures_.push_back(new ui::Picture(plan.pictureName.toLatin1().constData(), canvas_, QRect(plan.at, plan.size)));
}

// One font and, for the markers of a picture, one palette, shared.
void PlanWindow::makeMarkers(int planIndex)
{
    const QFont markerFont = ui::winFont(QStringLiteral("System"), 13, true);
    QPalette colours;
    bool first = true;
    for (size_t i = 0; i < layout_.markers.size(); ++i) {
        const PlanLayout::Marker& m = layout_.markers[i];
        if (layout_.planOf(m) != planIndex)
            continue;
        // Each marker of this plan gets a label at its stored place and size.
        auto* label = new ui::ClickLabel(m.objectName.toLatin1().constData(), m.caption, canvas_);
        label->setGeometry(QRect(m.at, m.size));
        label->setFont(markerFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The first label on a plan gets its background and text colour; the rest copy that
        // palette.
        if (first) {
            ui::setBackground(label, ui::winColor(layout_.plans[size_t(planIndex)].colour));
            ui::setTextColor(label, ui::winColor(0x000000FF));
            colours = label->palette();
            first = false;
        } else {
            label->setPalette(colours);
            label->setAutoFillBackground(true);
        }
        // Number is the marker's 1-based position in layout_.markers; markerClicked() turns it
        // back into an index.
        const int number = int(i) + 1;
        label->setClickHandler([this, number] { markerClicked(number); });
        markers_[i] = label;
    }
}

void PlanWindow::remakeMarkers()
{
    // Every label is rebuilt, because a marker's index and plan may have changed with the layout.
    for (ui::ClickLabel* label : markers_)
        delete label;
    markers_.assign(layout_.markers.size(), nullptr);
    for (int i = 0; i < int(layout_.plans.size()); ++i)
        makeMarkers(i);
    applyMarkerVisibility();
}

void PlanWindow::clearPlan()
{
    for (ui::ClickLabel* label : markers_)
        delete label;
    markers_.clear();
    for (ui::Picture* p : pictures_)
        delete p;
    pictures_.clear();
}

void PlanWindow::addPlan(const PlanLayout::Plan& plan, const QImage& image)
{
    layout_.plans.push_back(plan);
    makePicture(plan);
    // The picture is made hidden with its image already set; showPlan() then shows it with its
    // markers.
    pictures_.back()->setImage(image);
    pictures_.back()->hide();
    makePlanCommands();
    showPlan(int(layout_.plans.size()) - 1);
}

void PlanWindow::resetLayout(const PlanLayout& layout)
{
    // Surplus pictures are dropped from the end, and the pictures that remain keep their images.
    while (pictures_.size() > layout.plans.size()) {
        delete pictures_.back();
        pictures_.pop_back();
    }
    layout_ = layout;
    makePlanCommands();
    remakeMarkers();
    // The shown plan is kept when it still exists, otherwise the last plan is shown. An empty
    // layout gives -1, which hides every picture and marker.
    showPlan(std::min(shown_, int(layout_.plans.size()) - 1));
}

void PlanWindow::updateScrollRange()
{
    int right = 0;
    int bottom = 0;
    // Only visible direct children count, so the canvas is sized to the plan that is shown.
    // right() + 1 turns the last pixel into a width.
    for (QWidget* w : canvas_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(canvas_))
            continue;
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    canvas_->setMinimumSize(right, bottom);
}

void PlanWindow::applyMarkerVisibility()
{
    for (size_t i = 0; i < markers_.size(); ++i)
        markers_[i]->setVisible(layout_.planOf(layout_.markers[i]) == shown_);
    updateScrollRange();
}

void PlanWindow::onCreate()
{
    PlanTables::Reading reading = PlanTables::read(station_);
    // When the tables exist, everything is rebuilt from them; otherwise the built-in widgets made
    // in the constructor stay.
    if (reading.layout.fromTables) {
        clearPlan();
        layout_ = std::move(reading.layout);
        markers_.assign(layout_.markers.size(), nullptr);
        for (size_t i = 0; i < layout_.plans.size(); ++i) {
            makePicture(layout_.plans[i]);
            makeMarkers(int(i));
        }
        makePlanCommands();
    }
    for (const data::Failure& problem : reading.problems)
        ui::runHandler([&] { throw problem; });
    if (layout_.fromTables)
        createFromTables();
    else
        createFromBuiltIn();
}

// The original's creation: a first picture that cannot be read stops it
// with both pictures left visible and empty.
void PlanWindow::createFromBuiltIn()
{
    shown_ = 0;
    applyMarkerVisibility();
    // shown_ is 0, so picture 0 is decoded now and picture 1 is only checked.
    loadPicture(0);
    pictures_[0]->show();
    pictures_[1]->hide();
    updateScrollRange();
    loadPicture(1);
    updateScrollRange();
}

// The station's own plans: each picture on its own, so one that cannot be
// read leaves its plan with markers only.
void PlanWindow::createFromTables()
{
    shown_ = 0;
    for (size_t i = 0; i < pictures_.size(); ++i)
        pictures_[i]->setVisible(i == 0);
    applyMarkerVisibility();
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const PlanLayout::Plan& p = layout_.plans[i];
        // Each picture loads in its own handler call, so one failure does not stop the others.
        ui::runHandler([&] {
            try {
                loadPicture(i);
            } catch (const data::Failure& f) {
                // A built-in plan's failure (record 0) passes on unchanged; a table row's failure
                // gets the file and row added.
                if (p.record == 0)
                    throw;
                throw PlanErrors::badPicture(PlanTables::shownName(PlanTables::plansFile, station_), p.record, f);
            }
        });
    }
    updateScrollRange();
}

// A hidden plan's picture is checked now, with the same failures, and
// decoded when it is first shown.
void PlanWindow::loadPicture(size_t index)
{
    const QString& file = layout_.plans[index].file;
    // Only the shown plan is decoded now.
    if (int(index) == shown_) {
        pictures_[index]->setImage(PlanImage::load(file, station_));
        return;
    }
    files::BitmapFile::Pending pending = PlanImage::check(file, station_);
    pictures_[index]->setImage(pending.size, std::move(pending.decode));
}

void PlanWindow::showPlan(int index)
{
    shown_ = index;
    for (size_t i = 0; i < pictures_.size(); ++i)
        pictures_[i]->setVisible(int(i) == index);
    applyMarkerVisibility();
}

void PlanWindow::markerClicked(int number)
{
    // at() throws std::out_of_range for a number that no marker has.
    Q_EMIT sectionClicked(layout_.markers.at(size_t(number - 1)).section);
}

void PlanWindow::startMarkerEditing()
{
    // The editor is made on first use and kept for later calls.
    if (!editor_)
        editor_ = std::make_unique<MarkerEditor>(*this, station_);
    editor_->start();
}

bool PlanWindow::isEditingMarkers() const
{
    return editor_ && editor_->isEditing();
}

} // namespace plan
