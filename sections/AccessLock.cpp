/*
 * Runs the access-code prompt modally, compares its text with a given code, shows a refusal box on
 * a mismatch, and then brings the asking window back to the front.
 */
#include "sections/AccessLock.h"

#include "sections/AccessCodeDialog.h"
#include "ui/BoxCaption.h"
#include "ui/FormPlacement.h"

#include <QLineEdit>
#include <QMessageBox>

namespace sections {

bool AccessLock::open(AccessCodeDialog& prompt, const QString& code, QWidget* asker)
{
    prompt.codeEdit()->clear();
    ui::placeForFirstShow(&prompt);
    prompt.codeEdit()->setFocus();
    prompt.exec();
    // The text is compared however the prompt closed, so Cancel with the right code typed still
    // opens the lock.
    const bool right = prompt.codeEdit()->text() == code;
    if (!right) {
        QMessageBox refusal(QMessageBox::NoIcon, QStringLiteral("GDZIE  SIĘ  PCHASZ"),
                            QStringLiteral("POZWOLIŁ  CI KTOŚ ?! "), QMessageBox::Ok);
        refusal.setObjectName(QStringLiteral("refusalBox"));
        ui::widenToCaption(refusal);
        refusal.exec();
    }
    if (asker && asker->isVisible()) {
        asker->raise();
        asker->activateWindow();
    }
    return right;
}

} // namespace sections
