/*
 * Shows a fixed-size about box, centred on the screen, with an OK button made at once and a panel
 * of icon and texts made later. The panel is built through ui::LateContents, whose complete() is
 * called from setVisible before the dialog is shown, so it exists before the first paint. OK
 * closes the box through a guarded handler; Escape is swallowed so it does not close the box.
 */
#include "texts/AboutBox.h"

#include "texts/OkButton.h"
#include "texts/ProgramIcon.h"
#include "texts/SystemFace.h"
#include "ui/Controls.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/LateContents.h"
#include "ui/WinColor.h"
#include "ui/WinFont.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

namespace texts {

namespace {
// Makes a black label with the given name, font pixel height and position inside `parent`; its
// size is left to the caller, who either fits it to its text or sets its geometry.
QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int pixelHeight, QPoint at)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ui::winFont(QStringLiteral("MS Sans Serif"), pixelHeight, true));
    ui::setTextColor(label, Qt::black);
    label->move(at);
    return label;
}
} // namespace

AboutBox::AboutBox() : okButton_(new OkButton(this))
{
    setObjectName(QStringLiteral("infor"));
    setWindowTitle(QStringLiteral("Informacja o programie"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 298 by 213 is the client area, so the frame the system adds does not take room from the
    // controls placed below.
    ui::setFixedClientSize(this, QSize(298, 213));
    ui::setScreenCentred(this);
    ui::setBackground(this, ui::winColor(0x00BC438E));
    // buildPanel is not run here; it runs when the LateContents is completed.
    panel_ = new ui::LateContents(this, [this] { buildPanel(); });

    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setGeometry(111, 178, 77, 27);
    okButton_->setFont(ui::winFont(QStringLiteral("MS Sans Serif"), 11, true));
    SystemFace::keep(okButton_);
    ui::setTextColor(okButton_, Qt::black);
    okButton_->setDefault(true);
    okButton_->setFocus(); // the active control when the box is shown
    // The handler is wrapped by ui::guarded rather than connected to closeBox directly.
    connect(okButton_, &QPushButton::clicked, this, ui::guarded([this] { closeBox(); }));
}

void AboutBox::setVisible(bool visible)
{
    // The panel is completed before QDialog shows the box, so the icon and measured texts are
    // already there when it is drawn.
    if (visible)
        panel_->complete();
    QDialog::setVisible(visible);
}

void AboutBox::buildPanel()
{
    // Outer bevel lowered, inner bevel raised.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    // The panel ends at y 169, above the OK button at y 178.
    panel->setGeometry(8, 8, 281, 161);
    ui::setBackground(panel, ui::winColor(0x00E79ACE));

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(8, 8, 33, 33);
    icon->setScaledContents(true);
    icon->setPixmap(ProgramIcon::icon().pixmap(32, 32));

    // The two single-line labels keep their positions and take their size from their text in the
    // chosen font.
    ui::sizeToText(addLabel(panel, "ProductName", QStringLiteral("OBWODNIK"), 19, QPoint(56, 8)));
    ui::sizeToText(addLabel(panel, "Version", QStringLiteral("Urządzenia EOT obwodów SOT"), 11, QPoint(58, 48)));
    // Wrapped in a box of its own size.
    QLabel* comments =
        addLabel(panel, "Comments", QStringLiteral("Dane odcinków pochodzą z tablic tej stacji."), 11, QPoint(52, 94));
    comments->setWordWrap(true);
    comments->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Setting the geometry after the wrap fixes the width at 167 pixels, which decides where the
    // text breaks, and centres each line within it.
    comments->setGeometry(52, 94, 167, 39);
}

void AboutBox::closeBox()
{
    // Closes through QWidget::close, the same path the window's close button takes.
    close();
}

// A dialog frame closes on Escape only through a Cancel button, which this box has not.
void AboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepting and returning keeps Escape from QDialog::keyPressEvent, which would reject and
        // so close the box; other keys, such as Enter for the default OK button, still reach it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace texts
