#pragma once

#include <QDialog>

namespace texts {

class OkButton;

// The about box.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox();

    void closeBox();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPanel();

    OkButton* okButton_;
};

} // namespace texts
