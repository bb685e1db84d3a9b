#include "plan/PlanWindow.h"

#include "plan/PlanMarkers.h"
#include "plan/PlanPictures.h"
#include "ui/ClickLabel.h"
#include "ui/FormFrame.h"
#include "ui/Menus.h"
#include "ui/Picture.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QMenuBar>
#include <QScrollArea>

#include <algorithm>

namespace plan {

namespace {

constexpr std::uint32_t kzn1MarkerColour = 8585215; // 0x0082FFFF
constexpr std::uint32_t kznMarkerColour = 13238013; // 0x00C9FEFD

QSize markerSize(int number)
{
    if (number == 1)
        return {14, 16};
    if (number == 24)
        return {16, 17};
    return {16, 16};
}

} // namespace

PlanWindow::PlanWindow()
{
    setObjectName(QStringLiteral("Plany"));
    setWindowTitle(QStringLiteral("Plan stacji"));
    setFont(ui::winFont(QStringLiteral("System"), 13));
    ui::setOuterSize(this, QSize(648, 488), ui::Frame::Sizeable);
    buildMenu();
    buildPlan();
}

void PlanWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* tablice = ui::addMenu(bar, "TABLICE1", QStringLiteral("TABLICE    "));
    ui::addCommand(tablice, "Kzn11", QStringLiteral("Kzn 1"), [this] { showKzn1Plan(); });
    ui::addCommand(tablice, "cdplanu1", QStringLiteral("Kzn"), [this] { showKznPlan(); });
    ui::addCommand(tablice, "Odcinkidane1", QStringLiteral("Odcinki - dane"), [this] { Q_EMIT reviewRequested(); });
    ui::addCommand(tablice, "OpisSOT1", QStringLiteral("Opis SOT"), [this] { Q_EMIT descriptionsRequested(); });
    ui::addCommand(tablice, "Dane", QStringLiteral("Dane tech SOT"), [this] { Q_EMIT techDataRequested(); });
    ui::addCommand(tablice, "EOT1", QStringLiteral("EOT"), [this] { Q_EMIT finderRequested(); });
    ui::addCommand(tablice, "UwagioEOT1", QStringLiteral("Uwagi o EOT"), [this] { Q_EMIT notesRequested(); });
    ui::addCommand(tablice, "Przegldodc1", QStringLiteral("Przegląd odc."), [this] { Q_EMIT sectionEntryRequested(); });
    QMenu* info = ui::addMenu(bar, "INFO1", QStringLiteral("INFO      "));
    ui::addCommand(info, "Oorogramie1", QStringLiteral("Oprogramie"), [this] { Q_EMIT aboutRequested(); });
    ui::addBarCommand(bar, "N1", QStringLiteral("ZAMKNIJ"), [this] { Q_EMIT quitRequested(); });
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

    // Made in drawing order: each picture, then the markers that lie on it.
    // One font and, for the markers of a picture, one palette, shared.
    const QFont markerFont = ui::winFont(QStringLiteral("System"), 13, true);
    const auto makeMarkers = [&](int from, int to, std::uint32_t colour) {
        QPalette colours;
        for (int n = from; n <= to; ++n) {
            const PlanMarker& m = PlanMarker::all()[size_t(n - 1)];
            const QByteArray name = "Label" + QByteArray::number(n);
            auto* label =
                new ui::ClickLabel(name.constData(), n == 1 ? QStringLiteral(" ?") : QStringLiteral(" ? "), canvas_);
            label->setGeometry(QRect(QPoint(m.left, m.top), markerSize(n)));
            label->setFont(markerFont);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (n == from) {
                ui::setBackground(label, ui::winColor(colour));
                ui::setTextColor(label, ui::winColor(0x000000FF));
                colours = label->palette();
            } else {
                label->setPalette(colours);
                label->setAutoFillBackground(true);
            }
            label->setClickHandler([this, n] { markerClicked(n); });
            markers_[size_t(n - 1)] = label;
        }
    };
    kzn1Picture_ = new ui::Picture("Image1", canvas_, QRect(7, -22, 1185, 498));
    makeMarkers(1, 12, kzn1MarkerColour);
    kznPicture_ = new ui::Picture("Image2", canvas_, QRect(8, 0, 1166, 422));
    makeMarkers(13, 27, kznMarkerColour);
    updateScrollRange();
}

void PlanWindow::updateScrollRange()
{
    int right = 0;
    int bottom = 0;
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
    for (int n = 1; n <= 12; ++n)
        marker(n)->setVisible(showKzn1Markers);
    for (int n = 13; n <= 27; ++n)
        marker(n)->setVisible(showKznMarkers);
    updateScrollRange();
}

void PlanWindow::onCreate()
{
    showKzn1Markers = true;
    showKznMarkers = false;
    applyMarkerVisibility();
    kzn1Picture_->loadFromFile(PlanPicture::kzn1File());
    kzn1Picture_->show();
    kznPicture_->hide();
    updateScrollRange();
    kznPicture_->loadFromFile(PlanPicture::kznFile());
    updateScrollRange();
}

void PlanWindow::showKzn1Plan()
{
    showKzn1Markers = true;
    kzn1Picture_->show();
    kznPicture_->hide();
    showKznMarkers = false;
    applyMarkerVisibility();
}

void PlanWindow::showKznPlan()
{
    showKzn1Markers = false;
    kzn1Picture_->hide();
    kznPicture_->show();
    showKznMarkers = true;
    applyMarkerVisibility();
}

void PlanWindow::markerClicked(int number)
{
    Q_EMIT sectionClicked(QString::fromLatin1(PlanMarker::all()[size_t(number - 1)].section));
}

} // namespace plan
