#pragma once

#include <QDialog>

namespace ui {
class LateContents;
}

namespace texts {

class OkButton;

// The about box.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox();

    void setVisible(bool visible) override;
    void closeBox();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPanel();

    OkButton* okButton_;
    // The panel, its icon drawn and its texts measured, when first shown.
    ui::LateContents* panel_;
};

} // namespace texts
