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

    void setVisible(bool visible) override;

private:
    QLineEdit* password_;
    bool fontSet_ = false;
};

} // namespace sections
