#include "sections/AccessLock.h"

#include "sections/AccessCodeDialog.h"
#include "ui/BoxCaption.h"
#include "ui/FormPlacement.h"

#include <QLineEdit>
#include <QMessageBox>

namespace sections {

bool AccessLock::open(AccessCodeDialog& prompt, const QString& code)
{
    prompt.codeEdit()->clear();
    ui::placeForFirstShow(&prompt);
    prompt.codeEdit()->setFocus();
    prompt.exec();
    if (prompt.codeEdit()->text() == code)
        return true;
    QMessageBox refusal(QMessageBox::NoIcon, QStringLiteral("GDZIE  SIĘ  PCHASZ"),
                        QStringLiteral("POZWOLIŁ  CI KTOŚ ?! "), QMessageBox::Ok);
    refusal.setObjectName(QStringLiteral("refusalBox"));
    ui::widenToCaption(refusal);
    refusal.exec();
    return false;
}

} // namespace sections
