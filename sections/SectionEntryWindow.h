#pragma once

#include <QMainWindow>

class QPushButton;
class QScrollArea;

namespace data {
class Station;
}

namespace data {
class DataSource;
class Table;
} // namespace data

namespace ui {
class DbNavigator;
class LateContents;
class Panel;
} // namespace ui

namespace sections {

// The section data-entry window: the section table one row at a time in
// edit boxes, with a navigator. Read-only until the section-table lock is
// opened; writable from then on for the rest of the run.
class SectionEntryWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SectionEntryWindow(data::Station& station);

    void onCreate();
    void closeWindow();
    void requestLock();
    // The section-table lock was opened: close, switch ReadOnly off, open
    // again. A table that cannot open stays closed (empty boxes, a disabled
    // navigator) and the failure goes on to the caller.
    void unlock();

    data::Table* table() const { return sectionTable; }

    void setVisible(bool visible) override;

Q_SIGNALS:
    // "Dla programisty" › "Wpis": the section-table lock.
    void sectionLockRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildMenu();
    void buildDataSet(data::Station& station);
    void buildControls();
    void buildScrollBox(QWidget* box);
    void buildNeighbourRows(QWidget* box);
    void orderTabs(QWidget* box);

    data::Table* sectionTable;
    data::DataSource* sectionSource;
    // The controls, built when the window is first shown, if not before.
    ui::LateContents* controls_;
    ui::Panel* navigatorPanel;
    ui::DbNavigator* navigator;
    QPushButton* closeButton;
    ui::Panel* editPanel;
    QScrollArea* scrollBox;
    bool shown_ = false;
    bool fontSet_ = false;
};

} // namespace sections
