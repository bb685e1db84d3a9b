#include "sections/AccessCodeDialog.h"

#include "ui/Controls.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/LateContents.h"
#include "ui/MaskStyle.h"
#include "ui/WinFont.h"

#include <QLineEdit>
#include <QPushButton>

namespace sections {

AccessCodeDialog::AccessCodeDialog()
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Password Dialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setFixedClientSize(this, QSize(236, 93));
    ui::setScreenCentred(this);
    // Even hidden, an edit box lays out its empty text in a font of its own.
    controls_ = new ui::LateContents(this, [this] { buildControls(); });
}

QLineEdit* AccessCodeDialog::codeEdit() const
{
    controls_->complete();
    return password_;
}

void AccessCodeDialog::buildControls()
{
    ui::makeLabel(this, "Label1", QStringLiteral("Enter password:"), QPoint(8, 9));

    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Password"));
    password_->setGeometry(8, 27, 220, 21);
    ui::MaskStyle::apply(password_);

    // OK is the default button (Enter); Esc and the close box reject, as Cancel does.
    QPushButton* ok = ui::makeButton(this, "OKBtn", QStringLiteral("OK"), QRect(66, 59, 77, 27), ui::Glyph::Ok);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* cancel =
        ui::makeButton(this, "CancelBtn", QStringLiteral("Cancel"), QRect(152, 59, 77, 27), ui::Glyph::Cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFocusProxy(password_);
}

// The prompt's font goes on when it is first shown: while it is hidden, its
// edit box need not load a font that the main window does not use. Here and
// not in ui::FirstShow, whose work comes after the prompt is laid out.
void AccessCodeDialog::setVisible(bool visible)
{
    if (visible)
        controls_->complete();
    if (visible && !fontSet_) {
        fontSet_ = true;
        setFont(ui::winFont(QStringLiteral("MS Sans Serif"), 11, true));
    }
    QDialog::setVisible(visible);
}

} // namespace sections
