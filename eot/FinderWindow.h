#pragma once

#include "eot/FinderState.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Query;
class Station;
} // namespace data
namespace ui {
class LateContents;
class Panel;
class RadioGroup;
} // namespace ui

namespace eot {

// The EOT finder window: frequency groups for a transmitter and two
// receivers, the family group, the designation and the MER modules.
class FinderWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FinderWindow(data::Station& station);

    // Once the window set is made: no choice, no result, the second device hidden.
    void onCreate();
    // Its controls are built when it is first shown, if not before.
    void setVisible(bool visible) override;

Q_SIGNALS:
    void descriptionsRequested();
    void notesRequested();
    void techDataRequested();
    void reviewRequested();
    void planRequested();
    // "Dla programisty" › "Wpis": the programmer's lock, then its window.
    void programmerEntryRequested();

private:
    // The click handlers of the groups and buttons.
    void transmitterChanged();
    void receiver1Changed();
    void receiver2Changed();
    void familyChanged();
    void findDevice();
    void closeFinder();

    void updateReceiver2Visibility();
    void clearResult();
    void assignDevices();
    void lookUpDevice1();
    void lookUpDevice2();

    void buildMenu();
    void buildControls();
    void buildQueries(data::Station& station);
    // Steps 1 to 3 of a frequency group's click handling.
    void frequencyChanged(ui::RadioGroup* group, QString& code, int& index, int& sot);
    // Looks up one device: module type, then variant; returns "MER-" + type + "/" + variant.
    QString lookUp(data::Query* types, data::Query* variants, int sot, const QString& role, const QString& code,
                   QString& typ, QString& nr);

    FinderState state_;
    ui::LateContents* controls_;

    ui::RadioGroup* transmitterGroup;
    ui::RadioGroup* receiver1Group;
    ui::RadioGroup* receiver2Group;
    ui::Panel* familyPanel;
    ui::RadioGroup* familyGroup;
    QPushButton* findButton;
    QPushButton* notesButton;
    QPushButton* closeButton;
    QLabel* designationLabel;
    QLineEdit* designationEdit;
    QLabel* device1Label;
    QLineEdit* device1Edit;
    QLabel* device2Label;
    QLineEdit* device2Edit;
    data::Query* device1TypeQuery;
    data::Query* device1VariantQuery;
    data::Query* device2TypeQuery;
    data::Query* device2VariantQuery;
};

} // namespace eot
