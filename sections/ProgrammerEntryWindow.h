#pragma once

#include <QRect>
#include <QWidget>

namespace data {
class Station;
}

namespace data {
class DataSource;
class Table;
} // namespace data

namespace ui {
class DbGrid;
class LateContents;
} // namespace ui

namespace sections {

// The programmer's data-entry window: the module and frequency tables in
// editable grids, writable from the start.
class ProgrammerEntryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgrammerEntryWindow(data::Station& station);

    data::Table* frequencies() const { return frequencyTable; }
    data::Table* modules() const { return moduleTable; }

    // Its grids are built when it is first shown, if not before.
    void setVisible(bool visible) override;

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildDataSets(data::Station& station);
    void buildGrids();
    void fitGrids();

    data::Table* frequencyTable;
    data::Table* moduleTable;
    data::DataSource* frequencySource;
    data::DataSource* moduleSource;
    ui::LateContents* grids_;
    ui::DbGrid* moduleGrid = nullptr;
    ui::DbGrid* frequencyGrid = nullptr;
};

} // namespace sections
