#pragma once

#include <QDialog>

class QLineEdit;

namespace sections {

// The access-code prompt, shown modally by the two locks.
class AccessCodeDialog : public QDialog {
    Q_OBJECT
public:
    AccessCodeDialog();

    QLineEdit* codeEdit() const { return password_; }

private:
    QLineEdit* password_;
};

} // namespace sections
