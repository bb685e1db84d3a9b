#include "ui/DeleteQuestion.h"

#include "ui/BoxCaption.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {

bool askDeleteRecord(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("deleteQuestion"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // The design's captions, in English like the question, whatever
    // language Qt's own texts are in.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    widenToCaption(box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace ui
