/*
 * Runs the plan window's editing mode as an event filter on the canvas and every marker label,
 * active only between start and finish. Edits go to the window's editable layout; after
 * remakeMarkers rebuilds the labels, watchMarkers must run again. save writes the plan tables and
 * adopts the layout as saved; cancel restores the layout kept at start and deletes the pictures
 * this session copied in.
 */
#include "plan/MarkerEditor.h"

#include "data/Station.h"
#include "plan/PlanErrors.h"
#include "plan/PlanImage.h"
#include "plan/PlanTableWriter.h"
#include "plan/PlanWindow.h"
#include "plan/SectionChoiceDialog.h"
#include "plan/SectionNames.h"
#include "ui/ClickLabel.h"
#include "ui/Handler.h"
#include "ui/Picture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>

namespace plan {

namespace {

constexpr quint32 newPlanColour = 8585215; // as plan "Kzn 1"
// Widths of the NAZWA and PLIK columns: a plan caption is cut to captionWidth and a picture name
// longer than fileNameWidth is refused.
constexpr int captionWidth = 20;           // NAZWA
constexpr int fileNameWidth = 40;          // PLIK

// True only when both files open and their whole contents match; a file that cannot be opened
// counts as different.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

} // namespace

MarkerEditor::MarkerEditor(PlanWindow& window, data::Station& station) : window_(window), station_(station)
{
}

MarkerEditor::~MarkerEditor() = default;

// Runs once, from the first start; each action calls its handler through ui::guarded, and Esc gets
// a window shortcut that start enables and finish disables.
void MarkerEditor::buildBar()
{
    bar_ = new QToolBar(&window_);
    bar_->setObjectName(QStringLiteral("EdycjaZnacznikow"));
    bar_->setWindowTitle(QStringLiteral("Edycja znaczników"));
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setContextMenuPolicy(Qt::PreventContextMenu);
    const auto add = [this](const char* name, const QString& caption, void (MarkerEditor::*handler)()) {
        QAction* a = bar_->addAction(caption);
        a->setIconText(caption); // a tool button would drop the "..."
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, ui::guarded([this, handler] { (this->*handler)(); }));
    };
    add("Zapisz", QStringLiteral("Zapisz"), &MarkerEditor::save);
    add("Anuluj", QStringLiteral("Anuluj"), &MarkerEditor::cancel);
    add("DodajPlan", QStringLiteral("Dodaj plan..."), &MarkerEditor::addPlan);
    window_.addToolBar(Qt::TopToolBarArea, bar_);
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), &window_);
    escape_->setObjectName(QStringLiteral("EscEdycji"));
    connect(escape_, &QShortcut::activated, this, ui::guarded([this] { cancel(); }));
}

// A second start while editing does nothing. The layout is copied into saved_ for cancel, and the
// canvas takes click focus so the arrow and Delete keys reach it.
void MarkerEditor::start()
{
    if (editing_)
        return;
    if (!bar_)
        buildBar();
    editing_ = true;
    saved_ = window_.planLayout();
    copied_.clear();
    title_ = window_.windowTitle();
    window_.setWindowTitle(title_ + captionSuffix);
    bar_->show();
    escape_->setEnabled(true);
    QWidget* canvas = window_.canvas();
    canvas->setFocusPolicy(Qt::ClickFocus);
    canvas->installEventFilter(this);
    watchMarkers();
    canvas->setFocus();
}

// Removes the filters from the canvas and every current label but leaves the layout as it is; save
// and cancel settle the layout before calling it.
void MarkerEditor::finish()
{
    select(-1);
    dragging_ = -1;
    editing_ = false;
    window_.canvas()->removeEventFilter(this);
    window_.canvas()->setFocusPolicy(Qt::NoFocus);
    for (int n = 1; n <= window_.markerCount(); ++n)
        window_.marker(n)->removeEventFilter(this);
    bar_->hide();
    escape_->setEnabled(false);
    window_.setWindowTitle(title_);
}

void MarkerEditor::watchMarkers()
{
    // Labels are numbered from 1, layout indices from 0.
    for (int n = 1; n <= window_.markerCount(); ++n)
        window_.marker(n)->installEventFilter(this);
}

int MarkerEditor::markerIndexOf(QObject* watched) const
{
    for (int n = 1; n <= window_.markerCount(); ++n) {
        if (window_.marker(n) == watched)
            return n - 1;
    }
    return -1;
}

bool MarkerEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Outside editing every event passes through; for an object that is neither the canvas nor a
    // marker, handled stays false.
    if (!editing_)
        return false;
    bool handled = false;
    ui::runHandler([&] {
        if (watched == window_.canvas()) {
            handled = canvasEvent(event);
            return;
        }
        const int index = markerIndexOf(watched);
        if (index >= 0)
            handled = markerEvent(index, event);
    });
    return handled;
}

// A press selects a marker and grabs it; moving the mouse drags it. No
// click reaches the marker, so no review window comes up while editing.
bool MarkerEditor::markerEvent(int index, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Every press on a marker is swallowed, so no click reaches the label; only the left button
    // selects and starts a drag. grab_ is the press point inside the label.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            select(index);
            dragging_ = index;
            grab_ = e->position().toPoint();
        }
        window_.canvas()->setFocus();
        return true;
    }
    case QEvent::MouseMove: {
        // Moves of a marker not being dragged are swallowed too. Grabbed at (5,5), a cursor at
        // (100,60) in the canvas puts the label at (95,55).
        if (dragging_ != index)
            return true;
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint inCanvas = window_.marker(index + 1)->mapTo(window_.canvas(), e->position().toPoint());
        placeMarker(index, inCanvas - grab_);
        return true;
    }
    case QEvent::MouseButtonRelease: dragging_ = -1; return true;
    default: return false;
    }
}

bool MarkerEditor::canvasEvent(QEvent* event)
{
    switch (event->type()) {
    // Clears the selection yet returns false, so the canvas still gets the press.
    case QEvent::MouseButtonPress: select(-1); return false;
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        addMarkerAt(e->position().toPoint());
        return true;
    }
    case QEvent::KeyPress: {
        // Arrow keys move the selected marker one pixel; any other unlisted key returns false and
        // goes on to the canvas.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left)
            moveSelected({-1, 0});
        else if (key == Qt::Key_Right)
            moveSelected({1, 0});
        else if (key == Qt::Key_Up)
            moveSelected({0, -1});
        else if (key == Qt::Key_Down)
            moveSelected({0, 1});
        else if (key == Qt::Key_Delete)
            removeSelected();
        else if (key == Qt::Key_Escape)
            cancel();
        else
            return false;
        return true;
    }
    default: return false;
    }
}

// The selected marker wears a frame while it stays selected.
void MarkerEditor::select(int index)
{
    // The old frame is cleared only while selected_ still names a shown label; index -1 leaves
    // nothing selected.
    if (selected_ >= 0 && selected_ < window_.markerCount())
        window_.marker(selected_ + 1)->setFrameStyle(QFrame::NoFrame);
    selected_ = index;
    if (selected_ >= 0) {
        ui::ClickLabel* marker = window_.marker(selected_ + 1);
        marker->setIndent(0); // a framed label would indent its text half an "x"
        marker->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
}

void MarkerEditor::placeMarker(int index, QPoint at)
{
    // Keeps the layout and the label in step, then refreshes the scroll range for the new
    // position.
    window_.editableLayout().markers[size_t(index)].at = at;
    window_.marker(index + 1)->move(at);
    window_.updateScrollRange();
}

void MarkerEditor::moveSelected(QPoint by)
{
    if (selected_ < 0)
        return;
    // Starts from the layout's current position, so nudges add up: three Right presses from
    // (10,10) give (13,10).
    placeMarker(selected_, window_.planLayout().markers[size_t(selected_)].at + by);
}

void MarkerEditor::removeSelected()
{
    if (selected_ < 0)
        return;
    // The selection is cleared while the index still names the label to remove; then the marker is
    // erased and the labels rebuilt and watched again.
    const int gone = selected_;
    select(-1);
    auto& markers = window_.editableLayout().markers;
    markers.erase(markers.begin() + gone);
    window_.remakeMarkers();
    watchMarkers();
}

void MarkerEditor::addMarkerAt(QPoint at)
{
    // Only on the shown plan and, when its picture has an image, inside the picture. Sections
    // already placed on this plan go to the dialog; the new 16x16 marker sits at the click minus
    // (8,8), so a click at (100,40) gives (92,32), and becomes selected.
    const int plan = window_.shownPlan();
    if (plan < 0 || plan >= window_.planCount())
        return; // no plan yet: "Dodaj plan..." first
    const ui::Picture* picture = window_.picture(plan);
    if (!picture->image().isNull() && !picture->geometry().contains(at))
        return;
    const PlanLayout& layout = window_.planLayout();
    const int number = layout.plans[size_t(plan)].number;
    QSet<QString> onPlan;
    for (const PlanLayout::Marker& m : layout.markers) {
        if (m.plan == number)
            onPlan.insert(m.section);
    }
    SectionChoiceDialog dialog(SectionNames::read(station_), onPlan, &window_);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return;
    select(-1);
    const int index = int(layout.markers.size());
    // Centred on the point clicked.
    window_.editableLayout().markers.push_back({number, dialog.chosen(), at - QPoint(8, 8),
                                                QStringLiteral("Znacznik%1").arg(index + 1), QStringLiteral(" ? "),
                                                QSize(16, 16)});
    window_.remakeMarkers();
    watchMarkers();
    select(index);
    window_.canvas()->setFocus();
}

void MarkerEditor::addPlan()
{
    // Nothing changes until both dialogs are accepted with a non-blank caption; the picture is
    // copied only after that, and the plan takes the layout's free number for its number and
    // names.
    QFileDialog chooser(&window_, QStringLiteral("Dodaj plan"), QString(),
                        QStringLiteral("Obrazy planu (*.bmp *.png);;Wszystkie pliki (*)"));
    chooser.setObjectName(QStringLiteral("WyborObrazu"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString source = chooser.selectedFiles().constFirst();
    const QImage image = PlanImage::read(source, station_);
    QInputDialog ask(&window_);
    ask.setObjectName(QStringLiteral("NazwaPlanu"));
    ask.setWindowTitle(QStringLiteral("Dodaj plan"));
    ask.setLabelText(QStringLiteral("Nazwa planu w menu:"));
    ask.setOkButtonText(QStringLiteral("OK"));
    ask.setCancelButtonText(QStringLiteral("Anuluj"));
    ask.setTextValue(QFileInfo(source).completeBaseName().left(captionWidth));
    if (auto* edit = ask.findChild<QLineEdit*>())
        edit->setMaxLength(captionWidth);
    if (ask.exec() != QDialog::Accepted || ask.textValue().trimmed().isEmpty())
        return;
    const QString file = copyIntoStation(source);
    PlanLayout::Plan plan;
    plan.number = window_.planLayout().freeNumber();
    plan.caption = ask.textValue().trimmed();
    plan.file = file;
    plan.at = QPoint(8, 0);
    plan.colour = newPlanColour;
    plan.pictureName = QStringLiteral("ImagePlan%1").arg(plan.number);
    plan.commandName = QStringLiteral("Plan%1").arg(plan.number);
    select(-1);
    window_.addPlan(plan, image);
    window_.canvas()->setFocus();
}

// The picture's name in the station folder: the file itself when it is
// there already, else a copy under its own name.
QString MarkerEditor::copyIntoStation(const QString& source)
{
    // A picture already in the folder, by canonical path, is used without copying. A same-named
    // file there is used when its bytes match and refused when they differ; only a fresh copy goes
    // into copied_, so cancel deletes just that.
    const QFileInfo from(source);
    const QDir station(station_.folder());
    if (from.absoluteDir().canonicalPath() == station.canonicalPath())
        return from.fileName();
    const QString name = from.fileName();
    if (name.size() > fileNameWidth)
        throw PlanErrors::pictureNotCopied(source, name);
    const QString existing = station_.filePath(name);
    if (QFileInfo(existing).exists()) {
        if (!sameBytes(existing, source))
            throw PlanErrors::pictureNameTaken(QFileInfo(existing).fileName());
        return QFileInfo(existing).fileName();
    }
    const QString target = station.filePath(name);
    if (!QFile::copy(source, target))
        throw PlanErrors::pictureNotCopied(source, target);
    copied_ << target;
    return name;
}

void MarkerEditor::save()
{
    // The write comes first, so a write that throws leaves editing on and saved_ unchanged.
    PlanTableWriter::write(window_.planLayout(), station_);
    saved_ = window_.planLayout();
    copied_.clear();
    finish();
}

void MarkerEditor::cancel()
{
    if (!editing_)
        return;
    // Asks only when the layout differs from saved_; any answer but Tak, closing the box included,
    // keeps editing.
    if (!(window_.planLayout() == saved_)) {
        QMessageBox ask(QMessageBox::Question, window_.windowTitle(),
                        QStringLiteral("Porzucić wszystkie zmiany znaczników i planów?"), QMessageBox::NoButton,
                        &window_);
        ask.setObjectName(QStringLiteral("PorzucicZmiany"));
        QPushButton* yes = ask.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        ask.setDefaultButton(ask.addButton(QStringLiteral("Nie"), QMessageBox::NoRole));
        ask.exec();
        if (ask.clickedButton() != yes)
            return;
    }
    for (const QString& picture : copied_)
        QFile::remove(picture);
    copied_.clear();
    select(-1);
    window_.resetLayout(saved_);
    finish();
}

} // namespace plan
