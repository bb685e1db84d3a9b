/*
 * Builds a modal choice of the section for a new marker: a label, a combo box filled from the
 * given names, and OK and Cancel buttons. Each combo item keeps the bare name as its data, even
 * when the name is already on the plan and its shown text carries a note, so chosen() reads the
 * data and not the text.
 */
#include "plan/SectionChoiceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plan {

SectionChoiceDialog::SectionChoiceDialog(const QStringList& names, const QSet<QString>& onPlan, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WyborOdcinka"));
    setWindowTitle(QStringLiteral("Nowy znacznik"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Odcinek znacznika:"), this);
    label->setObjectName(QStringLiteral("OdcinekEtykieta"));
    layout->addWidget(label);
    sections_ = new QComboBox(this);
    sections_->setObjectName(QStringLiteral("Odcinek"));
    for (const QString& n : names)
        sections_->addItem(onPlan.contains(n) ? n + QStringLiteral("  (już na tym planie)") : n, n);
    label->setBuddy(sections_);
    layout->addWidget(sections_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("Przyciski"));
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    // Makes Enter accept the dialog while the focus is in the combo.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    layout->addWidget(buttons);
    sections_->setFocus();
}

QString SectionChoiceDialog::chosen() const
{
    // With no names the combo has no current item, currentData() is an invalid QVariant, and its
    // string is empty.
    return sections_->currentData().toString();
}

} // namespace plan
