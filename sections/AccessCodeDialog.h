#pragma once

#include <QDialog>

class QLineEdit;

namespace ui {
class LateContents;
}

namespace sections {

// The access-code prompt, shown modally by the two locks.
class AccessCodeDialog : public QDialog {
    Q_OBJECT
public:
    AccessCodeDialog();

    // Made when the prompt is first shown or this is first asked for.
    QLineEdit* codeEdit() const;

    void setVisible(bool visible) override;

private:
    void buildControls();

    ui::LateContents* controls_;
    QLineEdit* password_ = nullptr;
    bool fontSet_ = false;
};

} // namespace sections
